// Reading a stored zoom value as every product of the maker reads it.
#include "prefs/zoom_value.h"

#include <cstdlib>

namespace vexo {
namespace {

// The value's leading decimal integer: blanks and one sign first, digits up to the first
// other byte, no digits is 0. Clamped far beyond the largest step so that a long run of
// digits cannot overflow.
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

const std::vector<int>& zoomSteps() {
    static const std::vector<int> steps{100, 125, 150, 175, 200};
    return steps;
}

int snapToZoomStep(long long value) {
    const auto& steps = zoomSteps();
    int choice = steps.front();
    for (int step : steps) {
        if (std::llabs(step - value) < std::llabs(choice - value)) choice = step;
    }
    return choice;
}

int zoomPercentFromText(std::string_view value) {
    if (value == "auto") return 0;
    const long long n = leadingInteger(value);
    return n < 1 ? 0 : snapToZoomStep(n);
}

std::string zoomValueText(int percent) { return percent == 0 ? std::string("auto") : std::to_string(percent); }

}  // namespace vexo
