// The three steps painted at 900 x 660 in every interface language: every text stays inside
// the widget that draws it. The English and Greek (the longest texts) pictures are written as
// wizard_<step>_<language>.png into the test output folder for looking at.
#include "tests/app/wizard_harness.h"

#include "app/ui/tr.h"
#include "prefs/language.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vexospende::testing;
using vexospende::ui::AppHooks;

std::vector<std::string> allLanguages() {
    std::vector<std::string> codes;
    for (int index = 0; index < vexo::kLanguageCount; ++index) codes.push_back(vexo::languageCode(index));
    return codes;
}

class WizardPicture : public WizardTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        // A short folder, as a user's Documents folder is: the test's own is far longer
        // than any status line, and a path is never split.
        std::filesystem::create_directories(std::filesystem::path(outDirWide + L"\\Documents"));
        std::filesystem::current_path(std::filesystem::path(outDirWide));
        vexo::setLanguage(GetParam(), false);
        AppHooks hooks = capturingHooks();
        hooks.useMidi = false;
        hooks.listDevices = [] {
            return std::vector<vexospende::MidiPortInfo>{{"Pad Station 49: Port 1", true}, {"Loop Box", false}};
        };
        hooks.saveDir = "Documents";
        startWizard(std::move(hooks));
    }

    void TearDown() override { std::filesystem::current_path(previousFolder); }

    std::filesystem::path previousFolder = std::filesystem::current_path();

    void feed(std::initializer_list<std::vector<std::uint8_t>> messages) {
        for (const auto& bytes : messages) {
            app().queue.append(bytes.data(), static_cast<int>(bytes.size()));
        }
        tick();
    }

    // Paints each shown widget alone and checks that the texts it draws stay inside it.
    void expectTextsInside() {
        vexo::testing::CanvasSurface surface(900, 660, 1.0f);
        TextRecorder recorder;
        for (const auto& child : app().children) {
            if (!child->visible) continue;
            recorder.texts.clear();
            harness->root->paintTree(*child, surface.canvas);
            const vexo::Rect box = child->globalRect();
            // The pane scrolls its text and clips it to itself.
            const bool clipsLines = child.get() == app().preview;
            for (const vexo::TextDrawInfo& text : recorder.texts) {
                constexpr float kSlack = 1.0f;
                const vexo::Rect& b = text.bounds;
                const bool across = b.x < box.x - kSlack || b.x + b.w > box.x + box.w + kSlack;
                const bool below = !clipsLines && (b.y < box.y - kSlack || b.y + b.h > box.y + box.h + kSlack);
                if (across || below) {
                    ADD_FAILURE() << "\"" << text.text << "\" drawn at " << b.x << "," << b.y << " " << b.w << "x"
                                  << b.h << " outside its widget at " << box.x << "," << box.y << " " << box.w << "x"
                                  << box.h;
                }
            }
        }
    }

    vexo::gfx::Image picture(const std::string& step) {
        vexo::gfx::Image image = harness->paint(1.0f);
        if (GetParam() == "en" || GetParam() == "el") {
            const std::string name = "wizard_" + step + "_" + GetParam() + ".png";
            EXPECT_TRUE(vexo::testing::writePng(image, vexo::testing::outputPath(name)));
        }
        return image;
    }
};

constexpr std::uint32_t kBackground = 0xff1b1e24;

TEST_P(WizardPicture, DeviceStep) {
    typeInto(*app().firmwareInput, "1.2.0");
    clickOn(*app().consentCheck);
    expectTextsInside();
    const vexo::gfx::Image image = picture("device");
    EXPECT_TRUE(vexo::testing::colourNear(vexo::testing::pixelAt(image, 440, 300), kBackground));
    // "Start" is enabled: its raised face, not the outline of a disabled button.
    EXPECT_TRUE(vexo::testing::colourNear(vexo::testing::pixelAt(image, 700, 584), 0xff2c3a33));

    app().selectDevice("An input that is gone");
    expectTextsInside();
}

TEST_P(WizardPicture, CaptureStep) {
    clickOn(*app().consentCheck);
    clickOn(*app().startButton);
    ASSERT_EQ(app().page, 1);
    feed({{0xB0, 20, 1}, {0xB0, 20, 127}, {0xB0, 20, 1}});
    for (std::uint8_t n = 1; n <= 9; ++n) feed({{0xB0, n, 64}});
    expectTextsInside();
    const vexo::gfx::Image image = picture("capture");
    EXPECT_TRUE(vexo::testing::colourNear(vexo::testing::pixelAt(image, 8, 300), kBackground));

    // The other texts of the step: the end-stop hint and the last group's "Finish".
    clickOn(*app().againButton);
    tickFor(3100.0);
    ASSERT_EQ(app().hintLine->source(), vexospende::ui::tr("No reaction? The control is probably at its end stop - turn it the other way."));
    expectTextsInside();
    for (int group = 0; group < 4; ++group) clickOn(*app().nextButton);
    expectTextsInside();
}

TEST_P(WizardPicture, SendStep) {
    clickOn(*app().consentCheck);
    clickOn(*app().startButton);
    feed({{0xB0, 1, 10}, {0xB0, 2, 10}, {0x99, 36, 100}});
    finishCapture();
    ASSERT_EQ(app().page, 2);
    clickOn(*app().saveButton);
    expectTextsInside();
    const vexo::gfx::Image image = picture("send");
    EXPECT_TRUE(vexo::testing::colourNear(vexo::testing::pixelAt(image, 8, 500), kBackground));

    // Every other status the line can hold.
    clickOn(*app().mailButton);
    expectTextsInside();
    mailOpens = false;
    clickOn(*app().mailButton);
    expectTextsInside();
    harness->root->setClipboardText = nullptr;
    clickOn(*app().copyButton);
    expectTextsInside();
    app().hooks.saveDir = "missing";
    clickOn(*app().saveButton);
    expectTextsInside();
    app().sendStatus = vexospende::ui::trWith(
        "The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
        "C:\\Users\\Musician\\Documents/vexo-controller-spende-Pad_Station_49-2024-03-09.json");
    expectTextsInside();
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardPicture, ::testing::ValuesIn(allLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
