// The work area: the environment's description wins, so that sizing can be tried for any
// screen; otherwise the primary monitor's work area from the system.
#include "host/work_area.h"

#include "prefs/environment.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vexo {

namespace {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

bool areaFromText(const std::string& text, Box& box) {
  Box read;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &read.x, &read.y, &read.width, &read.height) == 4 &&
      read.width > 0 && read.height > 0) {
    box = read;
    return true;
  }
  read = Box{};
  if (std::sscanf(text.c_str(), "%dx%d", &read.width, &read.height) == 2 && read.width >= 1 && read.height >= 1) {
    box = read;
    return true;
  }
  return false;
}

std::vector<Box> monitorsFromText(const std::string& text) {
  std::vector<Box> monitors;
  const char* at = text.c_str();
  for (;;) {
    Box box;
    int used = 0;
    if (std::sscanf(at, "%d,%d,%d,%d%n", &box.x, &box.y, &box.width, &box.height, &used) != 4) break;
    monitors.push_back(box);
    at += used;
    if (*at == ';') ++at;
  }
  return monitors;
}

// In 64 bits: the environment may describe boxes whose far edge overflows an int.
int64_t right(const Box& box) { return int64_t{box.x} + box.width; }
int64_t bottom(const Box& box) { return int64_t{box.y} + box.height; }

bool contains(const Box& box, int px, int py) {
  return box.x <= px && px < right(box) && box.y <= py && py < bottom(box);
}

// With several monitors described, the area is cut to the monitor under the pointer.
void narrowToMonitor(Box& area) {
  const std::vector<Box> monitors = monitorsFromText(getEnv("VEXO_GUI_MONITORS"));
  if (monitors.size() < 2) return;
  int px = 0;
  int py = 0;
  if (const std::string pointer = getEnv("VEXO_GUI_POINTER"); !pointer.empty()) {
    if (std::sscanf(pointer.c_str(), "%d,%d", &px, &py) != 2) px = py = 0;
  }
  const Box* chosen = &monitors.front();
  for (const Box& monitor : monitors) {
    if (contains(monitor, px, py)) {
      chosen = &monitor;
      break;
    }
  }
  const int left = std::max(area.x, chosen->x);
  const int top = std::max(area.y, chosen->y);
  const int64_t width = std::min(right(area), right(*chosen)) - left;
  const int64_t height = std::min(bottom(area), bottom(*chosen)) - top;
  if (width > 0 && height > 0) {
    area = {left, top, static_cast<int>(width), static_cast<int>(height)};
  } else {
    area = *chosen;
  }
}

}  // namespace

bool workArea(WorkArea& result) {
  Box area;
  if (areaFromText(getEnv("VEXO_GUI_WORKAREA"), area)) {
    narrowToMonitor(area);
    result = {area.x, area.y, area.width, area.height, false};
    return true;
  }
  RECT rect{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0)) return false;
  result = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true};
  return result.width > 0 && result.height > 0;
}

}  // namespace vexo
