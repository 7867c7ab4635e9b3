// Diagnostic and behaviour switches from the environment, each read once per process at
// its first use and kept from then on.
#pragma once

#include <string>

namespace vexo {

class EnvSwitch {
 public:
  explicit EnvSwitch(const char* name) : name_(name) {}

  // Any value counts, an empty one included.
  bool isSet() const;
  // The value read; empty when the variable is not set.
  const std::string& value() const;

 private:
  void readOnce() const;

  const char* name_;
  mutable int generation_ = -1;
  mutable bool set_ = false;
  mutable std::string value_;
};

// Makes every switch read the environment again at its next use. Only tests call this: the
// program itself never changes its mind about a switch.
void rereadEnvSwitchesForTesting();

// Changes whenever tests ask for a fresh read; state derived from a switch keeps the value it
// was derived under and derives again when this differs.
int envSwitchGeneration();

}  // namespace vexo
