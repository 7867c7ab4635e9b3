// The donation mail link, its encoding and the short mail for long reports.
#include "app/mail_link.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vexospende {
namespace {

// Its length is part of the base length that bodyForLinkLength measures, so the boundary tests
// stay exact whatever address is used.
constexpr const char* kAddress = "donate@example.org";

struct EncodeCase {
  const char* name;
  std::string text;
  std::string encoded;
};

// Lets gtest name a failing case by its name instead of printing the raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

// Only the unreserved characters pass through; every other byte, NUL and bytes from 0x80 up
// included, becomes % and two upper-case hex digits. The NUL case is built with an explicit length
// because a plain literal would end at the NUL.
const EncodeCase kEncodeCases[] = {
    {"Unreserved", "AZaz09-._~", "AZaz09-._~"},
    {"Blank", " ", "%20"},
    {"LineFeed", "\n", "%0A"},
    {"Utf8Bytes", "\xC3\xA9", "%C3%A9"},
    {"Delimiters", "a&b=c?d#e%f+g/h:i", "a%26b%3Dc%3Fd%23e%25f%2Bg%2Fh%3Ai"},
    {"NulAndHighByte", std::string("\0\xFF", 2), "%00%FF"},
};

class UrlEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncode, Bytes) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(urlEncode(c.text), c.encoded);
}

INSTANTIATE_TEST_SUITE_P(Mail, UrlEncode, testing::ValuesIn(kEncodeCases),
                         caseName);

TEST(MailLink, SubjectAndBodyAreEncoded) {
  // The device name loses its surrounding blanks and its tab becomes a blank before encoding,
  // while the body is encoded as given, trailing line feed included.
  EXPECT_EQ(buildMailtoUrl(kAddress, " Keys\tMini ", "a b\n"),
            "mailto:donate@example.org?subject=Controller%20mapping%20donation%3A%20Keys%20Mini"
            "&body=a%20b%0A");
}

TEST(MailLink, DeviceInTheSubjectIsCutAtSixtyBytes) {
  const std::string link = buildMailtoUrl(kAddress, std::string(70, 'k'), "");
  // Only the first 60 bytes of the 70-byte name reach the subject.
  EXPECT_EQ(link, "mailto:donate@example.org?subject=Controller%20mapping%20donation%3A%20" + std::string(60, 'k') +
                      "&body=");
}

TEST(MailLink, DeviceCannotAddHeaders) {
  const std::string link = buildMailtoUrl(kAddress, "x&cc=evil@example.org&bcc=y", "b&to=z");
  // Any '&' in the device or the body is encoded, so the first and the last raw '&' in the link
  // are both the one before body=.
  EXPECT_EQ(link.find('&'), link.find("&body="));
  EXPECT_EQ(link.find("&body="), link.rfind('&'));
}

TEST(ShortMail, Body) {
  // In the short mail the device is trimmed and its line feed becomes a blank.
  EXPECT_EQ(shortMailBody("vexo-controller-spende-Keys-2024-03-09.json", "  Keys\nMini "),
            "Hello,\n\nthe controller data is too long for this mail text. Please attach the saved file: "
            "vexo-controller-spende-Keys-2024-03-09.json\n\nDevice: Keys Mini\n");
}

// A body that makes the full link exactly `length` bytes long.
std::string bodyForLinkLength(std::size_t length) {
  // base is the link with an empty body; each 'r' encodes as one byte, so the returned body makes
  // the link exactly length bytes. length must be at least base.
  const std::size_t base = buildMailtoUrl(kAddress, "Keys", "").size();
  return std::string(length - base, 'r');
}

TEST(ComposeMail, LinkOf1799BytesCarriesTheReport) {
  const std::string report = bodyForLinkLength(1799);
  const MailDraft draft = composeMail(kAddress, "Keys", report, "stem.json", kMailLinkLimit);
  EXPECT_FALSE(draft.shortMail);
  EXPECT_EQ(draft.link.size(), 1799u);
  EXPECT_EQ(draft.link, buildMailtoUrl(kAddress, "Keys", report));
}

TEST(ComposeMail, LinkOf1800BytesBecomesTheShortMail) {
  const std::string report = bodyForLinkLength(1800);
  // With kMailLinkLimit the boundary falls between 1799 and 1800 bytes: the shorter link keeps the
  // report, this one is too long.
  ASSERT_TRUE(mailLinkTooLong(buildMailtoUrl(kAddress, "Keys", report), kMailLinkLimit));
  const MailDraft draft = composeMail(kAddress, "Keys", report, "stem.json", kMailLinkLimit);
  EXPECT_TRUE(draft.shortMail);
  // Only the body is swapped for the short mail; address and subject stay as they were for the
  // full report.
  EXPECT_EQ(draft.link, buildMailtoUrl(kAddress, "Keys", shortMailBody("stem.json", "Keys")));
  EXPECT_NE(draft.link.find("&body=Hello%2C%0A%0Athe%20controller"), std::string::npos);
  EXPECT_NE(draft.link.find("file%3A%20stem.json%0A%0ADevice%3A%20Keys%0A"), std::string::npos);
}

TEST(ComposeMail, ASmallerLimitMovesTheBoundary) {
  EXPECT_FALSE(composeMail(kAddress, "Keys", bodyForLinkLength(767), "stem.json", 768).shortMail);
  // A link whose length reaches the limit already counts as too long, here at 768.
  const MailDraft draft = composeMail(kAddress, "Keys", bodyForLinkLength(768), "stem.json", 768);
  EXPECT_TRUE(draft.shortMail);
  EXPECT_EQ(draft.link, buildMailtoUrl(kAddress, "Keys", shortMailBody("stem.json", "Keys")));
}

TEST(ComposeMail, EncodingCountsTowardsTheLimit) {
  // 600 blanks are 1800 encoded bytes.
  const MailDraft draft = composeMail(kAddress, "Keys", std::string(600, ' '), "stem.json", kMailLinkLimit);
  EXPECT_TRUE(draft.shortMail);
}

}  // namespace
}  // namespace vexospende
