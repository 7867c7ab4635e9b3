// The mail link: percent-encoding decodes back to the bytes it was given, the link keeps
// its form, and a report too long for a link becomes the short mail.
#include "app/mail_link.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // the encoder writes upper-case digits only
}

// Decodes a percent-encoded text that may hold only unreserved characters and escapes.
bool percentDecode(const std::string& encoded, std::string& out) {
  out.clear();
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(c);
      continue;
    }
    if (c != '%' || i + 2 >= encoded.size() || hexValue(encoded[i + 1]) < 0 || hexValue(encoded[i + 2]) < 0)
      return false;
    out.push_back(static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2])));
    i += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexospende;
  FuzzedDataProvider in(data, size);
  // Windows' limit, or any shell's tighter one such as Wine's.
  const size_t limit = in.ConsumeBool() ? kMailLinkLimit : in.ConsumeIntegralInRange<size_t>(0, 4096);
  const std::string device = in.ConsumeRandomLengthString(200);
  const std::string fileName = in.ConsumeRandomLengthString(100);
  const std::string body = in.ConsumeRemainingBytesAsString();

  std::string decoded;
  FUZZ_CHECK(percentDecode(urlEncode(body), decoded));
  FUZZ_CHECK(decoded == body);

  const std::string address = "donate@example.org";
  const std::string link = buildMailtoUrl(address, device, body);
  const std::string head = "mailto:" + address + "?subject=";
  FUZZ_CHECK(link.compare(0, head.size(), head) == 0);
  const size_t bodyAt = link.find("&body=");
  FUZZ_CHECK(bodyAt != std::string::npos);
  std::string subject;
  FUZZ_CHECK(percentDecode(link.substr(head.size(), bodyAt - head.size()), subject));
  FUZZ_CHECK(subject.find_first_of("\r\n") == std::string::npos);
  FUZZ_CHECK(percentDecode(link.substr(bodyAt + 6), decoded));
  FUZZ_CHECK(decoded == body);

  const MailDraft draft = composeMail(address, device, body, fileName, limit);
  FUZZ_CHECK(draft.shortMail == mailLinkTooLong(link, limit));
  FUZZ_CHECK(draft.link == (draft.shortMail ? buildMailtoUrl(address, device, shortMailBody(fileName, device)) : link));
  return 0;
}
