// The wizard driven end to end as a user drives it, with MIDI from the stand-in driver's
// thread; the files, links and texts it produces are compared byte for byte.
#include "tests/app/wizard_harness.h"

#include "app/addresses.h"
#include "app/mail_link.h"
#include "app/shell_open.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vexospende::testing;

// Fixture for full runs through the wizard, with readers for the capture step's chip list and
// found line.
class WizardScenario : public WizardTest {
protected:
    // Every control of a group, by the text its chip shows.
    std::vector<std::string> chipLabels() {
        // Joins each chip's label and detail with " / ", e.g. "CC 20 / channel 1 - endless".
        std::vector<std::string> labels;
        for (const auto& chip : app().chips->entries) {
            labels.push_back(chip.label + " / " + chip.detail);
        }
        return labels;
    }

    // The capture step's count line, such as "Found: 8 of 8".
    std::string found() { return app().foundLine->source(); }
};

// The exact JSON report for the first scenario. Each min and max is the lowest and highest value
// played, and count is the number of messages: knobs got 10, 64 and 100, faders 20 and 90. Bend
// stores the high data byte, 8192 >> 7 = 64 and 16383 >> 7 = 127, with number 0. In total 8 + 8 +
// 16 + 1 + 2 = 35 controls.
const char kScenarioJson[] = R"({
  "format": 1,
  "app": "vexo-controller-spende",
  "version": "1.0.0",
  "date": "2024-03-09",
  "system": "Windows",
  "device": "Pad Station 49 MK2",
  "firmware": "1.2.0",
  "mode": "Preset 3",
  "factoryState": true,
  "consent": true,
  "privacyTextVersion": 1,
  "controls": [
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 1, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 2, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 3, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 4, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 5, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 6, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 7, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Knobs", "kind": "cc", "channel": 1, "number": 8, "min": 10, "max": 100, "count": 3, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 9, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 10, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 11, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 12, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 13, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 14, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 15, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Faders", "kind": "cc", "channel": 1, "number": 16, "min": 20, "max": 90, "count": 2, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 36, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 37, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 38, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 39, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 40, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 41, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 42, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 43, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 44, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 45, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 46, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 47, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 48, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 49, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 50, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Pads", "kind": "note", "channel": 10, "number": 51, "min": 100, "max": 100, "count": 1, "relative": false},
    {"group": "Buttons", "kind": "program", "channel": 1, "number": 5, "min": 0, "max": 0, "count": 1, "relative": false},
    {"group": "Wheels", "kind": "bend", "channel": 1, "number": 0, "min": 64, "max": 127, "count": 2, "relative": false},
    {"group": "Wheels", "kind": "pressure", "channel": 1, "number": 0, "min": 40, "max": 40, "count": 1, "relative": false}
  ]
}
)";

// The same report as text. Each group, channel and kind gets one line listing control numbers, so
// the bend and pressure lines end at the colon.
const char kScenarioText[] = R"(Vexo Controller Donation (format 1)
Device: Pad Station 49 MK2
Firmware: 1.2.0
Factory state: yes
Mode: Preset 3
System: Windows
Program: 1.0.0
Date: 2024-03-09
Consent: yes (privacy text 1)
Knobs ch1 cc: 1 2 3 4 5 6 7 8
Faders ch1 cc: 9 10 11 12 13 14 15 16
Pads ch10 note: 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51
Buttons ch1 program: 5
Wheels ch1 bend:
Wheels ch1 pressure:
)";

