// Environment switches with a generation counter, so tests can ask for a fresh read.
#include "toolkit/env_switch.h"

#include <atomic>
#include <cstdlib>

namespace vexo {

namespace {

std::atomic<int> currentGeneration{0};

}  // namespace

void EnvSwitch::readOnce() const {
  const int generation = envSwitchGeneration();
  if (generation_ == generation) return;
  const char* raw = std::getenv(name_);
  set_ = raw != nullptr;
  value_ = raw != nullptr ? raw : "";
  generation_ = generation;
}

bool EnvSwitch::isSet() const {
  readOnce();
  return set_;
}

const std::string& EnvSwitch::value() const {
  readOnce();
  return value_;
}

void rereadEnvSwitchesForTesting() { currentGeneration.fetch_add(1); }

int envSwitchGeneration() { return currentGeneration.load(); }

}  // namespace vexo
