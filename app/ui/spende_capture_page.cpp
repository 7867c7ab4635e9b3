// The Capture step: one group at a time, its expected count, the chips of the controls
// found, the live hint, and the ways on (again, skip, next) and back.
#include "app/ui/spende_app.h"
#include "app/ui/tr.h"
#include "prefs/translation.h"

#include <algorithm>

namespace vexospende::ui {

namespace {

// The chip grid holds 28 cells; with more controls the last cell counts the rest.
constexpr int kChipsShownBeforeOverflow = 27;

// Returns the English key; the caller translates it with tr. Any kind other than the four named
// ones falls to "Wheels and pedals".
const char* groupTitle(int kind) {
    switch (kind) {
    case Knobs:
        return "Knobs";
    case Faders:
        return "Faders";
    case Pads:
        return "Pads";
    case Buttons:
        return "Buttons";
    default:
        return "Wheels and pedals";
    }
}

// Also returns an untranslated key, which instructionText passes through tr. A kind outside the
// five named ones gets no instruction text.
const char* groupInstruction(int kind) {
    switch (kind) {
    case Knobs:
        return "Turn each knob briefly back and forth, one after another. It is counted as soon as its first value "
               "arrives.";
    case Faders:
        return "Move each fader briefly up and down, one after another. It is counted as soon as its first value "
               "arrives.";
    case Pads:
        return "Hit each pad once, one after another, always in the same order, for example from the lower left.";
    case Buttons:
        return "Press each button once: transport, scene and program buttons. Skip this step if the device has none.";
    case Wheels:
        return "Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if "
               "there is none.";
    default:
        return "";
    }
}

}  // namespace

// Each widget goes into the step-1 list, so showStep hides all of them on the other steps. The
// title, instructions, found line and hint take text sources rather than fixed strings, so they
// follow the record and the live MIDI text without being rebuilt.
void SpendeApp::buildCapture() {
    stepTitle = add(1, std::make_unique<Words>([this] { return stepTitleText(); }, 17.0f, 0, true, false));
    instructions = add(1, std::make_unique<Words>([this] { return instructionText(); }, 14.0f, 1, false, true));
    expectedLabel = add(1, std::make_unique<Words>(trSource("How many does the device have?"), 14.0f, 1, false, false));
    stepper = add(1, std::make_unique<Stepper>(8, 0, kMaxControlsPerGroup));
    stepper->onChange = [this](int value) { onStepperChanged(value); };
    foundLine = add(1, std::make_unique<Words>([this] { return foundText(); }, 14.0f, 2, true, false));
    chips = add(1, std::make_unique<Chips>());
    hintLine = add(1, std::make_unique<Words>([this] { return hintText(); }, 13.0f, 1, false, false));
    captureBackButton = addAct(1, tr("Back"), [this] { showStep(0); });
    againButton = addAct(1, tr("Do this step again"), [this] { captureAgain(); });
    skipButton = addAct(1, tr("Skip this step"), [this] { skipGroup(); });
    nextButton = addAct(1, tr("Next step"), [this] { nextGroup(); });
}

// Fixed coordinates for a 900-wide frame: 16 + 868 leaves a 16-pixel margin on each side. The
// three forward buttons end at 684 + 200 = 884, at the right edge.
void SpendeApp::layoutCapture() {
    stepTitle->setRect({16.0f, 106.0f, 868.0f, 26.0f});
    instructions->setRect({16.0f, 138.0f, 868.0f, 44.0f});
    expectedLabel->setRect({16.0f, 198.0f, 330.0f, 24.0f});
    stepper->setRect({352.0f, 190.0f, 150.0f, 38.0f});
    foundLine->setRect({530.0f, 198.0f, 354.0f, 24.0f});
    chips->setRect({16.0f, 242.0f, 868.0f, 244.0f});
    hintLine->setRect({16.0f, 498.0f, 868.0f, 22.0f});
    captureBackButton->setRect({16.0f, 536.0f, 150.0f, 40.0f});
    againButton->setRect({264.0f, 536.0f, 200.0f, 40.0f});
    skipButton->setRect({474.0f, 536.0f, 200.0f, 40.0f});
    nextButton->setRect({684.0f, 536.0f, 200.0f, 40.0f});
}

// The chips are rebuilt from the record and never patched, so one call reflects any mix of added,
// updated or cleared controls. pumpMidi calls it once for a whole batch of messages.
void SpendeApp::refreshCapture() {
    const CaptureGroup& group = shownGroup();
    chips->entries.clear();
    for (const CapturedControl& control : group.controls) {
        std::string detail = trWith("channel {0}", std::to_string(control.channel));
        if (isRelative(control)) {
            detail += " - " + tr("endless");
        }
        chips->entries.push_back({controlLabel(control.kind, control.number), std::move(detail)});
    }
    // highlight is the index of the chip most recently added by pumpMidi. A stale index, such as
    // one left over after the group was cleared, shows no highlight.
    chips->highlight = highlight < static_cast<int>(chips->entries.size()) ? highlight : -1;
    // The overflow text is always set, even when nothing is hidden: 30 controls give "+3", and 20
    // give "+0".
    const int hidden = std::max(0, static_cast<int>(group.controls.size()) - kChipsShownBeforeOverflow);
    chips->overflow = "+" + std::to_string(hidden);
    stepper->value = group.expected;

    const int cur = donation.currentGroup;
    nextButton->caption = cur == Wheels ? tr("Finish") : tr("Next step");
    nextButton->repaint();
    // Once the last group is passed the button stays disabled. Skip and Back remain the ways on.
    nextButton->setEnabled(cur <= Wheels);
    repaint();
}

// Past the last group the record is left alone. refreshCapture then sets the stepper back to the
// shown group's expected count.
void SpendeApp::onStepperChanged(int value) {
    if (donation.currentGroup <= Wheels) {
        shownGroup().expected = std::clamp(value, 0, kMaxControlsPerGroup);
    }
    refreshCapture();
}

// Clearing skipped puts the group's expected count back into progressValue's total.
void SpendeApp::captureAgain() {
    if (donation.currentGroup <= Wheels) {
        CaptureGroup& group = shownGroup();
        group.controls.clear();
        group.skipped = false;
    }
    highlight = -1;
    refreshCapture();
}

// A skipped group is left out of both found and total in progressValue. Skipping the last group
// moves on to the Send step.
void SpendeApp::skipGroup() {
    highlight = -1;
    if (donation.currentGroup > Wheels) {
        showStep(2);
        return;
    }
    shownGroup().skipped = true;
    ++donation.currentGroup;
    if (donation.currentGroup <= Wheels) {
        refreshCapture();
    } else {
        showStep(2);
    }
}

// This uses a post-increment, so old == Wheels means currentGroup is now past the last group, and
// the Send step opens. Unlike skipGroup, it does not mark the group skipped, so its expected count
// still weighs in the progress.
void SpendeApp::nextGroup() {
    highlight = -1;
    if (donation.currentGroup > Wheels) {
        showStep(2);
        return;
    }
    const int old = donation.currentGroup++;
    if (old == Wheels) {
        showStep(2);
    } else {
        refreshCapture();
    }
}

// With currentGroup 0 the title reads "Step 1 of {kGroupCount}: Knobs", with the group name
// translated before it fills the placeholder.
std::string SpendeApp::stepTitleText() const {
    return vexo::translateArgs("Step {0} of {1}: {2}",
                               {vexo::Text(std::to_string(donation.currentGroup + 1)),
                                vexo::Text(std::to_string(kGroupCount)), vexo::Text(tr(groupTitle(shownGroup().kind)))});
}

std::string SpendeApp::instructionText() const {
    if (donation.currentGroup > Wheels) {
        return {};
    }
    return tr(groupInstruction(shownGroup().kind));
}

// Reports the count of controls found against the expected count: with 3 found and 8 expected it
// reads "Found: 3 of 8".
std::string SpendeApp::foundText() const {
    if (donation.currentGroup > Wheels) {
        return {};
    }
    const CaptureGroup& group = shownGroup();
    return vexo::translateArgs("Found: {0} of {1}", {vexo::Text(std::to_string(group.controls.size())),
                                                     vexo::Text(std::to_string(group.expected))});
}

// updateIdle resets idleMs whenever the group or its control count changes. The end-stop hint
// therefore shows only after 3000 ms without a new control, and only for knobs or faders still
// short of their expected count. Otherwise the hint shows the last decoded message, or a prompt if
// none has arrived.
std::string SpendeApp::hintText() const {
    const int cur = donation.currentGroup;
    if (idleMs >= kIdleHintMs && cur <= Wheels) {
        const CaptureGroup& group = shownGroup();
        const bool turned = group.kind == Knobs || group.kind == Faders;
        if (turned && static_cast<int>(group.controls.size()) < group.expected) {
            return tr("No reaction? The control is probably at its end stop - turn it the other way.");
        }
    }
    if (!lastMessage.empty()) {
        return trWith("Last message: {0}", lastMessage);
    }
    return tr("Nothing received yet. Move a control on the device.");
}

}  // namespace vexospende::ui
