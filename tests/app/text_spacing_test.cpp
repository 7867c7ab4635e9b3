// Small text keeps the spacing of its exact layout: real interface lines are drawn in both
// faces at the small sizes, where hinted glyphs are fitted to whole pixels, and at larger
// device scales. Each glyph's ink is read from the pixels it adds to the line, and every gap
// between neighbouring inks is compared with the gap between the exact, unhinted outlines.
#include "app/ui/app_translations.h"
#include "app/ui/tr.h"
#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs/translation.h"
#include "tests/toolkit/pixel_support.h"
#include "toolkit/env_switch.h"
#include "toolkit/font.h"
#include "toolkit/font_impl.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vexo::Font;

// Where a glyph's ink lies along the line, device pixels.
struct Ink {
    bool blank = true;
    float left = 0.0f;
    float right = 0.0f;
};

// The ink of a glyph from the strongest coverage (0..1) of each of its pixel columns, the
// first at `firstColumn`: a partly covered edge column holds the ink's fractional part.
Ink inkOfColumns(const std::vector<float>& columns, int firstColumn) {
    Ink ink;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0.02f) continue;
        const float x = static_cast<float>(firstColumn + static_cast<int>(i));
        const float covered = std::min(columns[i], 1.0f);
        if (ink.blank) ink.left = x + 1.0f - covered;
        ink.right = x + covered;
        ink.blank = false;
    }
    return ink;
}

// One glyph of a line as the outlines place it: no hinting, no rounding.
struct ExactGlyph {
    uint32_t codePoint = 0;
    size_t endByte = 0;  // the line's bytes up to and including this glyph
    float advance = 0.0f;
    Ink box;  // the outline's control box
    Ink ink;  // its ink as rendered unhinted at its exact place, read like the drawn ink
};

// A face of its own over the font's bytes, so that the font's face and caches stay as
// they are.
class ExactFace {
public:
    explicit ExactFace(const Font& font) {
        FT_Init_FreeType(&library_);
        FT_New_Memory_Face(library_, font.data, static_cast<FT_Long>(font.impl->faceSize), 0, &face_);
    }
    ~ExactFace() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    // The positions every draw of the line must follow: advances and kerning from the
    // face's units, the small-size minimum advance of punctuation centred in its widened
    // advance, and each outline's extent.
    std::vector<ExactGlyph> layout(const std::string& line, float x0, int pixelSize) {
        const float unit = static_cast<float>(pixelSize) / static_cast<float>(face_->ascender - face_->descender);
        FT_Set_Char_Size(face_, 0, std::lround(face_->units_per_EM * unit * 64.0), 72, 72);
        std::vector<ExactGlyph> glyphs;
        float pen = x0;
        FT_UInt previous = 0;
        size_t at = 0;
        for (uint32_t c : vexo::decodeUtf8(line)) {
            const auto lead = static_cast<unsigned char>(line[at]);
            at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const FT_UInt index = FT_Get_Char_Index(face_, c);
            FT_Vector kerning{0, 0};
            if (previous != 0) FT_Get_Kerning(face_, previous, index, FT_KERNING_UNSCALED, &kerning);
            FT_Fixed advanceUnits = 0;
            FT_Get_Advance(face_, index, FT_LOAD_NO_SCALE, &advanceUnits);
            const float advance = static_cast<float>(kerning.x + advanceUnits) * unit;
            float minimum = 0.0f;
            if (pixelSize <= 14) minimum = c == '-' ? 3.6f : (c == ',' || c == '.' || c == ':' || c == ';') ? 2.4f : 0.0f;
            const float extra = std::max(0.0f, minimum - advance);
            ExactGlyph g;
            g.codePoint = c;
            g.endByte = at;
            g.advance = advance + extra;
            const float origin = pen + static_cast<float>(kerning.x) * unit + extra / 2.0f;
            if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) == 0 && face_->glyph->outline.n_points > 0) {
                FT_BBox box;
                FT_Outline_Get_CBox(&face_->glyph->outline, &box);
                g.box = {false, origin + box.xMin * unit, origin + box.xMax * unit};
                g.ink = renderedInk(index, origin);
            }
            glyphs.push_back(g);
            pen += g.advance;
            previous = index;
        }
        return glyphs;
    }