TEST_F(WizardScenario, CapturesEveryGroupAndSavesAndMailsTheReport) {
    // Two inputs; the driver's call log shows that the wizard opens and starts the first one by
    // itself.
    plugIn({{L"Pad Station 49"}, {L"Loop Box"}});
    startWizard();

    // The first input is opened by itself and chosen; the list offers the other one.
    EXPECT_EQ(driver->calls(), (std::vector<std::string>{"open 0", "start 0"}));
    EXPECT_EQ(app().deviceList->selected, "Pad Station 49");
    EXPECT_EQ(app().deviceList->hint, "Other device? Choose it here.");
    EXPECT_EQ(app().nameInput->text, "Pad Station 49");
    // The name is already filled from the device, but Start stays off until consent is ticked.
    EXPECT_FALSE(app().startButton->enabled);

    // retype replaces the prefilled name; firmware and mode are typed into empty fields.
    retype(*app().nameInput, "Pad Station 49 MK2");
    typeInto(*app().firmwareInput, "1.2.0");
    typeInto(*app().modeInput, "Preset 3");
    EXPECT_FALSE(app().startButton->enabled) << "consent is missing";
    clickOn(*app().consentCheck);
    ASSERT_TRUE(app().startButton->enabled);
    clickOn(*app().startButton);
    ASSERT_EQ(app().page, 1);
    EXPECT_EQ(app().stepTitle->source(), "Step 1 of 5: Knobs");

    // Three values for each of CC 1 to 8: 24 messages that become 8 controls, each with count 3,
    // min 10 and max 100.
    std::vector<DWORD_PTR> knobs;
    for (int number = 1; number <= 8; ++number) {
        for (const int value : {10, 64, 100}) {
            knobs.push_back(ccMessage(1, number, value));
        }
    }
    play(knobs);
    EXPECT_EQ(found(), "Found: 8 of 8");
    // Highlight is a zero-based index: the eighth chip, CC 8, was touched last, and the hint
    // repeats its last value.
    EXPECT_EQ(app().chips->highlight, 7);
    EXPECT_EQ(app().hintLine->source(), "Last message: CC 8  channel 1  =  100");
    clickOn(*app().nextButton);

    // Two messages each for CC 9 to 16 give count 2, min 20 and max 90.
    std::vector<DWORD_PTR> faders;
    for (int number = 9; number <= 16; ++number) {
        faders.push_back(ccMessage(1, number, 20));
        faders.push_back(ccMessage(1, number, 90));
    }
    play(faders);
    EXPECT_EQ(found(), "Found: 8 of 8");
    clickOn(*app().nextButton);

    // Sixteen pads: the count is raised with the stepper's plus button first.
    EXPECT_EQ(app().stepTitle->source(), "Step 3 of 5: Pads");
    // Each click 10 units in from the stepper's right edge, on its plus button, raises the
    // expected count by one: 8 plus eight clicks makes 16.
    const vexo::Rect stepper = app().stepper->globalRect();
    for (int i = 0; i < 8; ++i) {
        harness->click(stepper.x + stepper.w - 10.0f, stepper.y + stepper.h / 2.0f);
    }
    // Group index 2 is Pads, the third step.
    EXPECT_EQ(app().donation.groups[2].expected, 16);
    std::vector<DWORD_PTR> pads;
    for (int note = 36; note <= 51; ++note) {
        pads.push_back(noteOnMessage(10, note, 100));
    }
    play(pads);
    EXPECT_EQ(found(), "Found: 16 of 16");
    clickOn(*app().nextButton);

    // A program change has one data byte, so it is stored as number 5 with min and max 0.
    play({programMessage(1, 5)});
    EXPECT_EQ(chipLabels(), (std::vector<std::string>{"Program 5 / channel 1"}));
    clickOn(*app().nextButton);

    // On the last of the five steps, Next reads Finish and leads to the Send page.
    EXPECT_EQ(app().nextButton->caption, "Finish");
    // The two bends make one control with count 2, and the pressure message makes a second control
    // on the same channel.
    play({bendMessage(1, 8192), bendMessage(1, 16383), pressureMessage(1, 40)});
    EXPECT_EQ(chipLabels(), (std::vector<std::string>{"Pitch bend / channel 1", "Pressure / channel 1"}));
    clickOn(*app().nextButton);
    ASSERT_EQ(app().page, 2);
    // The Send page previews the text report exactly, and the footer counts all 35 controls.
    EXPECT_EQ(app().preview->text, kScenarioText);
    EXPECT_EQ(app().footer->source(), "35 controls found");

    // Save writes both files into outDir. The stem is the device name with spaces turned into
    // underscores, plus the pinned date.
    clickOn(*app().saveButton);
    const std::string stem = "/vexo-controller-spende-Pad_Station_49_MK2-2024-03-09";
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".json")), kScenarioJson);
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".txt")), kScenarioText);
    EXPECT_EQ(app().savedPath, outDir + stem + ".json");
    EXPECT_EQ(app().sendStatus, "Saved: " + outDir + stem + ".json");
    // The mail status below also gets tone 2, while the failed save in FailuresAreShownNotHidden
    // shows tone 4.
    EXPECT_EQ(app().sendStatusLine->tone, 2);

    // One click calls openUrl once. The body is kScenarioText percent-encoded: spaces become %20,
    // newlines %0A, colons %3A and parentheses %28 and %29. The subject ends with the device name.
    clickOn(*app().mailButton);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0],
        "mailto:controllers@vexo-audio.com?subject=Controller%20mapping%20donation%3A%20Pad%20Station%204"
        "9%20MK2&body=Vexo%20Controller%20Donation%20%28format%201%29%0ADevice%3A%20Pad%20Station%2049%20"
        "MK2%0AFirmware%3A%201.2.0%0AFactory%20state%3A%20yes%0AMode%3A%20Preset%203%0ASystem%3A%20Window"
        "s%0AProgram%3A%201.0.0%0ADate%3A%202024-03-09%0AConsent%3A%20yes%20%28privacy%20text%201%29%0AKn"
        "obs%20ch1%20cc%3A%201%202%203%204%205%206%207%208%0AFaders%20ch1%20cc%3A%209%2010%2011%2012%2013"
        "%2014%2015%2016%0APads%20ch10%20note%3A%2036%2037%2038%2039%2040%2041%2042%2043%2044%2045%2046%2"
        "047%2048%2049%2050%2051%0AButtons%20ch1%20program%3A%205%0AWheels%20ch1%20bend%3A%0AWheels%20ch1"
        "%20pressure%3A%0A");
    // mailOpens is true, so the hook reports success and the status asks the user to read and send
    // the mail.
    EXPECT_EQ(app().sendStatus,
              "Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.");
    EXPECT_EQ(app().sendStatusLine->tone, 2);
}

