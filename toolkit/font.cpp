// Loading faces, measuring text, the embedded faces and the hint switch.
#include "toolkit/font.h"

#include "toolkit/canvas.h"
#include "toolkit/embedded_fonts.h"
#include "toolkit/env_switch.h"
#include "toolkit/font_impl.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vexo {

// Rounds size times the text scale and the canvas scale, and returns 0 for non-finite results. The
// clamp keeps sizes below kHintedKey so they cannot collide with the hinted bit in cacheFor. For
// example, 12 at scale 1.5 gives 18.
int32_t pixelSizeFor(float size, float canvasScale) {
  const float exact = size * textScale * canvasScale;
  if (!std::isfinite(exact)) return 0;
  constexpr float kLargest = Font::Impl::kHintedKey - 1;
  return static_cast<int32_t>(std::lroundf(std::clamp(exact, -kLargest, kLargest)));
}

// Works in unscaled font units. The returned advance already includes kerning, and a failed
// kerning or advance lookup adds nothing.
GlyphStep glyphStepUnits(FT_Face face, bool hasPrevious, FT_UInt previousGlyph, FT_UInt glyphIndex) {
  GlyphStep step;
  FT_Vector kerning;
  if (hasPrevious && FT_HAS_KERNING(face) &&
      FT_Get_Kerning(face, previousGlyph, glyphIndex, FT_KERNING_UNSCALED, &kerning) == 0) {
    step.kerning = static_cast<float>(kerning.x);
  }
  step.advance = step.kerning;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0) {
    step.advance += static_cast<float>(advance);
  }
  return step;
}

// Pixel floors for these punctuation advances, applied only at small pixel sizes; every other code
// point gets no floor.
float minimumAdvancePx(uint32_t codePoint) {
  switch (codePoint) {
    case ',':
    case '.':
    case ':':
    case ';':
      return 2.4f;
    case '-':
      return 3.6f;
    default:
      return 0.0f;
  }
}

Font::Font(const uint8_t* bytes, size_t size) : impl(std::make_unique<Impl>()) {
  load(bytes, size, false);
}

Font::Font(const std::string& path) : impl(std::make_unique<Impl>()) {
  // The path is UTF-8; going through char8_t keeps it from being read in the ANSI code page.
  const std::u8string utf8(path.begin(), path.end());
  std::ifstream file(std::filesystem::path(utf8), std::ios::binary | std::ios::ate);
  if (!file) return;
  const std::streamoff size = file.tellg();
  if (size <= 0) return;
  std::vector<uint8_t> contents(static_cast<size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(contents.data()), size);
  // A short read returns early, leaving the font unloaded.
  if (file.gcount() != size) return;
  // Read straight into the font's own copy rather than copying it once more.
  bytes = std::move(contents);
  load(bytes.data(), bytes.size(), false);
}

Font::~Font() = default;

void Font::load(const uint8_t* source, size_t size, bool copy) {
  // The face is opened once and reads the bytes it was opened over for as long as it lives:
  // replacing them afterwards would leave it reading freed memory.
  if (source == nullptr || size == 0 || impl->initialised) return;
  if (copy) {
    bytes.assign(source, source + size);
    source = bytes.data();
  }
  data = source;
  impl->faceSize = size;
  impl->faceData = source;
  if (!impl->initialised) {
    impl->initialised = true;
    FT_Library library = nullptr;
    // If the library or the face fails to open, face stays null and the font is marked not loaded
    // below.
    if (FT_Init_FreeType(&library) == 0) {
      impl->library.reset(library);
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(library, source, static_cast<FT_Long>(size), 0, &face) == 0) {
        impl->face.reset(face);
      }
    }
  }
  FT_Face face = impl->face.get();
  if (face == nullptr || !FT_IS_SFNT(face)) {
    loaded = false;
    return;
  }
  impl->ascender = face->ascender;
  impl->descender = face->descender;
  auto copyTable = [face](FT_ULong tag, std::vector<uint8_t>& out) {
    out.clear();
    FT_ULong length = 0;
    // The first call only asks for the table's length; the second fills the buffer. A missing or
    // failed table leaves the vector empty, and glyphRange then returns false.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return;
    out.resize(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, out.data(), &length) != 0) out.clear();
  };
  copyTable(TTAG_loca, impl->loca);
  copyTable(TTAG_glyf, impl->glyf);
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  impl->longOffsets = head != nullptr && head->Index_To_Loc_Format != 0;
  // A zero descender-to-ascender height would make TextWidth divide by zero, so such a face counts
  // as not loaded.
  loaded = impl->ascender != impl->descender;
}

GlyphCache& Font::Impl::cacheFor(int32_t pixelSize, bool hinted) {
  // Hinted caches set the kHintedKey bit so they never share an entry with the unhinted cache of
  // the same size. A missing cache is built in place.
  const int32_t key = hinted ? (pixelSize | kHintedKey) : pixelSize;
  auto found = caches.find(key);
  if (found == caches.end()) found = caches.try_emplace(key, *this, pixelSize, hinted).first;
  return found->second;
}

