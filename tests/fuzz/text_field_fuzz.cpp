// The wizard's text field driven by any sequence of keys, typed characters, shortcuts,
// pastes, drops, pointer drags and owner writes: the caret and the selection stay on
// character boundaries within the text, and text that was valid UTF-8 stays so.
#include "app/widgets/input.h"
#include "fuzz_check.h"
#include "tests/app/widget_harness.h"
#include "toolkit/event.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace {

bool onBoundary(const std::string& text, size_t pos) {
  return pos == text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vexospende::ui::Input;
  FuzzedDataProvider in(data, size);
  vexospende::testing::WidgetHarness harness({400.0f, 100.0f});
  constexpr float kLeft = 20.0f, kTop = 20.0f, kWidth = 300.0f;
  constexpr float kScales[] = {1.0f, 0.5f, 1.25f, 1.5f, 2.0f, 3.0f};
  Input* input = harness.place(std::make_unique<Input>("name", "Device name"), {kLeft, kTop, kWidth, 36.0f});
  harness.focus(input);
  bool valid = true;  // every text the field was given was valid UTF-8
  harness.paint();    // the field learns its font and scale

  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange(0, 8)) {
      case 0: harness.type(in.ConsumeIntegral<uint32_t>()); break;
      case 1: harness.type(in.ConsumeIntegralInRange<uint32_t>(0x20, 0x7F)); break;
      case 2: harness.key(in.ConsumeIntegralInRange(0, 28), in.ConsumeBool(), in.ConsumeBool()); break;
      case 3: harness.shortcut("acvx"[in.ConsumeIntegralInRange(0, 3)]); break;
      case 4: {
        harness.clipboard = in.ConsumeRandomLengthString(40);
        valid = valid && fuzz::isValidUtf8(harness.clipboard);
        harness.shortcut('v');
        break;
      }
      case 5: {
        const std::string dropped = in.ConsumeRandomLengthString(40);
        valid = valid && fuzz::isValidUtf8(dropped);
        input->textDropped(dropped, {0.0f, 0.0f});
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
      default: {
        // The owner writes the text as the wizard's name pre-fill does.
        input->text = in.ConsumeRandomLengthString(40);
        input->caret = input->text.size();
        input->anchor = Input::kNoAnchor;
        valid = valid && fuzz::isValidUtf8(input->text);
        break;
      }
    }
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
