// The part of the screen a window may cover: the system's work area, or one described by
// the environment (VEXO_GUI_WORKAREA, VEXO_GUI_MONITORS, VEXO_GUI_POINTER).
#pragma once

#include <cstdint>

namespace vexo {

struct WorkArea {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool real = false;  // from the system, not from the environment
};

// Reads the environment at every call. False when neither the environment nor the system
// gives a usable area.
bool workArea(WorkArea& area);

}  // namespace vexo
