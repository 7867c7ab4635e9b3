// What a burst of MIDI costs the wizard on the Capture step: 1000 messages taken from the
// queue by pumpMidi and applied to the record, then the damaged part of the frame painted,
// against a plain memcpy of the frame. Prints the median of repeated runs.
#include "app/ui/spende_app.h"
#include "bench/median_time.h"
#include "prefs/language.h"
#include "tests/toolkit/root_support.h"
#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"
#include "toolkit/root.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kBurst = 1000;

using vexobench::kRepeats;
using vexobench::medianMs;

void report(const char* what, double ms, double memcpyMs) {
    std::printf("  %-44s %8.3f ms  (%7.1f x memcpy, %6.2f us a message)\n", what, ms, ms / memcpyMs,
                1000.0 * ms / kBurst);
}

void benchmarkScale(float scale) {
    vexospende::ui::AppHooks hooks;
    hooks.useMidi = false;
    hooks.listDevices = [] { return std::vector<vexospende::MidiPortInfo>{{"Bench Pad", true}}; };
    auto wizard = std::make_unique<vexospende::ui::SpendeApp>(std::move(hooks));
    vexospende::ui::SpendeApp& app = *wizard;
    vexo::Root root(std::move(wizard), {900.0f, 660.0f}, vexo::testing::programTheme(), 1.0f, 1.0f);
    app.consentCheck->ticked = true;
    app.syncStart();
    app.startButton->onClick();

    const int width = static_cast<int>(900 * scale);
    const int height = static_cast<int>(660 * scale);
    vexo::gfx::Image frame(width, height, vexo::gfx::Format::prgb32);
    vexo::gfx::Context context(frame);
    context.scale(scale, scale);
    const auto paint = [&] {
        vexo::Canvas canvas(context, scale);
        root.paint(canvas);
    };
    paint();

    const std::size_t bytes = static_cast<std::size_t>(frame.stride()) * height;
    std::vector<std::uint8_t> copy(bytes);
    const double memcpyMs = medianMs([&] {
        std::memcpy(copy.data(), frame.data(), bytes);
        copy[bytes / 2] ^= 1;
    });

    // Eight knobs turned together: every message updates a known control.
    const auto queueKnobs = [&] {
        for (int i = 0; i < kBurst; ++i) {
            const std::uint8_t bytes3[3] = {0xB0, static_cast<std::uint8_t>(1 + i % 8),
                                            static_cast<std::uint8_t>(i % 128)};
            app.queue.append(bytes3, 3);
        }
    };
    // A fresh group filled to its 64 controls, then moved: 64 chips added in the burst.
    const auto queueNewKnobs = [&] {
        app.againButton->onClick();
        paint();
        for (int i = 0; i < kBurst; ++i) {
            const std::uint8_t bytes3[3] = {0xB0, static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i % 128)};
            app.queue.append(bytes3, 3);
        }
    };

    const double pumpKnownMs = medianMs([&] { app.pumpMidi(); }, queueKnobs);
    const auto pumpAndPaint = [&] {
        app.pumpMidi();
        paint();
    };
    const double pumpPaintKnownMs = medianMs(pumpAndPaint, queueKnobs);
    const double pumpPaintNewMs = medianMs(pumpAndPaint, queueNewKnobs);
    const double fullPaintMs = medianMs(paint, [&] { root.invalidateAll(); });

    std::printf("frame %d x %d at scale %.0f, bursts of %d messages\n", width, height, scale, kBurst);
    std::printf("  %-44s %8.3f ms\n", "memcpy of the frame", memcpyMs);
    report("pumpMidi, 8 known knobs", pumpKnownMs, memcpyMs);
    report("pumpMidi + repaint, 8 known knobs", pumpPaintKnownMs, memcpyMs);
    report("pumpMidi + repaint, 64 new knobs", pumpPaintNewMs, memcpyMs);
    std::printf("  %-44s %8.3f ms  (%7.1f x memcpy)\n", "full repaint of the Capture step", fullPaintMs,
                fullPaintMs / memcpyMs);
}

}  // namespace

int main() {
    vexo::setLanguage("en", false);
    std::printf("median of %d runs\n", kRepeats);
    benchmarkScale(1.0f);
    benchmarkScale(2.0f);
    return 0;
}
