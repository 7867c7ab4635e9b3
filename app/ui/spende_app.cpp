// The wizard's life cycle, its steps and the way MIDI inputs and messages reach it. The
// pages' widgets are built in the spende_*_page.cpp files.
#include "app/ui/spende_app.h"

#include "app/report.h"
#include "app/shell_open.h"
#include "app/text_fields.h"
#include "app/ui/app_translations.h"
#include "app/ui/tr.h"
#include "app/widgets/widget_paint.h"
#include "prefs/translation.h"
#include "toolkit/root.h"

#include <algorithm>

namespace vexospende::ui {

namespace {

constexpr double kDeviceRefreshMs = 2000.0;
constexpr float kDeviceRowHeight = 30.0f;
constexpr std::size_t kDeviceNameLimit = 80;

bool onHiddenBranch(const vexo::Widget* widget) {
    for (const vexo::Widget* w = widget; w != nullptr; w = w->parent) {
        if (!w->visible) {
            return true;
        }
    }
    return false;
}

}  // namespace

AppHooks::AppHooks()
    : openUrl([](const std::string& url) { return shellOpen(url); }),
      listDevices([] { return listMidiInputs(); }) {}

std::string controlLabel(int kind, int number) {
    const std::string decimal = std::to_string(number);
    switch (kind) {
    case Cc:
        return trWith("CC {0}", decimal);
    case Note:
        return trWith("Note {0}", decimal);
    case Bend:
        return tr("Pitch bend");
    case Pressure:
        return tr("Pressure");
    default:
        return trWith("Program {0}", decimal);
    }
}

std::string messageText(const MidiMessage& message) {
    std::string text = controlLabel(message.kind, message.number);
    text += "  " + trWith("channel {0}", std::to_string(message.channel));
    if (message.kind != Program) {
        text += "  =  " + std::to_string(message.value);
    }
    return text;
}

SpendeApp::SpendeApp(AppHooks appHooks) : vexo::Group(std::string()), hooks(std::move(appHooks)) {
    vexo::registerTranslations(appTranslations);
    framed = false;

    header = vexo::Widget::add(std::make_unique<Header>());
    auto steps = std::make_unique<StepBar>();
    steps->labels = {tr("Device"), tr("Capture"), tr("Send")};
    steps->onSelect = [this](int segment) {
        if (segment == 0) {
            showStep(0);
        } else if (segment == 1) {
            donation.currentGroup = Wheels;
            showStep(1);
        }
    };
    stepBar = vexo::Widget::add(std::move(steps));

    buildDevice();
    buildCapture();
    buildSend();

    auto bar = std::make_unique<Progress>();
    bar->valueSource = [this] { return progressValue(); };
    bar->activeSource = [this] { return page > 0; };
    progress = vexo::Widget::add(std::move(bar));
    footer = vexo::Widget::add(std::make_unique<Words>([this] { return footerText(); }, 13.0f, 1, false, false));

    if (hooks.useMidi) {
        // The driver's thread: one locked append, nothing else.
        midi.onMessage = [this](const std::uint8_t* bytes, int length) { queue.append(bytes, length); };
    }
    refreshDevices();
    showStep(0);
    layout();
}

SpendeApp::~SpendeApp() {
    // Before anything the callback reaches is destroyed.
    midi.close();
}

Act* SpendeApp::addAct(int step, const std::string& label, std::function<void()> onClick) {
    return add(step, std::make_unique<Act>(label, std::move(onClick)));
}

void SpendeApp::layout() {
    const float w = rect.w > 0.0f ? rect.w : 900.0f;
    const float h = rect.h;
    header->setRect({0.0f, 0.0f, w, 56.0f});
    stepBar->setRect({0.0f, 58.0f, w, 36.0f});
    layoutDevice();
    layoutCapture();
    layoutSend();
    progress->setRect({16.0f, h > 0.0f ? h - 42.0f : 618.0f, w - 32.0f, 8.0f});
    footer->setRect({16.0f, h > 0.0f ? h - 30.0f : 630.0f, w - 32.0f, 22.0f});
}

void SpendeApp::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    fillRect(canvas, 0.0f, 0.0f, rect.w, rect.h, theme.background);
}

void SpendeApp::showStep(int step) {
    page = step;
    for (std::size_t list = 0; list < pages.size(); ++list) {
        for (vexo::Widget* widget : pages[list]) {
            widget->setVisible(static_cast<int>(list) == step);
        }
    }
    // A hidden widget that kept the focus would take it back, with its keys, once its step
    // is shown again: Enter on a hidden "Start" would clear every captured group.
    if (vexo::Root* root = findRoot(); root != nullptr && onHiddenBranch(root->focused)) {
        root->setFocus(nullptr);
    }
    stepBar->current = step;
    stepBar->repaint();
    if (step == 1) {
        refreshCapture();
    } else if (step == 2) {
        showPreview();
    }
    repaint();
}

bool SpendeApp::startAllowed() const {
    return consentCheck->ticked && !clean(nameInput->text, kDeviceNameLimit).empty() && deviceOpen;
}

void SpendeApp::syncStart() {
    if (startButton == nullptr) {
        return;
    }
    // The device list is polled every two seconds and calls this each time; the button
    // repaints itself only when its enabled state changes, so an unchanged list paints nothing.
    startButton->setEnabled(startAllowed());
}

void SpendeApp::start() {
    if (!startAllowed()) {
        return;
    }
    donation.reset();
    donation.device = nameInput->text;
    donation.firmware = firmwareInput->text;
    donation.mode = modeInput->text;
    donation.factoryState = factoryCheck->ticked;
    donation.consent = consentCheck->ticked;
    // What arrived on the Device step is not part of the capture.
    queue.clear();
    showStep(1);
}

