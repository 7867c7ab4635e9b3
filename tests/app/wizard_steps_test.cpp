// The wizard's steps one rule at a time: choosing and polling inputs, the Start rule, the
// focus across steps, how MIDI messages reach the record and the screen, the hint, the
// progress and the wizard's end while the driver still delivers.
#include "tests/app/wizard_harness.h"

#include "app/midi_message.h"
#include "prefs/language.h"
#include "prefs/test_hooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace vexospende::testing;
using vexospende::MidiPortInfo;
using vexospende::ui::AppHooks;

// --- Choosing inputs without MIDI: a device list of the test's own ---

class DeviceChoice : public WizardTest {
protected:
    // Every name becomes a port marked true. listings counts the calls to listDevices, so tests
    // can tell whether the list was polled.
    void start(std::vector<std::string> names) {
        ports.clear();
        for (std::string& name : names) ports.push_back({std::move(name), true});
        AppHooks hooks = capturingHooks();
        hooks.useMidi = false;
        // Reads ports at each call, so a change to ports after start reaches the next poll.
        hooks.listDevices = [this] {
            ++listings;
            return ports;
        };
        startWizard(std::move(hooks));
    }

    std::vector<MidiPortInfo> ports;
    int listings = 0;
};

TEST_F(DeviceChoice, OneInputNeedsNoHint) {
    start({"Solo Keys"});
    EXPECT_EQ(app().deviceList->selected, "Solo Keys");
    EXPECT_EQ(app().deviceList->hint, "");
    EXPECT_TRUE(app().deviceOpen);
}

TEST_F(DeviceChoice, NameIsPrefilledUntilTheUserTypesOne) {
    // The name is taken up to the first colon and trimmed, so "Synth X: Port 1" gives "Synth X".
    start({"Synth X: Port 1", "Synth X: Port 2", "  Keys\tMini  ", std::string(100, 'k')});
    EXPECT_EQ(app().nameInput->text, "Synth X") << "the part before the first colon and blank";

    // Appending to the prefilled text makes the name the user's, so choosing another input leaves
    // it alone.
    typeInto(*app().nameInput, " Pro");
    app().selectDevice("Synth X: Port 2");
    EXPECT_EQ(app().nameInput->text, "Synth X Pro") << "a typed name is never overwritten";

    // Emptying the field hands the name back to the wizard, so the next choice fills it again.
    retype(*app().nameInput, "");
    app().selectDevice("  Keys\tMini  ");
    // The tab and the outer blanks clean to "Keys Mini", which has 9 characters, with the caret at
    // its end.
    EXPECT_EQ(app().nameInput->text, "Keys Mini");
    EXPECT_EQ(app().nameInput->caret, 9u);
    app().selectDevice(std::string(100, 'k'));
    // The 100-character name is cut to 80 characters.
    EXPECT_EQ(app().nameInput->text, std::string(80, 'k')) << "still the wizard's own text, so replaced";
}

TEST_F(DeviceChoice, WithoutMidiAChoiceCountsAsOpenAndNothingIsPolled) {
    start({"A", "B"});
    // Counts the listing made at start, so any later poll would raise listings.
    const int before = listings;
    app().selectDevice("B");
    EXPECT_TRUE(app().deviceOpen);
    tickFor(6000.0);
    EXPECT_EQ(listings, before);
}

TEST_F(DeviceChoice, StartNeedsConsentANameAndAnOpenInput) {
    start({"Pad"});
    // The consent click checks the box. Even so, Start stays off because the name is only blanks.
    retype(*app().nameInput, "   ");
    clickOn(*app().consentCheck);
    EXPECT_FALSE(app().startButton->enabled) << "a name of blanks cleans to nothing";
    // Appending gives "   x", which cleans to "x".
    typeInto(*app().nameInput, "x");
    EXPECT_TRUE(app().startButton->enabled);
    clickOn(*app().consentCheck);
    EXPECT_FALSE(app().startButton->enabled);
}

// --- Inputs through the MIDI seam ---

class MidiWizard : public WizardTest {
protected:
    void SetUp() override { plugIn({{L"Alpha"}, {L"Beta"}}); }

