// Drawing text: each glyph is one mask fill at a whole device pixel. Ordinary glyphs carry
// their quarter-pixel phase in the cached bitmap; at 14 pixels and less hinted glyphs are
// placed by a fit run that keeps the gaps between their inks even, and punctuation gets a
// minimum advance and a whole-pixel position.
#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/fit_run.h"
#include "toolkit/font_impl.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

constexpr int kLargestHintedSize = 15;

bool isPunctuation(uint32_t c) { return minimumAdvancePx(c) > 0.0f; }

}  // namespace

float Font::draw(Canvas& canvas, const std::string& text, float x, float y, float size, uint32_t colour) {
  const float k = canvas.scale;
  if (!loaded || !(k > 0.0f)) return 0.0f;
  const int32_t m = pixelSizeFor(size, k);
  const int32_t p = std::max(m, 1);
  const bool hinted = fontHinting() && m <= kLargestHintedSize;
  GlyphCache& cache = impl->cacheFor(p, hinted);
  const std::vector<uint32_t> codePoints = decodeUtf8(text);
  const float unitScale = static_cast<float>(p) / static_cast<float>(impl->ascender - impl->descender);
  const bool fitMode = cache.pixelSize <= kSmallPixelSize && cache.hinted;
  FT_Face face = impl->face.get();

  gfx::Context& context = canvas.context();
  context.save();
  context.resetTransform();  // device pixels of the current target from here on
  context.setFillStyle(colour);

  float left = x + canvas.originX;
  float top = y + canvas.originY;
  if (!canvas.layers.empty()) {
    left -= canvas.layers.back().rect.x;
    top -= canvas.layers.back().rect.y;
  }
  const float x0 = left * k;
  const float b0 = top * k;
  const float lineHeight = cache.ascenderPx - cache.descenderPx;

  float pen = 0.0f;
  float widest = 0.0f;
  int line = 0;
  bool hasPrevious = false;
  FT_UInt previous = 0;
  FitRun run;
  Rect bounds;
  bool drewAny = false;

  auto drawGlyph = [&](const Glyph& g, int pixelX) {
    const int gx = pixelX + static_cast<int>(std::trunc(g.left));
    const int gy = static_cast<int>(std::lroundf(line * lineHeight + b0 + g.top));
    context.fillMask(gx, gy, cache.atlas, {g.atlasX, g.atlasY, g.width, g.height});
    bounds = bounds.united({static_cast<float>(gx), static_cast<float>(gy), static_cast<float>(g.width),
                            static_cast<float>(g.height)});
    drewAny = true;
  };

  for (uint32_t c : codePoints) {
    if (c == '\n') {
      widest = std::max(widest, pen);
      pen = 0.0f;
      ++line;
      hasPrevious = false;
      run.end();  // a run never continues onto the next line
      continue;
    }
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, c);
    const GlyphStep step = glyphStepUnits(face, hasPrevious, previous, glyphIndex);
    const float advance = step.advance * unitScale;
    const float extra = m <= kSmallPixelSize ? std::max(0.0f, minimumAdvancePx(c) - advance) : 0.0f;
    // The kerning of a pair moves its second glyph; the pen then goes on by the whole advance,
    // so the line keeps its measured width. A widened punctuation glyph sits in the middle of
    // its advance.
    const float gx = x0 + pen + step.kerning * unitScale + extra / 2.0f;
    int ix = static_cast<int>(std::floor(gx));
    int phase = static_cast<int>(std::lroundf((gx - static_cast<float>(ix)) * 4.0f));
    if (cache.pixelSize <= kSmallPixelSize && isPunctuation(c)) {
      ix = static_cast<int>(std::lroundf(gx));
      phase = 0;
    } else if (phase == 4) {
      ix += 1;
      phase = 0;
    }

    if (fitMode) {
      const Glyph& whole = glyph(*impl, cache, c, 0);
      if (whole.fitted && !whole.blank()) {
        drawGlyph(whole, run.place(whole, gx));
      } else {
        const Glyph& g = glyph(*impl, cache, c, phase);
        if (!g.blank()) {
          run.end();
          drawGlyph(g, ix);
        }
      }
    } else {
      const Glyph& g = glyph(*impl, cache, c, phase);
      if (!g.blank()) {
        run.end();
        drawGlyph(g, ix);
      }
    }
    pen += advance + extra;
    hasPrevious = true;
    previous = glyphIndex;
  }
  widest = std::max(widest, pen);
  context.restore();

  if (textDrawHook && drewAny) {
    TextDrawInfo info;
    info.text = text;
    info.colour = colour;
    for (const Canvas::Layer& layer : canvas.layers) info.opacity *= layer.opacity;
    info.size = textScale * size;
    info.flag = textDrawFlag;
    info.bounds = bounds;
    if (!canvas.layers.empty()) {
      info.layerOffsetX = canvas.layers.back().rect.x * k;
      info.layerOffsetY = canvas.layers.back().rect.y * k;
    }
    textDrawHook(info);
  }
  return widest / k;
}

}  // namespace vexo
