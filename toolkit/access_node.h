// A widget's accessibility description refined with its own accessibility fields and the
// process-wide text hooks, and the walk that lists the visible tree.
#pragma once

#include "toolkit/event.h"

#include <cstdint>
#include <functional>

namespace vexo {

class Widget;

using AccessVisitor = std::function<void(int32_t depth, const Widget&, const AccessInfo&)>;

AccessInfo accessNode(const Widget& widget);

// Pre-order, depth first, siblings in paint order; invisible subtrees are skipped.
void visitAccessTree(const Widget& top, const AccessVisitor& visitor);
void visitAccessSubtree(const Widget& widget, int32_t depth, const AccessVisitor& visitor);

}  // namespace vexo
