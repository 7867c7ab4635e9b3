// The wordmark upper-cases only after the brand word was looked for, so "vexo-x" becomes
// "VEXO VEXO X" while "VEXO_X" becomes "VEXO X".
#include "app/brand/wordmark.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"

#include <string_view>

namespace vexospende {

namespace {

constexpr std::string_view kBrandWord = "VEXO";

// Only ASCII letters change, whatever locale the process runs in.
std::string upperCaseTitle(const std::string& name) {
    std::string title = brandTitle(name);
    for (char& c : title) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return title;
}

} // namespace

std::string brandTitle(const std::string& name) {
    std::string title = name;
    for (char& c : title) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    const std::string_view view = title;
    if (view == kBrandWord || (view.starts_with(kBrandWord) && view.size() > kBrandWord.size() &&
                               view[kBrandWord.size()] == ' ')) {
        return title;
    }
    return std::string(kBrandWord) + " " + title;
}

float drawWordmark(vexo::Canvas& canvas, const std::string& name, float x, float y, float size,
                   std::uint32_t colour) {
    return vexo::boldFont().draw(canvas, upperCaseTitle(name), x, y, size, colour);
}

float wordmarkWidth(const vexo::Canvas& canvas, const std::string& name, float size) {
    return vexo::boldFont().measure(upperCaseTitle(name), size, canvas.scale);
}

} // namespace vexospende
