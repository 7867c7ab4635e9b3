// One button of an alert: its text, the result it reports, and whether it takes the focus
// or answers Escape.
#pragma once

#include <cstdint>
#include <string>

namespace vexo {

struct DialogButton {
  std::string label;
  int32_t result = 0;
  bool isDefault = false;  // gets the keyboard focus; of several, the last
  bool isCancel = false;   // its result is the Escape result; of several, the first
};

}  // namespace vexo