    // The list the wizard sees; the stand-in driver still knows both inputs.
    void startWithList(std::vector<std::string> names) {
        setList(std::move(names));
        AppHooks hooks = capturingHooks();
        hooks.listDevices = [this] { return ports; };
        startWizard(std::move(hooks));
    }

    void setList(std::vector<std::string> names) {
        ports.clear();
        for (std::string& name : names) ports.push_back({std::move(name), true});
    }

    std::vector<MidiPortInfo> ports;
};

TEST_F(MidiWizard, PollingAnUnchangedListPaintsNothing) {
    int polls = 0;
    setList({"Alpha", "Beta"});
    AppHooks hooks = capturingHooks();
    hooks.listDevices = [this, &polls] {
        ++polls;
        return ports;
    };
    startWizard(std::move(hooks));
    // The first tick lets the wizard take in the list before damage is measured.
    tick();
    // Start disabled (no consent yet), then enabled: neither state is repainted by a poll.
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "Start enabled" : "Start disabled");
        if (consent) {
            // Clearing damage right before the consent click checks only the repaint that the
            // click causes.
            harness->clearDamage();
            clickOn(*app().consentCheck);
            EXPECT_TRUE(harness->damaged(*app().startButton)) << "a changed state repaints the button";
        }
        ASSERT_EQ(app().startButton->enabled, consent);
        harness->clearDamage();
        const int before = polls;
        // 2100 ms of ticks is enough for at least one poll, as the ASSERT_GT below checks.
        tickFor(2100.0);
        ASSERT_GT(polls, before) << "the list was polled";
        // The poll returns the same list, and no region may be marked for repaint.
        EXPECT_TRUE(harness->root->dirtyRects.empty());
    }
}

TEST_F(MidiWizard, VanishedInputIsClosedAndTheFirstOpenedAgainAtTheNextPoll) {
    startWithList({"Alpha", "Beta"});
    app().selectDevice("Beta");
    ASSERT_EQ(driver->calls().back(), "start 1");

    // Beta, the open input, disappears from the list. Its selection is cleared, the driver closes
    // it and Start turns off.
    setList({"Alpha"});
    tickFor(2100.0);
    EXPECT_EQ(app().deviceList->selected, "");
    EXPECT_FALSE(driver->isOpen()) << "Alpha was opened by itself before, so it waits a poll";
    EXPECT_FALSE(app().startButton->enabled);

    driver->clearCalls();
    tickFor(2100.0);
    // The second poll opens input 0 and then starts it, in that order.
    EXPECT_EQ(driver->calls(), (std::vector<std::string>{"open 0", "start 0"}));
    EXPECT_EQ(app().deviceList->selected, "Alpha");
}

TEST_F(MidiWizard, UnpluggingTheOpenedInputOpensTheNextOne) {
    startWithList({"Alpha", "Beta"});
    // Alpha, opened at start, disappears, and Beta is opened during the same poll.
    setList({"Beta"});
    tickFor(2100.0);
    EXPECT_EQ(app().deviceList->selected, "Beta");
    EXPECT_EQ(driver->calls().back(), "start 1");
    // An empty list leaves no input open.
    setList({});
    tickFor(2100.0);
    EXPECT_FALSE(driver->isOpen());
    EXPECT_FALSE(app().deviceOpen);
}

TEST_F(MidiWizard, MessagesOnTheDeviceStepOnlyChangeTheLastMessage) {
    startWizard();
    harness->clearDamage();
    play({ccMessage(1, 7, 64)});
    EXPECT_EQ(app().lastMessage, "CC 7  channel 1  =  64");
    EXPECT_TRUE(harness->root->dirtyRects.empty()) << "the text is not shown on this step";

    // Waiting in the queue when Start is pressed: discarded, but the last text stays.
    driver->post({ccMessage(1, 9, 1)});
    driver->waitUntilDelivered();
    startCapture("Alpha");
    tick();
    EXPECT_EQ(app().donation.totalControls(), 0);
    EXPECT_EQ(app().hintLine->source(), "Last message: CC 7  channel 1  =  64");
}

