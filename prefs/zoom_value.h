// The zoom as the settings file says it: the step list and the reading of a stored value
// as a percentage. Shared by the zoom preference and the rewrite, which must not change
// what the zoom reads when it writes another entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexo {

const std::vector<int>& zoomSteps();  // 100, 125, 150, 175, 200

// The nearest step; ties keep the smaller one.
int snapToZoomStep(long long value);

// A stored zoom value as a percentage, 0 for automatic: "auto", and anything whose leading
// decimal integer is below 1, is automatic; any other value snaps to a step.
int zoomPercentFromText(std::string_view value);

// The value stored for a percentage: "auto" for 0 (automatic), else its decimal digits.
std::string zoomValueText(int percent);

}  // namespace vexo