TEST_F(WizardScenario, EndlessKnobsAgainSkipAndBack) {
    plugIn({{L"Endless Box"}});
    startWizard();
    startCapture("Endless Box");

    // CC 20 jumps 1, 127, 1, and the wizard labels its chip endless; CC 21 moves 10, 50, 90 and
    // stays a plain control.
    const std::vector<DWORD_PTR> knobs = {ccMessage(1, 20, 1),  ccMessage(1, 20, 127), ccMessage(1, 20, 1),
                                          ccMessage(1, 21, 10), ccMessage(1, 21, 50),  ccMessage(1, 21, 90)};
    play(knobs);
    EXPECT_EQ(chipLabels(), (std::vector<std::string>{"CC 20 / channel 1 - endless", "CC 21 / channel 1"}));

    // Again throws away only this group's capture: no chips, 0 of 8 and highlight -1. Replaying
    // the same messages brings back 2 of 8.
    clickOn(*app().againButton);
    EXPECT_TRUE(app().chips->entries.empty());
    EXPECT_EQ(found(), "Found: 0 of 8");
    EXPECT_EQ(app().chips->highlight, -1);
    play(knobs);
    EXPECT_EQ(found(), "Found: 2 of 8");
    clickOn(*app().nextButton);

    // A skipped group keeps what it captured.
    play({ccMessage(1, 30, 64)});
    clickOn(*app().skipButton);
    EXPECT_TRUE(app().donation.groups[1].skipped);
    EXPECT_EQ(app().donation.groups[1].controls.size(), 1u);
    EXPECT_EQ(app().stepTitle->source(), "Step 3 of 5: Pads");
    // Two more skips pass Pads and Buttons, so the bend goes to the last step, whose expected
    // count is 2.
    clickOn(*app().skipButton);
    clickOn(*app().skipButton);
    play({bendMessage(1, 8192)});
    clickOn(*app().nextButton);
    ASSERT_EQ(app().page, 2);

    // Back from Send returns to the last capture step with its control and its Finish caption
    // kept.
    clickOn(*app().sendBackButton);
    ASSERT_EQ(app().page, 1);
    EXPECT_EQ(app().stepTitle->source(), "Step 5 of 5: Wheels and pedals");
    EXPECT_EQ(chipLabels(), (std::vector<std::string>{"Pitch bend / channel 1"}));
    EXPECT_EQ(found(), "Found: 1 of 2");
    EXPECT_EQ(app().nextButton->caption, "Finish");

    clickOn(*app().nextButton);
    // Firmware and mode were never typed, so they read unknown and -. The skipped Faders group
    // still lists CC 30, the empty Pads and Buttons groups get no line, and CC 20 is listed as
    // possibly relative on channel 1.
    EXPECT_EQ(app().preview->text, R"(Vexo Controller Donation (format 1)
Device: Endless Box
Firmware: unknown
Factory state: yes
Mode: -
System: Windows
Program: 1.0.0
Date: 2024-03-09
Consent: yes (privacy text 1)
Knobs ch1 cc: 20 21
Faders ch1 cc: 30
Wheels ch1 bend:
Possibly relative: 20@ch1
)");
    // A click at three quarters of the format choice's width switches the preview to JSON, where
    // CC 20 has min 1, max 127, count 3 and relative true.
    const vexo::Rect choice = app().formatChoice->globalRect();
    harness->click(choice.x + choice.w * 0.75f, choice.y + choice.h / 2.0f);
    EXPECT_NE(app().preview->text.find(R"({"group": "Knobs", "kind": "cc", "channel": 1, "number": 20, "min": 1, )"
                                       R"("max": 127, "count": 3, "relative": true},)"),
              std::string::npos)
        << app().preview->text;
}