TEST_F(MidiWizard, AMessageIsOnScreenOneTickAfterItArrives) {
    startWizard();
    startCapture("Alpha");
    tick();
    harness->clearDamage();
    driver->post({ccMessage(1, 74, 30)});
    driver->waitUntilDelivered();
    // Delivery runs on the driver's own thread; the UI applies the message only on its next tick.
    EXPECT_NE(driver->driverThreadId(), std::this_thread::get_id());
    EXPECT_TRUE(app().chips->entries.empty()) << "nothing is applied before the tick";
    tick();
    ASSERT_EQ(app().chips->entries.size(), 1u);
    EXPECT_EQ(app().chips->entries[0].label, "CC 74");
    // 0 is the index of the new chip, the only entry so far.
    EXPECT_EQ(app().chips->highlight, 0);
    EXPECT_TRUE(harness->damaged(*app().chips));
    EXPECT_TRUE(harness->damaged(*app().foundLine));
}

TEST_F(MidiWizard, KeysAfterStartDoNotReachTheHiddenDeviceStep) {
    startWizard();
    // Focuses the device list, so the check below shows that pressing Start takes the focus away
    // from the hidden step.
    clickOn(*app().deviceList);
    startCapture("Alpha");
    ASSERT_EQ(app().page, 1);
    EXPECT_EQ(harness->root->focused, nullptr) << "the pressed Start button is hidden";
    play({ccMessage(1, 1, 10)});
    driver->clearCalls();

    // None of these keys may change the page, add a control or make the driver open another input.
    for (const int hostKey : {vexo::kHostKeyEnter, vexo::kHostKeySpace, vexo::kHostKeyUp, vexo::kHostKeyDown}) {
        key(hostKey);
    }
    EXPECT_EQ(app().page, 1);
    EXPECT_EQ(app().donation.groups[0].controls.size(), 1u);
    EXPECT_TRUE(driver->calls().empty()) << "no other input was opened";

    clickOn(*app().captureBackButton);
    EXPECT_EQ(harness->root->focused, nullptr);
    EXPECT_EQ(app().donation.groups[0].controls.size(), 1u) << "going back changes nothing";
}

TEST_F(MidiWizard, ClosingTheWizardWhileTheDriverDeliversReachesNoDestroyedQueue) {
    startWizard();
    startCapture("Alpha");
    // From here the driver thread keeps delivering CC 5, which the wait loop below relies on to
    // reach a count of 10.
    driver->stream(ccMessage(1, 5, 99));
    // A reference into the record, so each tick's changes show up in the loop's condition.
    const auto& knobs = app().donation.groups[0].controls;
    // Waits up to 2000 times for 1 ms, with a tick after each wait, until the first control has
    // been counted at least 10 times.
    for (int wait = 0; wait < 2000 && (knobs.empty() || knobs[0].count < 10); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick();
    }
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_GE(knobs[0].count, 10);
    // Destroys the wizard while delivery goes on. Afterwards the driver must be closed, no
    // callback may have arrived while it was closed, and "close 0" must be the last call.
    harness.reset();
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(driver->callbacksWhileClosed(), 0);
    EXPECT_EQ(driver->calls().back(), "close 0");
}

// --- The Capture step's texts and progress ---

class CaptureStep : public MidiWizard {
protected:
    void SetUp() override {
        MidiWizard::SetUp();
        startWizard();
        startCapture("Alpha");
    }
};