private:
    Ink renderedInk(FT_UInt index, float origin) {
        const float whole = std::floor(origin);
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
        FT_Outline_Translate(&face_->glyph->outline, std::lround((origin - whole) * 64.0f), 0);
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        std::vector<float> columns(bitmap.width, 0.0f);
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                columns[x] = std::max(columns[x], bitmap.buffer[y * bitmap.pitch + x] / 255.0f);
            }
        }
        return inkOfColumns(columns, static_cast<int>(whole) + face_->glyph->bitmap_left);
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Coverage (0..1) of each pixel of a drawn text, white on transparent.
class Coverage {
public:
    Coverage(Font& font, const std::string& text, float size, float scale, int width, int height) : width_(width) {
        vexo::testing::CanvasSurface surface(width, height, scale);
        font.draw(surface.canvas, text, kLeft, static_cast<float>(height) * 0.7f / scale, size, 0xffffffff);
        const vexo::gfx::Image& image = surface.finish();
        values_.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) values_[static_cast<size_t>(y) * width + x] = (vexo::testing::pixelAt(image, x, y) >> 24) / 255.0f;
        }
    }
    static constexpr float kLeft = 4.0f;

    // The ink that `after` adds to `before`, between device columns `from` and `to`: white
    // drawn over white adds a (1 - b), so the added glyph's own coverage is recovered.
    static Ink added(const Coverage& before, const Coverage& after, int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, after.width_);
        std::vector<float> columns;
        for (int x = from; x < to; ++x) {
            float strongest = 0.0f;
            for (size_t at = x; at < after.values_.size(); at += after.width_) {
                const float b = before.values_[at];
                const float a = after.values_[at];
                strongest = std::max(strongest, b >= 0.999f ? (a > b ? 1.0f : 0.0f) : (a - b) / (1.0f - b));
            }
            columns.push_back(strongest);
        }
        return inkOfColumns(columns, from);
    }

private:
    int width_;
    std::vector<float> values_;
};

struct SizeCase {
    const char* name;
    float size;
    float scale;
};

constexpr SizeCase kSizes[] = {
    {"Size9", 9, 1},        {"Size10", 10, 1},        {"Size11", 11, 1},     {"Size12", 12, 1},
    {"Size13", 13, 1},      {"Size14", 14, 1},        {"Size12Scale1_5", 12, 1.5f},
    {"Size14Scale1_5", 14, 1.5f}, {"Size12Scale2", 12, 2}, {"Size14Scale2", 14, 2},
};

struct CatalogueLine {
    const char* language;
    const char* key;
};

// The privacy text of the Device step, its footer, and the consent sentence in a language
// with diacritics, in Greek and in Cyrillic.
constexpr CatalogueLine kLines[] = {
    {"en", "Purpose: your mapping helps us add this controller to the device profiles of the Vexo plug-ins. "
           "A profile may be published without your name."},
    {"en", "Content: device name, the firmware and mode you type, the operating system name, the program "
           "version, the date and the MIDI numbers of the controls you move. No audio, no files, no account."},
    {"en", "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the "
           "text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used "
           "only to answer it."},
    {"en", "Nothing is sent by this program. Your mail program only opens when you press the button."},
    {"de", "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the "
           "text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used "
           "only to answer it."},
    {"el", "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the "
           "text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used "
           "only to answer it."},
    {"bg", "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the "
           "text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used "
           "only to answer it."},
};

// Pixels tell where an edge lies to about a quarter pixel: a curve's end (the flag of an r)
// or a corner covers only part of its column, and a fitted glyph's ends are stretched.
constexpr float kReading = 0.25f;

