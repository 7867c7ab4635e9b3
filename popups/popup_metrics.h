// Row sizes and the label face size shared by the popup's layout and its painting.
#pragma once

#include "popups/menu_item.h"

namespace vexo::popup_metrics {

inline constexpr float kRowHeight = 26.0f;
inline constexpr float kSeparatorHeight = 8.0f;
inline constexpr float kLabelSize = 15.0f;

inline float rowHeight(const MenuItem& row) { return row.separator ? kSeparatorHeight : kRowHeight; }

}  // namespace vexo::popup_metrics
