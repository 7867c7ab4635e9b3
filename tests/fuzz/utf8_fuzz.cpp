// Text from the system on its way to the view: cleaning leaves valid UTF-8 and keeps valid
// text, the cut never splits a character, and the forgiving decoder reads anything.
#include "fuzz_check.h"
#include "host/utf8_sanitize.h"
#include "toolkit/utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t limit = in.ConsumeIntegralInRange<size_t>(0, 64);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string sane = vexo::sanitizeUtf8(text);
  FUZZ_CHECK(fuzz::isValidUtf8(sane));
  FUZZ_CHECK(sane.size() <= text.size());
  FUZZ_CHECK(vexo::sanitizeUtf8(sane) == sane);
  if (fuzz::isValidUtf8(text)) FUZZ_CHECK(sane == text);

  std::string cut = sane;
  vexo::cutAtCharacter(cut, limit);
  FUZZ_CHECK(cut.size() <= limit);
  FUZZ_CHECK(sane.compare(0, cut.size(), cut) == 0);
  FUZZ_CHECK(fuzz::isValidUtf8(cut));

  const std::vector<uint32_t> points = vexo::decodeUtf8(text);
  FUZZ_CHECK(points.size() <= text.size());
  return 0;
}