class LongRecord : public WizardScenario {
protected:
    // Resets the harness, dropping any earlier wizard, and clears links, so each call builds a
    // fresh wizard on the same plugged-in driver. The firmware is typed before the capture fills
    // in the rest, and the report is mailed exactly once.
    void captureWithFirmware(const std::string& firmware) {
        harness.reset();
        links.clear();
        startWizard();
        typeInto(*app().firmwareInput, firmware);
        captureLongRecord();
        clickOn(*app().mailButton);
        ASSERT_EQ(links.size(), 1u);
    }
};

// The link is 1781 bytes plus the firmware. With 18 characters it is 1799 bytes and goes out
// whole; with 19 it is 1800 and the wizard sends the short mail instead, so the limit lies between
// the two.
TEST_F(LongRecord, LinkOf1799BytesIsMailedWholeOneMoreGivesTheShortMail) {
    plugIn({{L"Long Pad 64"}});
    const std::string stem = "/vexo-controller-spende-Long_Pad_64-2024-03-09";

    captureWithFirmware(std::string(18, 'f'));
    EXPECT_EQ(links[0].size(), 1799u);
    EXPECT_EQ(links[0].rfind("mailto:controllers@vexo-audio.com?subject=Controller%20mapping%20donation%3A%20Long%20Pad%2064"
                             "&body=Vexo%20Controller%20Donation%20%28format%201%29%0ADevice%3A%20Long%20Pad%2064%0A"
                             "Firmware%3A%20ffffffffffffffffff%0A",
                             0),
              0u);
    EXPECT_TRUE(links[0].ends_with("%0AWheels%20ch4%20cc%3A%201%202%203%204%205%206%207%208%209%2010%2011%2012%2013%2014%2015%2016%0A"));
    // A link that fits leaves no file behind.
    EXPECT_FALSE(fileExists(widen(outDir + stem + ".json")));
    EXPECT_EQ(app().sendStatus,
              "Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.");

    // The second run uses a fresh wizard. The short mail names only the saved file and the device,
    // and both files are written and match the donation's own output.
    captureWithFirmware(std::string(19, 'f'));
    EXPECT_EQ(links[0],
              "mailto:controllers@vexo-audio.com?subject=Controller%20mapping%20donation%3A%20Long%20Pad%2064&body="
              "Hello%2C%0A%0Athe%20controller%20data%20is%20too%20long%20for%20this%20mail%20text.%20Please%20attach%20"
              "the%20saved%20file%3A%20vexo-controller-spende-Long_Pad_64-2024-03-09.json%0A%0ADevice%3A%20Long%20Pad%"
              "2064%0A");
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".json")), app().donation.toJson());
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".txt")), app().donation.toText());
    EXPECT_EQ(app().sendStatus, "The text is too long for a mail link. Saved " + outDir + stem +
                                    ".json. Attach that file to the mail that opens.");
    EXPECT_EQ(app().sendStatusLine->tone, 2);
}

TEST_F(LongRecord, UnderWineALinkOf1799BytesGivesTheShortMail) {
    plugIn({{L"Long Pad 64"}});
    const std::string stem = "/vexo-controller-spende-Long_Pad_64-2024-03-09";
    // Under Wine the same link, 1799 bytes as the rebuild confirms, is not sent; the short mail
    // goes out instead and stays below shellLinkLimit.
    pretendWine(true);
    captureWithFirmware(std::string(18, 'f'));
    ASSERT_EQ(vexospende::buildMailtoUrl(vexospende::kDonationAddress, app().donation.device, app().donation.toText()).size(), 1799u);
    EXPECT_NE(links[0].find("&body=Hello%2C%0A%0Athe%20controller"), std::string::npos) << links[0];
    EXPECT_LT(links[0].size(), vexospende::shellLinkLimit());
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".json")), app().donation.toJson());
    EXPECT_EQ(readWholeFile(widen(outDir + stem + ".txt")), app().donation.toText());
    EXPECT_EQ(app().sendStatus, "The text is too long for a mail link. Saved " + outDir + stem +
                                    ".json. Attach that file to the mail that opens.");
}

