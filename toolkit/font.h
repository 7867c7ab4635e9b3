// Text in a TrueType face: measuring UTF-8 text and drawing it from cached 8-bit glyph masks
// at whole device pixels. Sizes are the pixel height from descender to ascender at scale 1
// (not the em size); positions are baselines.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/utf8.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo {

class Canvas;

class Font {
 public:
  struct Impl;

  // Uses the caller's bytes, which must outlive the font.
  Font(const uint8_t* bytes, size_t size);
  // Reads the whole file; a missing, empty or short file leaves the font not loaded.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  void load(const uint8_t* bytes, size_t size, bool copy);

  // Width of the widest line in root units; 0 when not loaded.
  float measure(const std::string& text, float size, float canvasScale) const;
  // Draws with the first baseline at (x, y) relative to the canvas origin; returns the
  // widest line's width in root units.
  float draw(Canvas& canvas, const std::string& text, float x, float y, float size, uint32_t colour);
  float drawCentered(Canvas& canvas, const std::string& text, float x, float y, float size,
                     uint32_t colour);
  float drawRight(Canvas& canvas, const std::string& text, float x, float y, float size,
                  uint32_t colour);

  std::vector<uint8_t> bytes;
  const uint8_t* data = nullptr;
  bool loaded = false;
  std::unique_ptr<Impl> impl;
};

// The width of a text that grows one code point at a time, summed exactly as `measure` sums
// it: after each `add`, `width()` equals `measure` of the code points added so far. A caret
// search takes the widths of every prefix from it in one pass.
class TextWidth {
 public:
  TextWidth(const Font& font, float size, float canvasScale);

  void add(uint32_t codePoint);
  float width() const;
  // The width after adding `codePoint`, leaving this one as it is.
  float widthWith(uint32_t codePoint) const;

 private:
  const Font* font = nullptr;
  bool usable = false;
  int32_t pixelSize = 0;
  float unitScale = 0.0f;
  float canvasScale = 1.0f;
  float widest = 0.0f;
  float line = 0.0f;
  bool hasPrevious = false;
  uint32_t previousGlyph = 0;
};

// What a text draw hook learns about each drawn text.
struct TextDrawInfo {
  std::string text;
  uint32_t colour = 0;
  float opacity = 1.0f;  // product of the opacities of all active canvas layers
  float size = 0.0f;     // root units, text scale applied
  bool flag = false;
  Rect bounds;           // drawn glyph rectangles, device pixels of the current target
  float layerOffsetX = 0.0f;
  float layerOffsetY = 0.0f;
};

inline float textScale = 1.0f;
inline std::function<void(const TextDrawInfo&)> textDrawHook;
inline bool textDrawFlag = false;

// The embedded regular and bold faces, made on first use.
Font& regularFont();
Font& boldFont();

// Hinting of small sizes: on unless VEXO_FONT_HINT is set to a value whose number is 0.
bool fontHinting();
void setFontHinting(bool on);

}  // namespace vexo
