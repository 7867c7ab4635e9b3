// Cleaning the typed texts for the reports: the byte limit, no control characters, single
// blanks, whole characters; JSON strings and repaired text are valid UTF-8.
#include "app/text_fields.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexospende;
  FuzzedDataProvider in(data, size);
  const size_t limit = in.ConsumeIntegralInRange<size_t>(0, 300);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string cleaned = clean(text, limit);
  FUZZ_CHECK(cleaned.size() <= limit);
  // A blank never starts the text or follows another; only a cut can leave one at the end.
  const bool cut = clean(text, static_cast<size_t>(-1)).size() > limit;
  for (size_t i = 0; i < cleaned.size(); ++i) {
    const auto c = static_cast<unsigned char>(cleaned[i]);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    if (c == ' ') FUZZ_CHECK(i > 0 && cleaned[i - 1] != ' ' && (i + 1 < cleaned.size() || cut));
  }
  if (cleaned.empty() || cleaned.back() != ' ') FUZZ_CHECK(clean(cleaned, limit) == cleaned);
  // Valid text stays valid: the cut never splits a character.
  if (fuzz::isValidUtf8(text)) FUZZ_CHECK(fuzz::isValidUtf8(cleaned));

  const std::string repaired = repairUtf8(text);
  FUZZ_CHECK(fuzz::isValidUtf8(repaired));
  FUZZ_CHECK(repairUtf8(repaired) == repaired);
  if (fuzz::isValidUtf8(text)) FUZZ_CHECK(repaired == text);

  const std::string quoted = jsonString(text);
  FUZZ_CHECK(fuzz::isValidUtf8(quoted));
  const nlohmann::json parsed = nlohmann::json::parse(quoted, nullptr, false);
  FUZZ_CHECK(parsed.is_string());
  FUZZ_CHECK(parsed.get<std::string>() == repaired);
  return 0;
}
