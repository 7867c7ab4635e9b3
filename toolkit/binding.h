// What makes a widget a control: the tree only stores and counts these, and hands the
// single one of a widget to its binding handler on an unhandled right-button press.
#pragma once

#include <string>

namespace vexo {

struct Binding {
  // Name of the value the control edits, as the embedding application knows it.
  std::string target;
};

}  // namespace vexo