class TextSpacing : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        _putenv_s("VEXO_FONT_HINT", "");
        vexo::rereadEnvSwitchesForTesting();
        vexo::registerTranslations(vexospende::ui::appTranslations);
    }
    void TearDown() override { vexo::resetLanguageChoiceForTesting(); }

    // Draws every prefix of the line and checks each gap between neighbouring inks.
    void checkLine(Font& font, const std::string& line, bool fitted) {
        const SizeCase& c = GetParam();
        const int pixelSize = static_cast<int>(std::lround(c.size * c.scale));
        const std::vector<ExactGlyph> exact = ExactFace(font).layout(line, Coverage::kLeft * c.scale, pixelSize);
        ASSERT_FALSE(exact.empty());
        // Whole-pixel inks a pixel apart make the tightest lines (bold at 9 pixels) a little
        // longer than measured.
        const int width = static_cast<int>(std::ceil(font.measure(line, c.size, c.scale) * c.scale * 1.05f)) + 24;
        const int height = pixelSize * 2;
        float total = 0.0f;
        for (const ExactGlyph& g : exact) total += g.advance;
        ASSERT_NEAR(font.measure(line, c.size, c.scale) * c.scale, total, 0.01f) << "the layout model is not the font's";
        vexo::GlyphCache& hinted = font.impl->cacheFor(pixelSize, true);
        auto isFitted = [&](uint32_t codePoint) {
            return fitted && vexo::glyph(*font.impl, hinted, codePoint, 0).fitted;
        };

        Coverage before(font, std::string(), c.size, c.scale, width, height);
        const Ink* previousInk = nullptr;
        const ExactGlyph* previousExact = nullptr;
        float blankAdvance = 0.0f;  // advances of the blanks since the previous ink
        std::vector<Ink> drawn(exact.size());
        std::ostringstream failures;
        int failed = 0;
        for (size_t i = 0; i < exact.size(); ++i) {
            const ExactGlyph& g = exact[i];
            if (g.ink.blank) {
                blankAdvance += g.advance;
                continue;
            }
            Coverage after(font, line.substr(0, g.endByte), c.size, c.scale, width, height);
            // The window follows the previous glyph's offset from its exact place.
            const float drift = previousInk != nullptr ? previousInk->left - previousExact->ink.left : 0.0f;
            drawn[i] = Coverage::added(before, after, static_cast<int>(std::floor(g.ink.left + drift)) - 6,
                                       static_cast<int>(std::ceil(g.ink.right + drift)) + 6);
            before = std::move(after);
            if (drawn[i].blank) {
                ADD_FAILURE() << "no ink near the exact place of U+" << std::hex << g.codePoint << std::dec << " at byte "
                              << g.endByte << " of \"" << line << "\"";
                return;
            }
            if (previousInk != nullptr) {
                const float gap = drawn[i].left - previousInk->right;
                const float exactGap = g.ink.left - previousExact->ink.right;
                // Kerning lets some outlines reach over each other (the o under a Y): those
                // keep their overlap rather than a pixel between them.
                const bool interlocked = g.box.left < previousExact->box.right;
                std::string problem;
                if (std::abs(gap - exactGap) > 1.5f + kReading) problem = "gap differs from the exact gap by more than 1.5";
                if (blankAdvance > 0.0f && gap < std::min(blankAdvance, exactGap) - 1.0f - kReading) {
                    problem = "space squeezed";
                }
                if (!interlocked && isFitted(g.codePoint) && isFitted(previousExact->codePoint) && gap < 0.99f) {
                    problem = "fitted inks closer than one pixel";
                }
                if (!problem.empty() && ++failed <= 8) {
                    failures << "  " << problem << " between U+" << std::hex << previousExact->codePoint << " and U+"
                             << g.codePoint << std::dec << " at byte " << g.endByte << ": drawn gap " << gap
                             << ", exact " << exactGap << " (drawn " << previousInk->left << ".." << previousInk->right << " | "
                             << drawn[i].left << ".." << drawn[i].right << ", exact " << previousExact->ink.left << ".."
                             << previousExact->ink.right << " | " << g.ink.left << ".." << g.ink.right << ")\n";
                }
            }
            previousInk = &drawn[i];
            previousExact = &g;
            blankAdvance = 0.0f;
        }
        EXPECT_EQ(failed, 0) << failed << " uneven gaps in \"" << line << "\"\n" << failures.str();
    }
};

TEST_P(TextSpacing, InkGapsFollowTheExactLayout) {
    const SizeCase& c = GetParam();
    for (const CatalogueLine& entry : kLines) {
        vexo::setLanguage(entry.language, false);
        const std::string line = vexospende::ui::tr(entry.key);
        ASSERT_NE(line.find(' '), std::string::npos);
        for (Font* font : {&vexo::regularFont(), &vexo::boldFont()}) {
            SCOPED_TRACE(std::string(entry.language) + (font == &vexo::boldFont() ? " bold" : " regular"));
            const bool fitted = c.scale == 1.0f;
            checkLine(*font, line, fitted);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CatalogueLines, TextSpacing, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
