// The program's entry: the command line, the wizard in its window, and the main loop that
// polls the window, applies MIDI messages and sleeps.
#include "app/command_line.h"
#include "app/program_arguments.h"
#include "app/program_theme.h"
#include "app/standard_error.h"
#include "app/ui/spende_app.h"
#include "app/ui/tr.h"
#include "host/window.h"
#include "prefs/display_scale.h"
#include "prefs/zoom.h"
#include "toolkit/font.h"
#include "toolkit/root.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr vexo::Size kLogicalSize{900.0f, 660.0f};
constexpr auto kLoopSleep = std::chrono::milliseconds(15);

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000;
}

}  // namespace

int main(int argc, char** argv) {
    vexospende::connectStandardError();
    const vexospende::ParsedCommandLine parsed = vexospende::parseCommandLine(vexospende::programArguments(argc, argv));
    if (parsed.unknownArgument) {
        vexospende::writeStandardError(vexospende::unknownArgumentMessage(*parsed.unknownArgument));
        return vexospende::kExitUnknownArgument;
    }
    const vexospende::CommandLine& options = parsed.options;

    // The faces exist before the wizard, which measures text while it builds its steps.
    vexo::boldFont();
    vexo::regularFont();
    auto app = std::make_unique<vexospende::ui::SpendeApp>();
    vexospende::ui::SpendeApp* wizard = app.get();
    // The zoom range is fixed: the window keeps the wizard at its one layout.
    auto root = std::make_unique<vexo::Root>(std::move(app), kLogicalSize, vexospende::programTheme(), 1.0f, 1.0f);
    if (!options.device.empty()) {
        wizard->selectDevice(options.device);
    }

    auto window = std::make_unique<vexo::Window>(std::move(root));
    window->setScale(options.scale > 0.0f ? options.scale : vexo::systemDpiScale());
    window->fitToWorkArea();
    bool quit = false;
    window->setCloseHandler([&quit] { quit = true; });
    if (!window->open(vexospende::ui::tr("Vexo Controller Donation"))) {
        vexospende::writeStandardError(vexospende::noDisplayMessage());
        window.reset();
        return vexospende::kExitNoDisplay;
    }
    window->show();
    const auto start = std::chrono::steady_clock::now();

    while (!quit) {
        window->update();
        wizard->pumpMidi();
        // A zoom step taken while another program kept the settings file busy.
        vexo::retryUnsavedZoom();
        if (options.runMs >= 1 && millisecondsSince(start) > options.runMs) {
            break;
        }
        // Polling rather than waiting for messages: MIDI arrives on another thread, and
        // 15 ms answers input at once while leaving the processor idle.
        std::this_thread::sleep_for(kLoopSleep);
    }
    window.reset();
    // The zoom the window showed last is what the next start shows, even when its step
    // found the settings file busy and no later step came.
    vexo::saveUnsavedZoom();
    return vexospende::kExitOk;
}
