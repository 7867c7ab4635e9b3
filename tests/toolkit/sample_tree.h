// A small window of stock widgets in the program's theme: two framed groups with labels and
// buttons, a header and a bottom bar. Tests paint it whole and in parts.
#pragma once

#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/label.h"
#include "toolkit/root.h"

#include <memory>
#include <string>

namespace vexo::testing {

struct SampleTree {
  std::unique_ptr<Root> root;
  Label* title = nullptr;
  Group* device = nullptr;
  Label* inputName = nullptr;
  Button* refresh = nullptr;
  Button* open = nullptr;
  Group* capture = nullptr;
  Button* knobs = nullptr;
  Button* faders = nullptr;
  Button* pads = nullptr;
  Label* found = nullptr;
  Button* back = nullptr;
  Button* start = nullptr;
  Label* status = nullptr;
  std::string statusText = "Ready";
  int clicks = 0;
};

// A Root of 900 x 660 logical units; with maxZoom above 1 it is zoomable (and shows a grip).
std::unique_ptr<SampleTree> buildSampleTree(float maxZoom = 1.0f);

}  // namespace vexo::testing
