// The Root's diagnostic and behaviour switches, each read from the environment once.
#pragma once

#include "toolkit/env_switch.h"

namespace vexo {

// At most one dirty rectangle instead of six.
const EnvSwitch& singleRectSwitch();
// Invalidations record which widget caused the largest repaint.
const EnvSwitch& timingSwitch();
// Dirty rectangles, their causes and the layer's state go to standard error.
const EnvSwitch& debugRectsSwitch();
// The background layer is never used.
const EnvSwitch& noLayerSwitch();

}  // namespace vexo
