// One row of a menu or selection list: a plain value that owns its submenu rows.
#pragma once

#include <string>
#include <vector>

namespace vexo {

struct MenuItem {
  std::string label;
  std::string id;        // what the command callback receives
  bool enabled = true;   // a disabled row can be neither hovered nor activated
  bool checked = false;  // drawn in the accent colour
  bool separator = false;
  std::vector<MenuItem> submenu;  // when not empty, the row opens this as the next level
};

}  // namespace vexo
