// The mailto: link that hands the readable report to the user's mail program, and the
// short mail that replaces it when the report is too long for a link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexospende {

// Mail programs and the shell cut or refuse longer links.
inline constexpr std::size_t kMailLinkLimit = 1800;

// Percent-encodes every byte except the unreserved characters of RFC 3986.
std::string urlEncode(std::string_view text);

// "mailto:" link to `address` with the donation subject for `device` and `body`.
std::string buildMailtoUrl(std::string_view address, std::string_view device, std::string_view body);

// The body that asks for the saved report file instead of carrying the report.
std::string shortMailBody(std::string_view jsonFileName, std::string_view device);

// `limit` is the first length that is too long: kMailLinkLimit, or the shell's own.
bool mailLinkTooLong(std::string_view link, std::size_t limit);

struct MailDraft {
  std::string link;
  bool shortMail = false;  // the report must be saved for the user to attach it
};

// The link with the readable report as its body, or with the short mail when that link
// would be too long for `limit`.
MailDraft composeMail(std::string_view address, std::string_view device, std::string_view report,
                      std::string_view jsonFileName, std::size_t limit);

}  // namespace vexospende
