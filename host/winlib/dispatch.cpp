// Hands events to a view's event function, bracketing realize, unrealize and expose
// with the drawing backend; also the status texts and the UTF-8 decoder.
#include "internals.h"

namespace {

// A view without an event function reports success.
WinlibStatus callEventFunc(WinlibView* view, const WinlibEvent* event) {
  return view->eventFunc ? view->eventFunc(view, event) : WINLIB_SUCCESS;
}

// A missing backend or enter hook counts as success.
WinlibStatus enterBackend(WinlibView* view, const WinlibExposeEvent* expose) {
  return view->backend && view->backend->enter ? view->backend->enter(view, expose) : WINLIB_SUCCESS;
}

WinlibStatus leaveBackend(WinlibView* view, const WinlibExposeEvent* expose) {
  return view->backend && view->backend->leave ? view->backend->leave(view, expose) : WINLIB_SUCCESS;
}

// Realize and unrealize run inside the backend's bracket and leave the view at `stage`
// whatever the outcome.
WinlibStatus dispatchStageChange(WinlibView* view, const WinlibEvent* event, uint32_t stage) {
  // When entering fails the event function and leave are skipped, yet the stage still moves, so a
  // failed unrealize still marks the view unrealized.
  const WinlibStatus entered = enterBackend(view, nullptr);
  if (entered != WINLIB_SUCCESS) {
    view->stage = stage;
    return entered;
  }
  const WinlibStatus handled = callEventFunc(view, event);
  const WinlibStatus left = leaveBackend(view, nullptr);
  view->stage = stage;
  // The event function's failure is reported ahead of a failure to leave.
  return handled != WINLIB_SUCCESS ? handled : left;
}

// While the event function runs the world is marked as exposing, which makes position and size
// setters and realizing refuse with a bad-call status; the earlier phase is restored afterwards,
// not reset to idle.
WinlibStatus dispatchExpose(WinlibView* view, const WinlibEvent* event) {
  const WinlibStatus entered = enterBackend(view, &event->expose);
  if (entered != WINLIB_SUCCESS) return entered;
  WinlibWorld* world = view->world;
  const uint32_t previousPhase = world->phase;
  world->phase = winlib::kExposing;
  const WinlibStatus handled = callEventFunc(view, event);
  world->phase = previousPhase;
  const WinlibStatus left = leaveBackend(view, &event->expose);
  return handled != WINLIB_SUCCESS ? handled : left;
}

}  // namespace

WinlibStatus winlibDispatchEvent(WinlibView* view, const WinlibEvent* event) {
  switch (event->kind) {
    case WINLIB_NOTHING: return WINLIB_SUCCESS;
    case WINLIB_REALIZE: return dispatchStageChange(view, event, winlib::kRealized);
    case WINLIB_UNREALIZE: return dispatchStageChange(view, event, winlib::kNotRealized);
    case WINLIB_CONFIGURE: {
      const WinlibStatus status = callEventFunc(view, event);
      // Stored whatever the event function returned; the current position and size getters read it
      // from here.
      view->lastConfigure = event->configure;
      // Only a realized view advances; a configured one stays configured.
      if (view->stage == winlib::kRealized) view->stage = winlib::kConfigured;
      return status;
    }
    case WINLIB_EXPOSE: return dispatchExpose(view, event);
    default: return callEventFunc(view, event);
  }
}

// The event is zeroed apart from its kind.
WinlibStatus winlibDispatchSimpleEvent(WinlibView* view, WinlibEventKind kind) {
  WinlibEvent event{};
  event.any.kind = kind;
  return winlibDispatchEvent(view, &event);
}

const char* winlibStrerror(WinlibStatus status) {
  static const char* const kTexts[] = {
      "Success",
      "Non-fatal failure",
      "Unknown system error",
      "Invalid or missing backend",
      "Invalid view configuration",
      "Invalid parameter",
      "Invalid call",
      "Backend initialisation failed",
      "Class registration failed",
      "View creation failed",
      "Failed to set pixel format",
      "Failed to create drawing context",
      "Unsupported operation",
      "Failed to allocate memory",
  };
  constexpr int32_t kCount = sizeof(kTexts) / sizeof(kTexts[0]);
  // The count follows the table, so statuses outside it, including negative ones, give the
  // fallback text.
  return status >= 0 && status < kCount ? kTexts[status] : "Unknown error";
}

// Decodes one code point from the start of text and sets *used to the bytes consumed: 0 for empty
// input, 1 for a bad lead, or the valid bytes before a break. E2 82 AC decodes to U+20AC with 3
// used.
uint32_t winlibDecodeUtf8(const char* text, size_t length, size_t* used) {
  constexpr uint32_t kReplacement = 0xFFFD;
  size_t consumed = 0;
  const auto finish = [&](uint32_t codePoint) {
    if (used) *used = consumed;
    return codePoint;
  };
  if (!text || length == 0) return finish(kReplacement);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = bytes[0];
  consumed = 1;
  if (lead < 0x80) return finish(lead);
  // 0xC0 and 0xC1 could only start overlong two-byte forms.
  if (lead < 0xC2 || lead > 0xF4) return finish(kReplacement);  // continuation, overlong pair or too high

  const size_t size = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  uint32_t codePoint = lead & (size == 2 ? 0x1F : size == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < size; ++i) {
    // E2 82 with length 2 stops at i = 2 and reports 2 bytes used.
    if (i >= length || (bytes[i] & 0xC0) != 0x80) return finish(kReplacement);  // truncated
    // The second byte alone tells overlong forms and values past U+10FFFF apart.
    if (i == 1 && ((lead == 0xE0 && bytes[1] < 0xA0) || (lead == 0xF0 && bytes[1] < 0x90) ||
                   (lead == 0xF4 && bytes[1] >= 0x90))) {
      return finish(kReplacement);
    }
    codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    consumed = i + 1;
  }
  return finish(codePoint);
}
