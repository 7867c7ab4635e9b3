// Values that change on other threads reach their listeners on the user-interface thread:
// a posting thread sets bits on the value and raises its host's flag; once per frame the
// Root's tick calls `flushPendingUpdates`, which delivers them with no lock held.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vexo {

// BoundValue::pendingFlags bits.
inline constexpr uint32_t kValueChanged = 1;
inline constexpr uint32_t kSwitchOn = 2;
inline constexpr uint32_t kSwitchOff = 4;

class BoundValue {
 public:
  struct ValueListener {
    uint64_t key = 0;
    std::function<void(float)> call;
  };
  struct SwitchListener {
    uint64_t key = 0;
    std::function<void(bool)> call;
  };

  virtual ~BoundValue() = default;
  // Read on the user-interface thread when the change is delivered.
  virtual float value() const = 0;

  std::vector<ValueListener> valueListeners;
  std::vector<SwitchListener> switchListeners;
  std::atomic<uint32_t> pendingFlags{0};
};

// A group of values whose changes are delivered together. The registry keeps only weak
// references: a host that its owner dropped is skipped with all its values.
class UpdateHost {
 public:
  // Values are not owned; each must stay alive until it is unbound.
  void bind(BoundValue* value);
  void unbind(BoundValue* value);
  // Any thread: marks `value` with `flags` and asks for a delivery at the next flush.
  void post(BoundValue& value, uint32_t flags);

  std::atomic<uint8_t> pending{0};
  std::mutex mutex;  // guards `values`
  std::vector<BoundValue*> values;
};

// Any thread. Hosts are served in the order they were registered.
void registerUpdateHost(const std::shared_ptr<UpdateHost>& host);

// User-interface thread, first thing of every Root tick.
void flushPendingUpdates();

}  // namespace vexo
