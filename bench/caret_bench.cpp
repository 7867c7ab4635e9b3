// What a click in a text field costs as its text grows: the press and release that place the
// caret, on text of 1, 8 and 64 KiB with multibyte characters and kerned pairs. The field
// itself takes at most 4 KiB; the owner can still write more, and the cost should grow
// linearly with the length. Prints the median of repeated runs.
#include "app/widgets/input.h"
#include "bench/median_time.h"
#include "tests/toolkit/root_support.h"
#include "toolkit/event.h"
#include "toolkit/theme.h"

#include <cstdio>
#include <string>

namespace {

using vexobench::kRepeats;
using vexobench::medianMs;

std::string sampleText(std::size_t bytes) {
    const std::string piece = "Zo\xC3\xAB Wave AV-25 \xE2\x82\xAC To ";
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    text.append(bytes - text.size(), 'x');
    return text;
}

}  // namespace

int main() {
    const auto theme = vexo::testing::programTheme();
    std::printf("median of %d runs; a click is a press and a release at the end of the text\n", kRepeats);
    double firstPerKiB = 0.0;
    for (const std::size_t kib : {1u, 8u, 64u}) {
        vexospende::ui::Input input("bench", "");
        input.text = sampleText(kib * 1024);
        input.paintTheme = theme.get();
        input.paintScale = 1.0f;
        vexo::PointerEvent press;
        press.kind = vexo::kPointerPress;
        press.x = input.caretOffset(input.text.size(), 1.0f, *theme->regular) + 5.0f;
        vexo::PointerEvent release = press;
        release.kind = vexo::kPointerRelease;
        const double ms = medianMs([&] {
            input.onPointer(press);
            input.onPointer(release);
        });
        const double perKiB = ms / static_cast<double>(kib);
        if (kib == 1) firstPerKiB = perKiB;
        std::printf("  click on %2zu KiB  %9.3f ms  (%7.2f us a KiB, %5.2f x the 1 KiB rate)  caret %zu\n", kib, ms,
                    1000.0 * perKiB, perKiB / firstPerKiB, input.caret);
    }
    return 0;
}
