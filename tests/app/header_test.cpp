// The title bar: what it paints, and that only the logo and the link open the web page.
#include "app/widgets/header.h"

#include "app/addresses.h"
#include "app/shell_driver.h"
#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vexospende::ui::Header;

// Records what reaches the shell instead of opening it.
class ShellRecorder {
public:
    ShellRecorder() : previous(vexospende::shellDriver()) {
        opened().clear();
        vexospende::shellDriver() = {&execute};
    }
    ~ShellRecorder() { vexospende::shellDriver() = previous; }
    static std::vector<std::wstring>& opened() {
        static std::vector<std::wstring> list;
        return list;
    }

private:
    static HINSTANCE WINAPI execute(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
        opened().push_back(file);
        return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
    }
    vexospende::ShellDriver previous;
};

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override { header = harness.place(std::make_unique<Header>(), {0.0f, 0.0f, 900.0f, 56.0f}); }

    vexospende::testing::WidgetHarness harness;
    Header* header = nullptr;
    ShellRecorder shell;
};

TEST_F(HeaderTest, LogoAndLinkOpenTheWebPageAndTheTitleDoesNot) {
    EXPECT_FALSE(header->onPointer({vexo::kPointerPress, 850.0f, 28.0f})); // not painted yet
    harness.paint();
    const float linkWidth = vexo::regularFont().measure(vexospende::kMakerWebDomain, 14.0f, 1.0f);
    EXPECT_NEAR(header->linkRect.x, 900.0f - 16.0f - 42.241f - 10.0f - linkWidth, 0.01f);
    EXPECT_NEAR(header->linkRect.w, 42.241f + 10.0f + linkWidth, 0.01f);

    harness.click(860.0f, 28.0f);                       // the logo
    harness.click(header->linkRect.x + 1.0f, 30.0f);    // the link text
    harness.click(200.0f, 28.0f);                       // the title
    harness.click(header->linkRect.x - 1.0f, 30.0f);    // just left of the link
    harness.click(header->linkRect.x + 1.0f, 10.0f, 1); // any button
    const std::wstring page(vexospende::kMakerWebPage, vexospende::kMakerWebPage + sizeof vexospende::kMakerWebPage - 1);
    EXPECT_EQ(ShellRecorder::opened(), (std::vector<std::wstring>{page, page, page}));
    EXPECT_FALSE(header->onPointer({vexo::kPointerRelease, 860.0f, 28.0f}));
    EXPECT_FALSE(header->onPointer({vexo::kPointerPress, header->linkRect.x + header->linkRect.w, 28.0f}));
}

TEST_F(HeaderTest, PaintsEmblemTitleLogoAndLink) {
    vexospende::testing::TextRecorder recorder;
    const vexo::gfx::Image frame = harness.paint();
    EXPECT_EQ(vexo::testing::pixelAt(frame, 450, 55), 0xff3a3f4bu); // the rule
    EXPECT_EQ(vexo::testing::pixelAt(frame, 40, 30), 0xff7dffa8u);  // the emblem's cap
    EXPECT_EQ(vexo::testing::pixelAt(frame, 38, 9), 0xff9aa1a6u);   // its bezel
    // The title one letter at a time, spaced 4 units apart.
    ASSERT_NE(recorder.find("V"), nullptr);
    ASSERT_NE(recorder.find("N"), nullptr);
    EXPECT_NEAR(recorder.texts.front().bounds.x, 72.0f, 2.0f);
    const vexo::TextDrawInfo* link = recorder.find(vexospende::kMakerWebDomain);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->colour, 0xffb9b6adu);
    // The logo's fork at the top centre is empty, its left arm is filled.
    const float logoLeft = 900.0f - 16.0f - 42.241f;
    EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(logoLeft + 2.0f), 13), 0xffe8e6dfu);
    EXPECT_EQ(harness.root->content->children.front()->access().name, "Vexo Controller Donation");
}

} // namespace
