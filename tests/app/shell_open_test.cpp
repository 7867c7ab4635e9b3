// Which addresses reach the shell, and in which form; nothing is really opened.
#include "app/shell_open.h"

#include "app/addresses.h"
#include "app/mail_link.h"
#include "app/report.h"
#include "app/shell_driver.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using vexospende::shellOpen;

// Stands in for ShellExecuteW and records what it was given.
class FakeShell {
public:
    // Saves the current shell driver, then routes it to execute. The destructor restores the saved
    // driver, so only one FakeShell should live at a time. The given result becomes the return
    // value of every call.
    explicit FakeShell(std::intptr_t result = 42) : previous(vexospende::shellDriver()) {
        current = this;
        this->result = result;
        vexospende::shellDriver() = {&execute};
    }
    ~FakeShell() {
        vexospende::shellDriver() = previous;
        current = nullptr;
    }

    int calls = 0;
    std::optional<std::wstring> file;

private:
    // Checks the fixed arguments shellOpen must pass: no owner, the "open" verb, no parameters, no
    // directory and a normal window. Only the file is recorded.
    static HINSTANCE WINAPI execute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                    INT show) {
        FakeShell& self = *current;
        ++self.calls;
        EXPECT_EQ(owner, nullptr);
        EXPECT_STREQ(verb, L"open");
        EXPECT_EQ(parameters, nullptr);
        EXPECT_EQ(directory, nullptr);
        EXPECT_EQ(show, SW_SHOWNORMAL);
        self.file = file;
        return reinterpret_cast<HINSTANCE>(self.result);
    }

    // A plain function pointer cannot carry the instance, so execute reaches it through this
    // static.
    static inline FakeShell* current = nullptr;
    vexospende::ShellDriver previous;
    std::intptr_t result = 0;
};

struct AddressCase {
    const char* title;
    std::string url;
    std::optional<std::wstring> handedOver; // none: refused without calling the shell
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.title;
}

const AddressCase kAddressCases[] = {
    {"MailtoAlone", "mailto:", L"mailto:"},
    {"HttpsAlone", "https://", L"https://"},
    {"MailLink", "mailto:a@b.com?subject=Controller%20mapping%3A%20X&body=%C3%A9%0A",
     L"mailto:a@b.com?subject=Controller%20mapping%3A%20X&body=%C3%A9%0A"},
    {"WebPageWithUtf8", "https://vexo-audio.com/\xc3\xa9\xe2\x99\xab", L"https://vexo-audio.com/\u00e9\u266b"},
    {"Empty", "", std::nullopt},
    {"MailtoShort", "mailto", std::nullopt},
    {"HttpsShort", "https:/", std::nullopt},
    {"PlainHttp", "http://vexo-audio.com", std::nullopt},
    {"File", "file:///C:/Windows/System32/calc.exe", std::nullopt},
    {"Program", "C:\\Windows\\System32\\calc.exe", std::nullopt},
    {"UpperCaseScheme", "HTTPS://vexo-audio.com", std::nullopt},
    {"LeadingBlank", " https://vexo-audio.com", std::nullopt},
    {"InvalidUtf8", "https://vexo-audio.com/\xff", std::nullopt},
    {"EmbeddedZero", std::string("https://vexo-audio.com\0.exe", 27), std::nullopt},
};

class ShellOpen : public ::testing::TestWithParam<AddressCase> {};

// A refused address never reaches the shell, and an accepted one reaches it exactly once in the
// expected wide form.
TEST_P(ShellOpen, PassesOnlyMailAndSecureWebAddresses) {
    FakeShell shell;
    const AddressCase& c = GetParam();
    EXPECT_EQ(shellOpen(c.url), c.handedOver.has_value());
    EXPECT_EQ(shell.calls, c.handedOver ? 1 : 0);
    EXPECT_EQ(shell.file, c.handedOver);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellOpen, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.title); });

