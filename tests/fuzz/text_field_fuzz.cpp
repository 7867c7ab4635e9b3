// The wizard's text field driven by any sequence of keys, typed characters, shortcuts,
// pastes, drops, pointer drags and owner writes: edits keep to the field's byte limit and
// cut only between characters, the caret and the selection stay on character boundaries
// within the text, text that was valid UTF-8 stays so, and the caret a pointer x gives is
// the one that measuring every prefix gives.
#include "app/widgets/input.h"
#include "app/widgets/text_edit.h"
#include "fuzz_check.h"
#include "tests/app/caret_reference.h"
#include "tests/app/widget_harness.h"
#include "toolkit/event.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace {

using vexospende::ui::Input;
using vexospende::ui::kMaxFieldBytes;
using vexospende::ui::kMaxInsertBytes;

bool onBoundary(const std::string& text, size_t pos) {
  return pos == text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

// A short fragment repeated, so that a few input bytes become kilobytes and the limits come
// within a handful of steps; its characters of one to four bytes make the limits fall inside
// one as often as between two.
std::string repeatedText(FuzzedDataProvider& in, size_t most) {
  static const char* const kSamples[] = {"A", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB9"};
  std::string fragment;
  if (in.ConsumeBool()) {
    fragment = in.ConsumeRandomLengthString(8);
  } else {
    for (int n = in.ConsumeIntegralInRange(1, 3); n > 0; --n) {
      fragment += kSamples[in.ConsumeIntegralInRange<size_t>(0, std::size(kSamples) - 1)];
    }
  }
  if (fragment.empty()) return fragment;
  const size_t count = in.ConsumeIntegralInRange<size_t>(1, std::max<size_t>(1, most / fragment.size()));
  std::string text;
  text.reserve(count * fragment.size());
  for (size_t i = 0; i < count; ++i) text += fragment;
  return text;
}

// The field as it was before an edit.
struct Before {
  std::string text;
  size_t caret;
  size_t anchor;
};

Before snapshot(const Input& input) { return {input.text, input.caret, input.anchor}; }

bool unchanged(const Before& before, const Input& input) {
  return input.text == before.text && input.caret == before.caret && input.anchor == before.anchor;
}

// What inserting `cleaned` (the text as the field cleans it) must have done: replaced the
// selection, if any, or else kept the text, and put at the caret the longest start of
// `cleaned` that ends between characters and takes the text no further than the limit, nor
// any further at all when the owner had already put more there.
void checkInsertion(const Before& before, const std::string& cleaned, const Input& input) {
  const size_t length = before.text.size();
  std::string kept = before.text;
  size_t at = std::min(before.caret, length);
  if (before.anchor != Input::kNoAnchor && std::min(before.anchor, length) != at) {
    at = std::min(before.anchor, at);
    kept.erase(at, std::max(std::min(before.anchor, length), std::min(before.caret, length)) - at);
  }
  FUZZ_CHECK(input.text.size() >= kept.size());
  const size_t added = input.text.size() - kept.size();
  FUZZ_CHECK(input.text.compare(0, at, kept, 0, at) == 0);
  FUZZ_CHECK(input.text.compare(at, added, cleaned, 0, added) == 0);
  FUZZ_CHECK(input.text.compare(at + added, std::string::npos, kept, at, std::string::npos) == 0);
  FUZZ_CHECK(input.caret == at + added);
  FUZZ_CHECK(input.anchor == Input::kNoAnchor);
  FUZZ_CHECK(input.text.size() <= std::max(kMaxFieldBytes, kept.size()));
  if (added < cleaned.size()) {
    // Cut: between two characters, and the next one would not have fitted whole.
    FUZZ_CHECK(added == 0 || onBoundary(cleaned, added));
    FUZZ_CHECK(kept.size() + vexospende::ui::nextBoundary(cleaned, added) > kMaxFieldBytes);
  }
}

// A paste or a drop of `text` through the cleaning every outside text goes through: the
// field is left alone when nothing is left of it.
void checkOutsideText(const Before& before, const std::string& text, const Input& input) {
  const std::string cleaned = vexospende::ui::singleLineText(text);
  if (cleaned.empty()) {
    FUZZ_CHECK(unchanged(before, input));
  } else {
    checkInsertion(before, cleaned, input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  vexospende::testing::WidgetHarness harness({400.0f, 100.0f});
  constexpr float kLeft = 20.0f, kTop = 20.0f, kWidth = 300.0f;
  constexpr float kScales[] = {1.0f, 0.5f, 1.25f, 1.5f, 2.0f, 3.0f};
  // The reference measures every prefix anew: it is held to texts this short, this often per
  // input, so that an input still runs in milliseconds.
  constexpr size_t kReferenceBytes = 256;
  constexpr int kReferenceChecks = 8;
  Input* input = harness.place(std::make_unique<Input>("name", "Device name"), {kLeft, kTop, kWidth, 36.0f});
  harness.focus(input);
  bool valid = true;  // every text the field was given was valid UTF-8
  harness.paint();    // the field learns its font and scale
  int referenceChecks = 0;

  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    const Before before = snapshot(*input);
    // Keys go to the focused widget only: without the focus the field stays as it was.
    const bool focused = input->isFocused();
    const auto checkPasteByKeys = [&](const Before& last, const std::string& text) {
      if (focused) {
        checkOutsideText(last, text, *input);
      } else {
        FUZZ_CHECK(unchanged(last, *input));
      }
    };
    bool ownerWrote = false;
    switch (in.ConsumeIntegralInRange(0, 12)) {
      case 0: {
        const uint32_t character = in.ConsumeIntegral<uint32_t>();
        harness.type(character);
        // A refused character leaves the field as it was; an accepted one goes in like pasted text.
        if (!focused) {
          FUZZ_CHECK(unchanged(before, *input));
        } else if (!unchanged(before, *input)) {
          checkInsertion(before, vexospende::ui::encodeUtf8(character), *input);
        }
        break;
      }
      case 1: harness.type(in.ConsumeIntegralInRange<uint32_t>(0x20, 0x7E)); break;
      case 2: {
        // Half the time a key the field acts on, so that moving and deleting come often; else
        // any key index, those it ignores included.
        static constexpr int32_t kFieldKeys[] = {vexo::kHostKeyLeft,      vexo::kHostKeyRight,
                                                 vexo::kHostKeyHome,      vexo::kHostKeyEnd,
                                                 vexo::kHostKeyBackspace, vexo::kHostKeyDelete,
                                                 vexo::kHostKeyInsert,    vexo::kHostKeyTab};
        const int32_t key = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 28)
                                             : kFieldKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kFieldKeys) - 1)];
        harness.key(key, in.ConsumeBool(), in.ConsumeBool());
        break;
      }
      case 3: {
        const char letter = "acvx"[in.ConsumeIntegralInRange(0, 3)];
        harness.shortcut(letter);
        // The clipboard holds what an earlier step copied or cut, or put there.
        if (letter == 'v') checkPasteByKeys(before, harness.clipboard);
        break;
      }
      case 4: {
        harness.clipboard = in.ConsumeRandomLengthString(40);
        valid = valid && fuzz::isValidUtf8(harness.clipboard);
        harness.shortcut('v');
        checkPasteByKeys(before, harness.clipboard);
        break;
      }
      case 5: {
        const std::string dropped = in.ConsumeRandomLengthString(40);
        valid = valid && fuzz::isValidUtf8(dropped);
        input->textDropped(dropped, {0.0f, 0.0f});
        checkOutsideText(before, dropped, *input);
        break;
      }
      case 6: {
        const float x = in.ConsumeBool() ? in.ConsumeFloatingPoint<float>()
                                         : kLeft + in.ConsumeFloatingPointInRange(-50.0f, kWidth + 50.0f);
        harness.press(x, kTop + 10.0f, 0, in.ConsumeBool());
        harness.move(kLeft + in.ConsumeFloatingPointInRange(-50.0f, kWidth + 50.0f), kTop + 10.0f);
        harness.release(x, kTop + 10.0f);
        break;
      }
      case 7: harness.doubleClick(kLeft + in.ConsumeFloatingPointInRange(0.0f, kWidth), kTop + 10.0f); break;
      case 8: {
        // The owner writes the text as the wizard's name pre-fill does.
        input->text = in.ConsumeRandomLengthString(40);
        ownerWrote = true;
        break;
      }
      case 9: {
        // Pasting the same long text again and again, each paste held to the limit on its own.
        harness.clipboard = repeatedText(in, kMaxInsertBytes + 64);
        valid = valid && fuzz::isValidUtf8(harness.clipboard);
        for (int pastes = in.ConsumeIntegralInRange(1, 6); pastes > 0; --pastes) {
          const Before last = snapshot(*input);
          harness.shortcut('v');
          checkPasteByKeys(last, harness.clipboard);
        }
        break;
      }
      case 10: {
        const std::string dropped = repeatedText(in, kMaxInsertBytes + 64);
        valid = valid && fuzz::isValidUtf8(dropped);
        input->textDropped(dropped, {0.0f, 0.0f});
        checkOutsideText(before, dropped, *input);
        break;
      }
      case 11: {
        // The owner's write is not held to the limit; what the user adds to it is.
        input->text = repeatedText(in, kMaxFieldBytes + 256);
        ownerWrote = true;
        break;
      }
      default: {
        if (input->text.size() > kReferenceBytes || referenceChecks == kReferenceChecks) break;
        ++referenceChecks;
        const vexo::Font& font = *input->paintTheme->regular;
        const float end = input->caretOffset(input->text.size(), input->paintScale, font);
        float x = 0.0f;
        switch (in.ConsumeIntegralInRange(0, 2)) {
          case 0: x = in.ConsumeFloatingPoint<float>(); break;  // anywhere: negative, huge, infinite
          case 1: x = in.ConsumeFloatingPointInRange(-20.0f, end + 20.0f); break;
          default: {
            // On a boundary or halfway to the next, where ties are decided.
            const size_t b = in.ConsumeIntegralInRange<size_t>(0, input->text.size());
            x = input->caretOffset(b, input->paintScale, font);
            if (in.ConsumeBool()) {
              const size_t next = vexospende::ui::nextBoundary(input->text, b);
              x = (x + input->caretOffset(next, input->paintScale, font)) / 2.0f;
            }
            break;
          }
        }
        FUZZ_CHECK(input->caretAt(x) == vexospende::testing::caretByMeasuringEveryPrefix(*input, x));
        break;
      }
    }
    if (ownerWrote) {
      input->caret = input->text.size();
      input->anchor = Input::kNoAnchor;
      valid = valid && fuzz::isValidUtf8(input->text);
    } else if (input->text.size() > before.text.size()) {
      // Only the owner may take the text beyond the limit.
      FUZZ_CHECK(input->text.size() <= kMaxFieldBytes);
    }
    // A press beside the field or a Tab takes the focus away, and the user may click back.
    if (!input->isFocused() && in.ConsumeBool()) harness.focus(input);
    // Painting also sets the scale at which pointer positions become text positions.
    if (in.ConsumeBool()) harness.paint(kScales[in.ConsumeIntegralInRange<size_t>(0, std::size(kScales) - 1)]);
    FUZZ_CHECK(input->caret <= input->text.size());
    FUZZ_CHECK(input->anchor == Input::kNoAnchor || input->anchor <= input->text.size());
    if (valid) {
      FUZZ_CHECK(fuzz::isValidUtf8(input->text));
      FUZZ_CHECK(onBoundary(input->text, input->caret));
      FUZZ_CHECK(input->anchor == Input::kNoAnchor || onBoundary(input->text, input->anchor));
    }
  }
  return 0;
}
