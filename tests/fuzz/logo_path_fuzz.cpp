// The logo's path reader on any text: it stops where the text stops making sense, keeps
// what it built, and its path can be filled.
#include "app/brand/logo.h"
#include "fuzz_check.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the scale, the rest is the path text (up to a zero byte).
  const float k = static_cast<float>(data[0]) / 16.0f;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const vexo::gfx::Path path = vexospende::parseLogoPath(text.c_str(), k);

  FUZZ_CHECK(path.vertices().size() == path.commands().size());
  vexo::gfx::Image image(32, 32, vexo::gfx::Format::prgb32);
  vexo::gfx::Context context(image);
  context.setFillRule(vexo::gfx::FillRule::evenOdd);
  context.setFillStyle(0xff000000u);
  context.fillPath(path);
  return 0;
}