// ShellExecuteW returns a value of 32 or less on failure, so 32 is refused and 33 is accepted. The
// call is still made in every case.
TEST(ShellOpenResult, ValuesOf32AndBelowAreFailures) {
    const struct {
        std::intptr_t returned;
        bool accepted;
    } cases[] = {{0, false}, {2, false}, {31, false}, {32, false}, {33, true}, {0x400000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returned);
        FakeShell shell(c.returned);
        EXPECT_EQ(shellOpen("https://vexo-audio.com"), c.accepted);
        EXPECT_EQ(shell.calls, 1);
    }
}

// Both of the program's own addresses pass the same guard as any other address.
TEST(FixedAddresses, PassTheShellGuard) {
    FakeShell shell;
    EXPECT_TRUE(shellOpen(vexospende::kMakerWebPage));
    EXPECT_TRUE(shellOpen(std::string("mailto:") + vexospende::kDonationAddress));
    EXPECT_EQ(shell.calls, 2);
}

// Checks that every character of the donation address is an ASCII letter or digit or one of
// "-._~@".
TEST(FixedAddresses, DonationAddressNeedsNoEncoding) {
    // It goes into the mailto: link as it is.
    for (const char* c = vexospende::kDonationAddress; *c != '\0'; ++c) {
        const bool unreserved = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                                std::string_view("-._~@").find(*c) != std::string_view::npos;
        EXPECT_TRUE(unreserved) << *c;
    }
}

TEST(FixedAddresses, ShownDomainIsTheWebPages) {
    EXPECT_EQ(std::string("https://") + vexospende::kMakerWebDomain, vexospende::kMakerWebPage);
}

// --- The longest link the shell is given ---

class LinkLimit : public ::testing::Test {
protected:
    // Restores the driver saved at construction, so a hook set by pretend does not reach later
    // tests.
    ~LinkLimit() override { vexospende::shellDriver() = previous; }
    // Replaces only the underWine hook and leaves the rest of the driver untouched.
    void pretend(bool (*underWine)()) { vexospende::shellDriver().underWine = underWine; }
    vexospende::ShellDriver previous = vexospende::shellDriver();
};

// A null hook and a hook that answers false both keep the mail limit.
TEST_F(LinkLimit, WindowsKeepsTheMailLimit) {
    pretend(nullptr);
    EXPECT_EQ(vexospende::shellLinkLimit(), vexospende::kMailLinkLimit);
    pretend([] { return false; });
    EXPECT_EQ(vexospende::shellLinkLimit(), vexospende::kMailLinkLimit);
}

// The limit may be at most 1024 - 253 + 1 = 772, and it must be strictly below the mail limit.
TEST_F(LinkLimit, UnderWineEveryLinkFitsTheLongestHandlerCommand) {
    pretend([] { return true; });
    // Wine's shell puts the link into a command line of at most 1024 characters, beside a
    // handler command of up to 253 characters besides its "%1".
    EXPECT_LE(vexospende::shellLinkLimit(), 1024u - 253u + 1u);
    EXPECT_LT(vexospende::shellLinkLimit(), vexospende::kMailLinkLimit);
}

// Three worst cases for length: 100 bytes that all need encoding, which give the slug "device"; 40
// letters followed by such bytes, which give the longest 40-letter slug; and 40 three-byte
// sequences, which also give "device". Each link must stay below the limit under Wine.
TEST_F(LinkLimit, UnderWineTheShortMailAlwaysFits) {
    pretend([] { return true; });
    // The device is cut to 60 bytes in the subject and 80 in the body; bytes that need
    // encoding triple, and letters make the longest file name.
    const std::string euro = "\xE2\x82\xAC";
    std::string euros;
    for (int i = 0; i < 40; ++i) euros += euro;
    for (const std::string& device : {std::string(100, '&'), std::string(40, 'K') + std::string(60, '&'), euros}) {
        SCOPED_TRACE(device);
        const std::string file = "vexo-controller-spende-" + vexospende::deviceSlug(device) + "-2024-03-09.json";
        const std::string link =
            vexospende::buildMailtoUrl(vexospende::kDonationAddress, device, vexospende::shortMailBody(file, device));
        EXPECT_LT(link.size(), vexospende::shellLinkLimit());
    }
}

} // namespace