void SpendeApp::selectDevice(const std::string& name) {
    deviceList->selected = name;
    bool ok = true;
    if (hooks.useMidi) {
        // Closed before the queue is emptied, so nothing from the old input slips in
        // between; open would close it too, but only after the clearing.
        midi.close();
        queue.clear();
        ok = midi.open(name);
    }
    deviceOpen = ok;

    // A name the user typed is never overwritten; one this function wrote may be.
    if (nameInput->text.empty() || nameInput->text == lastPrefill) {
        const std::size_t colon = name.find(": ");
        lastPrefill = clean(colon == std::string::npos ? name : name.substr(0, colon), kDeviceNameLimit);
        nameInput->text = lastPrefill;
        nameInput->caret = lastPrefill.size();
        nameInput->anchor = Input::kNoAnchor;
        nameInput->repaint();
    }
    deviceStatus = ok ? std::string() : tr("The device could not be opened. Is another program using it?");
    syncStart();
    repaint();
}

void SpendeApp::closeAndForget() {
    if (deviceOpen && hooks.useMidi) {
        midi.close();
        deviceOpen = false;
    }
    lastAutoDevice.clear();
}

void SpendeApp::refreshDevices() {
    // An empty hook lists nothing rather than throwing out of a button's callback.
    const std::vector<MidiPortInfo> listed = hooks.listDevices ? hooks.listDevices() : std::vector<MidiPortInfo>();
    std::vector<std::string> names;
    std::vector<bool> available;
    for (const MidiPortInfo& port : listed) {
        names.push_back(port.name);
        available.push_back(port.available);
    }

    if (names != deviceList->names) {
        deviceList->names = names;
        deviceList->available = available;
        if (std::find(names.begin(), names.end(), deviceList->selected) == names.end()) {
            deviceList->selected.clear();
        }
        const float limit =
            std::max(0.0f, kDeviceRowHeight * static_cast<float>(names.size()) - deviceList->rect.h);
        deviceList->scroll = std::clamp(deviceList->scroll, 0.0f, limit);
        deviceList->repaint();
    }

    if (names.empty()) {
        closeAndForget();
    } else if (!deviceList->selected.empty()) {
        // The user's or an earlier choice stands.
    } else if (page != 0 || names.front() == lastAutoDevice) {
        closeAndForget();
    } else {
        lastAutoDevice = names.front();
        selectDevice(names.front());
    }
    deviceList->hint = names.size() > 1 ? tr("Other device? Choose it here.") : std::string();
    syncStart();
}

void SpendeApp::tick(double dtMs) {
    if (hooks.useMidi && page == 0) {
        if (deviceRefreshMs + dtMs > kDeviceRefreshMs) {
            deviceRefreshMs = 0.0;
            refreshDevices();
        } else {
            deviceRefreshMs += dtMs;
        }
    }
    pumpMidi();
    updateIdle(dtMs);
    vexo::Group::tick(dtMs);
}

void SpendeApp::updateIdle(double dtMs) {
    if (page != 1 || donation.currentGroup > Wheels) {
        return;
    }
    const int count = static_cast<int>(shownGroup().controls.size());
    const int key = donation.currentGroup * 1000 + count;
    if (key != idleKey) {
        idleKey = key;
        idleMs = 0.0;
        return;
    }
    const double before = idleMs;
    idleMs += dtMs;
    if (before < kIdleHintMs && idleMs >= kIdleHintMs) {
        repaint();
    }
}

void SpendeApp::pumpMidi() {
    const std::vector<MidiBytes> taken = queue.drain();
    // The Capture step is rebuilt once for the whole batch: the result is the same as after
    // every message, and a burst of a thousand messages stays one rebuild.
    bool captured = false;
    bool liveTextChanged = false;
    for (const MidiBytes& bytes : taken) {
        MidiMessage message;
        if (!decodeMidi(bytes.data(), static_cast<int>(bytes.size()), message)) {
            continue;
        }
        lastMessage = messageText(message);
        if (page != 1) {
            continue;
        }
        if (donation.currentGroup > Wheels) {
            liveTextChanged = true;
            continue;
        }
        switch (donation.capture(message)) {
        case CaptureResult::Added:
            highlight = static_cast<int>(shownGroup().controls.size()) - 1;
            captured = true;
            break;
        case CaptureResult::Updated:
            captured = true;
            break;
        case CaptureResult::Rejected:
            liveTextChanged = true;
            break;
        }
    }
    if (captured) {
        refreshCapture();
    } else if (liveTextChanged) {
        repaint();
    }
}

std::size_t SpendeApp::shownGroupIndex() const {
    return static_cast<std::size_t>(std::clamp(donation.currentGroup, 0, static_cast<int>(Wheels)));
}

std::string SpendeApp::fileStem() const { return vexospende::fileStem(donation); }

std::string SpendeApp::footerText() const {
    switch (page) {
    case 0:
        return !deviceStatus.empty()
                   ? deviceStatus
                   : tr("Nothing is sent by this program. Your mail program only opens when you press the button.");
    case 2:
        return totalText();
    default:
        return {};
    }
}

std::string SpendeApp::totalText() const {
    return trWith("{0} controls found", std::to_string(donation.totalControls()));
}

double SpendeApp::progressValue() const {
    if (page == 2) {
        return 1.0;
    }
    if (page != 1) {
        return 0.0;
    }
    int found = 0;
    int total = 0;
    for (const CaptureGroup& group : donation.groups) {
        if (group.skipped) {
            continue;
        }
        found += std::min(static_cast<int>(group.controls.size()), group.expected);
        total += group.expected;
    }
    return total > 0 ? std::min(static_cast<double>(found) / total, 1.0) : 1.0;
}

}  // namespace vexospende::ui
