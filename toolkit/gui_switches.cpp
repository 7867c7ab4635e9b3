// One switch object per variable, shared by every Root of the process.
#include "toolkit/gui_switches.h"

namespace vexo {

const EnvSwitch& singleRectSwitch() {
  static const EnvSwitch s("VEXO_GUI_SINGLERECT");
  return s;
}

const EnvSwitch& timingSwitch() {
  static const EnvSwitch s("VEXO_GUI_TIMING");
  return s;
}

const EnvSwitch& debugRectsSwitch() {
  static const EnvSwitch s("VEXO_GUI_DEBUGRECTS");
  return s;
}

const EnvSwitch& noLayerSwitch() {
  static const EnvSwitch s("VEXO_GUI_NOLAYER");
  return s;
}

}  // namespace vexo
