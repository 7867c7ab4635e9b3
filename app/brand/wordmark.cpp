// The wordmark upper-cases only after the brand word was looked for, so "vexo-x" becomes
// "VEXO VEXO X" while "VEXO_X" becomes "VEXO X".
#include "app/brand/wordmark.h"

#include <string_view>

namespace vexospende {

namespace {

constexpr std::string_view kBrandWord = "VEXO";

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

} // namespace vexospende
