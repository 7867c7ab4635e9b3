// Wrapped texts are laid out anew at every paint: the wizard's texts are short and follow
// the record and the language, so a cached layout would rarely be reused.
#include "app/widgets/words.h"

#include "app/widgets/widget_paint.h"

#include <algorithm>
#include <utility>

namespace vexospende::ui {

namespace {

// The constructor raises any smaller size to this, so a Words built with size 10 draws at 13.
constexpr float kMinimumSize = 13.0f;
// Baselines step by 1.4 x size, for example 19.6 units at size 14.
constexpr float kLineSpacing = 1.4f;

std::uint32_t toneColour(const vexo::Theme& theme, std::int32_t tone) {
    switch (tone) {
    case 1:
        return theme.mutedText;
    case 2:
        return theme.accent;
    case 3:
        return kWarningText;
    case 4:
        return kErrorColour;
    default:
        return theme.text;
    }
}

} // namespace

Words::Words(std::function<std::string()> source, float size, std::int32_t tone, bool bold, bool wrap)
    : vexo::Widget(std::string()), source(std::move(source)), size(std::max(kMinimumSize, size)), tone(tone),
      bold(bold), wrap(wrap) {}

std::vector<std::string> Words::wrapLines(const vexo::Font& font, const std::string& text, float size, float width,
                                          float canvasScale) {
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    // Adds the pending word to the current line if the joined text fits, and otherwise closes the
    // line and starts a new one with the word. An empty word returns at once, which is what
    // collapses runs of blanks.
    const auto flushWord = [&] {
        if (word.empty()) {
            return;
        }
        if (line.empty()) {
            // The first word of a line is placed without measuring, so an over-wide word stands
            // alone.
            line = std::move(word);
        } else {
            std::string candidate = line + ' ' + word;
            // Measures the joined text, so the blank's width and any kerning across the join
            // count.
            if (font.measure(candidate, size, canvasScale) > width) {
                lines.push_back(std::move(line));
                line = std::move(word);
            } else {
                line = std::move(candidate);
            }
        }
        word.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            flushWord();
            // Pushed even when empty, so "a\n\nb" gives "a", "", "b".
            lines.push_back(std::move(line));
            line.clear();
        } else if (c == ' ') {
            flushWord();
        } else {
            word += c;
        }
    }
    flushWord();
    // Text after the last line feed is kept; a text ending in a line feed adds no empty line after
    // it.
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

void Words::wrapInto(vexo::Canvas& canvas, const vexo::Theme& theme, const std::string& text, float size, float top,
                     float left, float width, std::uint32_t colour) {
    vexo::Font& font = *theme.regular;
    const std::vector<std::string> lines =
        wrapLines(font, text, std::max(kMinimumSize, size), width, canvas.scale);
    float baseline = top + size;
    for (const std::string& line : lines) {
        font.draw(canvas, line, left, baseline, size, colour);
        baseline += kLineSpacing * size;
    }
}

void Words::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    // The callable runs on every paint, so the shown text follows the source without any
    // notification.
    const std::string text = source();
    vexo::Font& font = bold ? boldFace(theme) : *theme.regular;
    const std::uint32_t colour = toneColour(theme, tone);
    if (!wrap) {
        // Baseline at size + 1 leaves one unit above the first line.
        font.draw(canvas, text, 0.0f, size + 1.0f, size, colour);
        return;
    }
    const std::vector<std::string> lines = wrapLines(font, text, size, rect.w, canvas.scale);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const float baseline = size + 1.0f + kLineSpacing * size * static_cast<float>(k);
        // Lines whose baseline falls more than one size below the bottom stop the loop. With
        // rect.h 40 and size 14, the baselines are 15, 34.6 and 54.2; the third exceeds 54, so two
        // lines are drawn.
        if (baseline > rect.h + size) {
            break;
        }
        font.draw(canvas, lines[k], 0.0f, baseline, size, colour);
    }
}

vexo::AccessInfo Words::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleStaticText;
    // Calls the source again, so the reported name matches what the next paint would show.
    info.name = source();
    info.value = info.name;
    return info;
}

} // namespace vexospende::ui
