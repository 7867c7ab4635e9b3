// The donation wizard: the window's one content widget, with its three steps (Device,
// Capture, Send), the donation record, the MIDI input and the queue its driver fills.
#pragma once

#include "app/donation.h"
#include "app/midi_input.h"
#include "app/midi_message.h"
#include "app/midi_queue.h"
#include "app/widgets/act.h"
#include "app/widgets/check.h"
#include "app/widgets/chips.h"
#include "app/widgets/device_list.h"
#include "app/widgets/header.h"
#include "app/widgets/input.h"
#include "app/widgets/progress.h"
#include "app/widgets/segmented.h"
#include "app/widgets/step_bar.h"
#include "app/widgets/stepper.h"
#include "app/widgets/text_pane.h"
#include "app/widgets/words.h"
#include "toolkit/group.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexospende::ui {

// The wizard's contact with the outside world; tests replace it, the program keeps the
// defaults.
struct AppHooks {
    // Hands a mailto: link to the shell; true when it was taken.
    std::function<bool(const std::string&)> openUrl;
    std::function<std::vector<MidiPortInfo>()> listDevices;
    // Clear: choosing a device only marks it open, and the list is never polled.
    bool useMidi = true;
    // First choice of the folder the report files are saved in.
    std::string saveDir;

    AppHooks();
};

// What a control is called in the interface: "CC 7", "Note 36", "Pitch bend", ...
std::string controlLabel(int kind, int number);

// One line describing a decoded message, such as "CC 7  channel 1  =  64".
std::string messageText(const MidiMessage& message);

class SpendeApp : public vexo::Group {
public:
    // After this long without a new control the hint suggests the control is at its end stop.
    static constexpr double kIdleHintMs = 3000.0;

    explicit SpendeApp(AppHooks hooks = AppHooks());
    ~SpendeApp() override;

    void layout() override;
    void tick(double dtMs) override;
    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;

    // Chooses and opens an input by its listed name.
    void selectDevice(const std::string& name);
    // Lists the inputs again, opens the first by itself or closes one that vanished.
    void refreshDevices();
    // Enables "Start" exactly when the Start action would run.
    void syncStart();
    void showStep(int step);
    // Applies every queued MIDI message.
    void pumpMidi();
    // Rebuilds the chips, stepper and next button of the Capture step from the record.
    void refreshCapture();

    void saveFiles();
    void sendMail();
    void copyText();
    // The Send step's way back: the last group, with its controls as they are.
    void backToLastGroup();

    std::string fileStem() const;

    // The Widget base's add is hidden by the per-step one below; both are used.
    using vexo::Widget::add;
    // Adds a widget that belongs to one step, so that showStep shows and hides it.
    template <class T>
    T* add(int step, std::unique_ptr<T> child) {
        T* raw = vexo::Widget::add(std::move(child));
        pages[static_cast<std::size_t>(step)].push_back(raw);
        return raw;
    }
    Act* addAct(int step, const std::string& label, std::function<void()> onClick);

    AppHooks hooks;
    Donation donation;
    // Declared before the input that fills it, so the input is gone before the queue.
    MidiQueue queue;
    MidiIn midi;
    bool deviceOpen = false;
    double idleMs = 0.0;
    int idleKey = -1;
    std::string lastAutoDevice;
    std::string lastPrefill;
    std::string deviceStatus;
    std::string lastMessage;
    std::string sendStatus;
    std::string savedPath;
    int page = 0;
    int highlight = -1;
    double deviceRefreshMs = 0.0;

    Header* header = nullptr;
    StepBar* stepBar = nullptr;
    Progress* progress = nullptr;
    Words* footer = nullptr;
    Words* deviceHeading = nullptr;
    Words* nameLabel = nullptr;
    Words* firmwareLabel = nullptr;
    Words* modeLabel = nullptr;
    Words* privacyHeading = nullptr;
    Words* privacyText = nullptr;
    Words* stepTitle = nullptr;
    Words* instructions = nullptr;
    Words* expectedLabel = nullptr;
    Words* foundLine = nullptr;
    Words* hintLine = nullptr;
    Words* foundTotal = nullptr;
    Words* mailInstructions = nullptr;
    Words* sendStatusLine = nullptr;
    DeviceList* deviceList = nullptr;
    Input* nameInput = nullptr;
    Input* firmwareInput = nullptr;
    Input* modeInput = nullptr;
    Check* factoryCheck = nullptr;
    Check* consentCheck = nullptr;
    Act* refreshButton = nullptr;
    Act* startButton = nullptr;
    Act* captureBackButton = nullptr;
    Act* againButton = nullptr;
    Act* skipButton = nullptr;
    Act* nextButton = nullptr;
    Act* mailButton = nullptr;
    Act* saveButton = nullptr;
    Act* copyButton = nullptr;
    Act* sendBackButton = nullptr;
    Stepper* stepper = nullptr;
    Chips* chips = nullptr;
    Segmented* formatChoice = nullptr;
    TextPane* preview = nullptr;

    // The widgets of each step; the frame (header, step bar, progress, footer) is in none.
    std::array<std::vector<vexo::Widget*>, 3> pages;

private:
    void buildDevice();
    void buildCapture();
    void buildSend();
    void layoutDevice();
    void layoutCapture();
    void layoutSend();

    bool startAllowed() const;
    void start();
    void closeAndForget();
    void updateIdle(double dtMs);
    // The group the Capture step shows: the current one, or the last once all are passed.
    CaptureGroup& shownGroup() { return donation.groups[shownGroupIndex()]; }
    const CaptureGroup& shownGroup() const { return donation.groups[shownGroupIndex()]; }
    std::size_t shownGroupIndex() const;
    void onStepperChanged(int value);
    void captureAgain();
    void skipGroup();
    void nextGroup();
    void showPreview();
    // Ends every Send-step action: the status line and the wizard repaint.
    void setSendStatus(std::string text, int tone);

    // Text sources of the Words that follow the record.
    std::string footerText() const;
    std::string totalText() const;
    double progressValue() const;
    std::string stepTitleText() const;
    std::string instructionText() const;
    std::string foundText() const;
    std::string hintText() const;
};

}  // namespace vexospende::ui
