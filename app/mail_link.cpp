// Building the donation mail link.
#include "app/mail_link.h"

#include "app/text_fields.h"

namespace vexospende {

// Each byte is encoded on its own, so a two-byte UTF-8 letter becomes two %XX triplets; three
// output bytes per input byte is the most this can take, hence the reserve.
std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // High nibble first: a newline, byte 0x0A, becomes "%0A".
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string buildMailtoUrl(std::string_view address, std::string_view device, std::string_view body) {
  constexpr std::size_t kSubjectDeviceLimit = 60;
  const std::string subject = "Controller mapping donation: " + clean(device, kSubjectDeviceLimit);
  std::string link = "mailto:";
  // The address is appended unencoded, so it has to be plain ASCII.
  link += address;
  link += "?subject=" + urlEncode(subject);
  link += "&body=" + urlEncode(body);
  return link;
}

std::string shortMailBody(std::string_view jsonFileName, std::string_view device) {
  std::string body =
      "Hello,\n\nthe controller data is too long for this mail text. Please attach the saved file: ";
  body += jsonFileName;
  constexpr std::size_t kDeviceLimit = 80;
  body += "\n\nDevice: " + clean(device, kDeviceLimit) + "\n";
  return body;
}

// A link exactly `limit` long already counts as too long, so with kMailLinkLimit only links of
// 1799 characters or fewer pass.
bool mailLinkTooLong(std::string_view link, std::size_t limit) { return link.size() >= limit; }

MailDraft composeMail(std::string_view address, std::string_view device, std::string_view report,
                      std::string_view jsonFileName, std::size_t limit) {
  MailDraft draft{buildMailtoUrl(address, device, report), false};
  // The short mail's link is not measured again, so it is returned even if it also reaches
  // `limit`.
  if (mailLinkTooLong(draft.link, limit)) {
    draft.link = buildMailtoUrl(address, device, shortMailBody(jsonFileName, device));
    draft.shortMail = true;
  }
  return draft;
}

}  // namespace vexospende
