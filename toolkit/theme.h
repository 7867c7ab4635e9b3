// Colours, metrics and faces every widget paints with; filled by the application at start-up.
#pragma once

#include <cstdint>

namespace vexo {

class Font;

// Colours are 0xAARRGGBB, not premultiplied.
class Theme {
 public:
  virtual ~Theme() = default;

  uint32_t background = 0xff000000;
  uint32_t surface = 0xff000000;
  uint32_t line = 0xff000000;
  uint32_t accent = 0xff000000;
  uint32_t text = 0xffffffff;
  uint32_t mutedText = 0xffffffff;
  uint32_t focusRing = 0xffffffff;
  uint32_t auxColour = 0;
  float radius = 0.0f;
  float auxMetric = 0.0f;
  float focusWidth = 0.0f;
  float focusGap = 0.0f;
  // The theme does not own its faces: they live for the whole process. The regular face
  // must be set before anything paints text; a null bold face means the regular one.
  Font* regular = nullptr;
  Font* bold = nullptr;
};

}  // namespace vexo