TEST_F(CaptureStep, HintTurnsToTheEndStopAdviceAfterThreeIdleSeconds) {
    EXPECT_EQ(app().hintLine->source(), "Nothing received yet. Move a control on the device.");
    // Damage is cleared at 2.9 s, so the repaint checked at 3.1 s comes from the hint's change at
    // about 3 s.
    tickFor(2900.0);
    harness->clearDamage();
    tickFor(200.0);
    EXPECT_EQ(app().hintLine->source(),
              "No reaction? The control is probably at its end stop - turn it the other way.");
    EXPECT_TRUE(harness->damaged(*app().hintLine));

    // CC 1 is a new control, so it counts as activity and the hint shows it.
    play({ccMessage(1, 1, 5)});
    EXPECT_EQ(app().hintLine->source(), "Last message: CC 1  channel 1  =  5");
    play({ccMessage(1, 1, 6)});
    tickFor(3000.0);
    EXPECT_EQ(app().hintLine->source(),
              "No reaction? The control is probably at its end stop - turn it the other way.")
        << "moving a known control does not count as activity";

    // Two Next clicks lead to the pads group that the message below names, where idle time never
    // brings the advice.
    clickOn(*app().nextButton);
    clickOn(*app().nextButton);
    tickFor(4000.0);
    EXPECT_EQ(app().hintLine->source(), "Last message: CC 1  channel 1  =  6") << "pads are never at an end stop";
}

TEST_F(CaptureStep, ProgressCountsUpToTheExpectedNumberOfGroupsNotSkipped) {
    EXPECT_TRUE(app().progress->activeSource());
    play({ccMessage(1, 1, 1), ccMessage(1, 2, 1), ccMessage(1, 3, 1), ccMessage(1, 4, 1)});
    // Four controls out of 34 expected over all groups. Skipping the second group, whose count is
    // 8, leaves 26 expected, so the progress becomes 4/26.
    EXPECT_DOUBLE_EQ(app().progress->valueSource(), 4.0 / 34.0);
    clickOn(*app().nextButton);
    clickOn(*app().skipButton);
    EXPECT_DOUBLE_EQ(app().progress->valueSource(), 4.0 / 26.0);
    // Going back leaves the capture step, so the progress is inactive and reset to 0.
    clickOn(*app().captureBackButton);
    EXPECT_FALSE(app().progress->activeSource());
    EXPECT_DOUBLE_EQ(app().progress->valueSource(), 0.0);
}

TEST_F(CaptureStep, ChipsBeyondTheGridAreCounted) {
    std::vector<DWORD_PTR> knobs;
    // CC numbers 0 to 29. All 30 chips are kept, and "+3" counts the ones beyond the grid, which
    // therefore shows 27.
    for (int n = 0; n < 30; ++n) knobs.push_back(ccMessage(1, n, 64));
    play(knobs);
    EXPECT_EQ(app().chips->entries.size(), 30u);
    EXPECT_EQ(app().chips->overflow, "+3");
}

TEST_F(CaptureStep, StepperHoldsTheCountWithinTheGroupLimit) {
    // Typed values are held to the range 0 to 64: 70 becomes 64, -3 becomes 0, and 12 stays 12.
    // The stepper shows the group's stored value.
    for (const auto& [typed, held] : std::vector<std::pair<int, int>>{{70, 64}, {-3, 0}, {12, 12}}) {
        SCOPED_TRACE(typed);
        app().stepper->onChange(typed);
        EXPECT_EQ(app().donation.groups[0].expected, held);
        EXPECT_EQ(app().stepper->value, held);
    }
    clickOn(*app().nextButton);
    EXPECT_EQ(app().stepper->value, 8) << "each group shows its own count";
}

// --- The one-line description of a message ---

TEST(MessageText, DescribesEachKind) {
    // The expected texts are English. The language choice is reset at the end; the EXPECTs do not
    // stop the test, so the reset runs even after a failure.
    vexo::setLanguage("en", false);
    struct Case {
        vexospende::MidiMessage message;
        const char* text;
    };
    // Pitch bend and pressure carry no number, and a program change shows no value.
    const Case cases[] = {
        {{vexospende::Cc, 1, 7, 64}, "CC 7  channel 1  =  64"},
        {{vexospende::Note, 10, 36, 127}, "Note 36  channel 10  =  127"},
        {{vexospende::Bend, 2, 0, 8192}, "Pitch bend  channel 2  =  8192"},
        {{vexospende::Pressure, 16, 0, 3}, "Pressure  channel 16  =  3"},
        {{vexospende::Program, 10, 5, 0}, "Program 5  channel 10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vexospende::ui::messageText(c.message), c.text);
    }
    vexo::resetLanguageChoiceForTesting();
}

}  // namespace
