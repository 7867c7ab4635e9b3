// The Device step: the MIDI input list, the device's name, firmware and mode, the factory
// state, the privacy text with its consent, and "Start".
#include "app/ui/spende_app.h"
#include "app/ui/tr.h"

namespace vexospende::ui {

namespace {

// Each of the three paragraphs is translated separately and joined with newlines. The function is
// handed uncalled to the privacy text widget below, so the whole text is rebuilt whenever that
// widget asks for it and follows a change of language.
std::string privacySource() {
    return tr("Purpose: your mapping helps us add this controller to the device profiles of the Vexo plug-ins. "
              "A profile may be published without your name.") +
           "\n" +
           tr("Content: device name, the firmware and mode you type, the operating system name, the program "
              "version, the date and the MIDI numbers of the controls you move. No audio, no files, no account.") +
           "\n" +
           tr("Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the "
              "text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used "
              "only to answer it.");
}

}  // namespace

// Creates the Device step's widgets on page 0 and keeps a pointer to each in a member;
// layoutDevice dereferences all of them, so it must run after this. Texts passed through tr are
// translated once, here; those passed through trSource are translated again at every paint.
void SpendeApp::buildDevice() {
    deviceHeading = add(0, std::make_unique<Words>(trSource("MIDI device"), 14.0f, 1, false, false));

    auto list = std::make_unique<DeviceList>();
    list->emptyText = tr("Connect your controller. It is detected as soon as it is plugged in.");
    // A row press or an Up/Down key reports its name even when it is already selected, so
    // selectDevice also runs for a repeated choice.
    list->onSelect = [this](const std::string& name) { selectDevice(name); };
    deviceList = add(0, std::move(list));
    refreshButton = addAct(0, tr("Refresh list"), [this] { refreshDevices(); });

    nameLabel = add(0, std::make_unique<Words>(trSource("Device name (as it should be listed)"), 14.0f, 1, false, false));
    nameInput = add(0, std::make_unique<Input>(std::string(), std::string()));
    // Only the name field re-runs syncStart on every edit. The firmware and mode fields have no
    // onChange, so editing them leaves Start as it is.
    nameInput->onChange = [this] { syncStart(); };
    firmwareLabel = add(0, std::make_unique<Words>(trSource("Firmware version (optional)"), 14.0f, 1, false, false));
    firmwareInput = add(0, std::make_unique<Input>(std::string(), std::string()));
    modeLabel =
        add(0, std::make_unique<Words>(trSource("Mode or preset on the device (optional)"), 14.0f, 1, false, false));
    modeInput = add(0, std::make_unique<Input>(std::string(), std::string()));

    // Read when "Start" is pressed; toggling it changes nothing else.
    factoryCheck = add(0, std::make_unique<Check>(std::string(),
                                                  tr("The device is in factory state: no own mapping or preset is loaded."),
                                                  true, nullptr));
    privacyHeading = add(0, std::make_unique<Words>(trSource("Privacy"), 14.0f, 2, true, false));
    privacyText = add(0, std::make_unique<Words>(privacySource, 14.0f, 0, false, true));
    // Consent starts unticked; each toggle calls syncStart and ignores the new state it is handed.
    consentCheck = add(0, std::make_unique<Check>(std::string(), tr("I agree that my data is used as described."), false,
                                                  [this](bool) { syncStart(); }));
    startButton = addAct(0, tr("Start"), [this] { start(); });
}

// Fixed rectangles as x, y, width, height. The left column (list, refresh) starts at x 16 and is
// 410 wide; the right column (labels and fields) starts at x 446 and is 438 wide, so it ends at
// 884, as the full-width rows do (16 + 868 = 884).
void SpendeApp::layoutDevice() {
    deviceHeading->setRect({16.0f, 106.0f, 400.0f, 22.0f});
    deviceList->setRect({16.0f, 132.0f, 410.0f, 150.0f});
    refreshButton->setRect({16.0f, 290.0f, 410.0f, 36.0f});
    nameLabel->setRect({446.0f, 106.0f, 438.0f, 22.0f});
    nameInput->setRect({446.0f, 132.0f, 438.0f, 36.0f});
    firmwareLabel->setRect({446.0f, 178.0f, 438.0f, 22.0f});
    firmwareInput->setRect({446.0f, 204.0f, 438.0f, 36.0f});
    modeLabel->setRect({446.0f, 250.0f, 438.0f, 22.0f});
    modeInput->setRect({446.0f, 276.0f, 438.0f, 36.0f});
    // The factory row starts at y 340, below both columns: the refresh button ends at 326 (290 +
    // 36) and the mode field ends at 312 (276 + 36).
    factoryCheck->setRect({16.0f, 340.0f, 868.0f, 30.0f});
    privacyHeading->setRect({16.0f, 380.0f, 868.0f, 22.0f});
    privacyText->setRect({16.0f, 404.0f, 868.0f, 168.0f});
    consentCheck->setRect({16.0f, 582.0f, 640.0f, 30.0f});
    // Start ends at the right edge, 684 + 200 = 884. Its centre, 596, lies within a pixel of the
    // consent row's centre, 597.
    startButton->setRect({684.0f, 576.0f, 200.0f, 40.0f});
}

}  // namespace vexospende::ui