TEST_F(WizardScenario, ControlsBelongToOneGroupAndAGroupHoldsSixtyFour) {
    plugIn({{L"Grid 64"}});
    startWizard();
    startCapture("Grid 64");

    // CC 7 on channel 1 is captured as a knob with min 100.
    play({ccMessage(1, 7, 100)});
    clickOn(*app().nextButton);
    // On the Faders step the same control is not counted again and the knob's min stays 100,
    // though the hint line still shows the message. CC 7 on channel 2 is a new control.
    play({ccMessage(1, 7, 20)});
    EXPECT_EQ(found(), "Found: 0 of 8") << "cc 7 on channel 1 belongs to the knobs";
    EXPECT_EQ(app().hintLine->source(), "Last message: CC 7  channel 1  =  20");
    EXPECT_EQ(app().donation.groups[0].controls[0].min, 100);
    play({ccMessage(2, 7, 20)});
    EXPECT_EQ(chipLabels(), (std::vector<std::string>{"CC 7 / channel 2"}));
    clickOn(*app().nextButton);

    std::vector<DWORD_PTR> pads;
    // Notes 0 to 63 fill the group to 64 controls although 8 are expected. The chip list shows 27
    // chips and "+37" for the rest (64 - 37), and highlights the last one, index 63.
    for (int note = 0; note < 64; ++note) pads.push_back(noteOnMessage(10, note, 100));
    play(pads);
    EXPECT_EQ(found(), "Found: 64 of 8");
    EXPECT_EQ(app().chips->overflow, "+37");
    EXPECT_EQ(app().chips->highlight, 63);

    // Note 64 would be a 65th control and is dropped. Note 0 is already known, so its count rises
    // to 2 and its min to the new velocity 5, and the hint shows that message.
    play({noteOnMessage(10, 64, 100), noteOnMessage(10, 0, 5)});
    EXPECT_EQ(found(), "Found: 64 of 8") << "the 65th new control is refused";
    const vexospende::CapturedControl& first = app().donation.groups[2].controls[0];
    EXPECT_EQ(first.count, 2) << "a known control still updates";
    EXPECT_EQ(first.min, 5);
    EXPECT_EQ(app().hintLine->source(), "Last message: Note 0  channel 10  =  5");
}

TEST_F(WizardScenario, FailuresAreShownNotHidden) {
    // Set after construction to a folder that does not exist, so saving fails.
    spendeOut.set(outDirWide + L"\\missing");
    plugIn({{L"Pad Station 49"}});
    startWizard();
    startCapture("Pad Station 49");
    // Five Next clicks with nothing captured reach Send.
    for (int group = 0; group < 5; ++group) clickOn(*app().nextButton);
    ASSERT_EQ(app().page, 2);

    clickOn(*app().saveButton);
    EXPECT_EQ(app().sendStatus, "The file could not be saved.");
    EXPECT_EQ(app().sendStatusLine->tone, 4);
    EXPECT_EQ(app().savedPath, "");
    // The failed save does not create the folder, and savedPath stays empty.
    EXPECT_FALSE(fileExists(outDirWide + L"\\missing"));

    // A --device name that no input has, chosen back on the Device step.
    const vexo::Rect steps = app().stepBar->globalRect();
    // The step bar holds three steps, so 1/6 of its width is the middle of the first third: the
    // Device step.
    harness->click(steps.x + steps.w / 6.0f, steps.y + steps.h / 2.0f);
    ASSERT_EQ(app().page, 0);
    // A name that no input has leaves the driver closed, shows the footer error and keeps Start
    // off.
    app().selectDevice("Ghost Port");
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(app().footer->source(), "The device could not be opened. Is another program using it?");
    EXPECT_FALSE(app().startButton->enabled);
    // 205 ticks of 20 ms. With the device list unchanged, the wizard neither reopens an input nor
    // changes the selection.
    tickFor(4100.0);
    EXPECT_FALSE(driver->isOpen()) << "nothing is opened by itself while the list stays the same";
    EXPECT_EQ(app().deviceList->selected, "Ghost Port");
}

}  // namespace