// In the short loca format each entry is a 16-bit big-endian half offset, so it is doubled; the
// long format is 32-bit big-endian. Glyph i spans entries i and i+1, so i+2 entries must exist.
// For example, a short entry of 0x0010 means offset 32.
bool Font::Impl::glyphRange(uint32_t glyphIndex, uint32_t& start, uint32_t& end) const {
  const size_t entry = longOffsets ? 4 : 2;
  if ((static_cast<size_t>(glyphIndex) + 2) * entry > loca.size()) return false;
  auto read = [&](size_t index) -> uint32_t {
    const uint8_t* p = loca.data() + index * entry;
    if (longOffsets) return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    return (uint32_t{p[0]} << 8 | p[1]) * 2u;
  };
  start = read(glyphIndex);
  end = read(glyphIndex + 1);
  return true;
}

// A TrueType glyph header holds the contour count, then xMin, yMin, xMax and yMax as big-endian
// int16, so xMin is at +2 and xMax at +6. An empty glyph, where start equals end, gives 0 and 0.
void Font::Impl::glyphXRange(uint32_t glyphIndex, int& xMin, int& xMax) const {
  xMin = 0;
  xMax = 0;
  uint32_t start = 0, end = 0;
  if (!glyphRange(glyphIndex, start, end) || start == end) return;
  if (glyf.size() < static_cast<size_t>(start) + 10) return;
  auto readSigned = [&](size_t at) {
    return static_cast<int>(static_cast<int16_t>(glyf[at] << 8 | glyf[at + 1]));
  };
  xMin = readSigned(start + 2);
  xMax = readSigned(start + 6);
}

float Font::measure(const std::string& text, float size, float canvasScale) const {
  TextWidth width(*this, size, canvasScale);
  // Sums through TextWidth, so measured widths and per-prefix caret widths always agree.
  for (uint32_t c : decodeUtf8(text)) width.add(c);
  return width.width();
}

TextWidth::TextWidth(const Font& font, float size, float canvasScale)
    : font(&font), usable(font.loaded && canvasScale > 0.0f), canvasScale(canvasScale) {
  if (!usable) return;
  pixelSize = pixelSizeFor(size, canvasScale);
  // Pixels per font unit, taking the pixel size as the descender-to-ascender height. For example,
  // ascender 800, descender -200 and pixel size 20 give 0.02.
  unitScale = static_cast<float>(std::max(pixelSize, 1)) / static_cast<float>(font.impl->ascender - font.impl->descender);
}

void TextWidth::add(uint32_t codePoint) {
  if (!usable) return;
  if (codePoint == '\n') {
    // A newline closes the line into the widest so far and drops kerning against the glyph before
    // it.
    widest = std::max(widest, line);
    line = 0.0f;
    hasPrevious = false;
    return;
  }
  FT_Face face = font->impl->face.get();
  const FT_UInt glyphIndex = FT_Get_Char_Index(face, codePoint);
  float advance = glyphStepUnits(face, hasPrevious, previousGlyph, glyphIndex).advance * unitScale;
  if (pixelSize <= kSmallPixelSize) advance = std::max(advance, minimumAdvancePx(codePoint));
  line += advance;
  hasPrevious = true;
  previousGlyph = glyphIndex;
}

// Device pixels are divided back by the canvas scale to give root units.
float TextWidth::width() const { return usable ? std::max(widest, line) / canvasScale : 0.0f; }

float TextWidth::widthWith(uint32_t codePoint) const {
  // Works on a copy so this object's running state is untouched.
  TextWidth grown = *this;
  grown.add(codePoint);
  return grown.width();
}

float Font::drawCentered(Canvas& canvas, const std::string& text, float x, float y, float size,
                         uint32_t colour) {
  // Shifted by half the measured width; an unloaded font draws at x unchanged.
  if (loaded) x -= measure(text, size, canvas.scale) * 0.5f;
  return draw(canvas, text, x, y, size, colour);
}

float Font::drawRight(Canvas& canvas, const std::string& text, float x, float y, float size,
                      uint32_t colour) {
  if (loaded) x -= measure(text, size, canvas.scale);
  return draw(canvas, text, x, y, size, colour);
}

Font& regularFont() {
  // The embedded arrays live for the whole program, which meets the constructor's rule that the
  // bytes outlive the font.
  static Font font(embeddedRegularFace, embeddedRegularFaceSize);
  return font;
}

Font& boldFont() {
  static Font font(embeddedBoldFace, embeddedBoldFaceSize);
  return font;
}

namespace {

struct HintSwitch {
  int generation = -1;
  bool on = true;
};

HintSwitch& hintSwitch() {
  static HintSwitch state;
  // Re-reads the variable whenever tests bump the generation; until then, a value set through
  // setFontHinting stays.
  if (state.generation != envSwitchGeneration()) {
    static const EnvSwitch variable("VEXO_FONT_HINT");
    // Any value that atoi reads as 0 turns hinting off, including non-numeric text such as "off".
    // An unset variable or "1" leaves it on.
    state.on = !(variable.isSet() && std::atoi(variable.value().c_str()) == 0);
    state.generation = envSwitchGeneration();
  }
  return state;
}

}  // namespace

bool fontHinting() { return hintSwitch().on; }

void setFontHinting(bool on) { hintSwitch().on = on; }

}  // namespace vexo
