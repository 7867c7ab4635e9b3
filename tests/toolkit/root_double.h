// Stands in for the Root's damage and focus operations while widget behaviour is tested on
// its own: invalidations are recorded, focus moves with its notifications.
#pragma once

#include "toolkit/geometry.h"

#include <vector>

namespace vexo {
class Widget;
}

namespace vexo::testing {

struct Invalidation {
  Rect rect;
  Widget* source = nullptr;
};

// Every Root's invalidations, oldest first; tests clear it.
std::vector<Invalidation>& recordedInvalidations();

}  // namespace vexo::testing
