// The process-wide registry of update hosts and the per-frame delivery.
#include "toolkit/update_dispatcher.h"

#include <algorithm>

namespace vexo {

struct UpdateRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<UpdateHost>> hosts;
};

namespace {

// Never destroyed: other threads may still post while the process winds down.
UpdateRegistry& registry() {
  static UpdateRegistry* instance = new UpdateRegistry;
  return *instance;
}

}  // namespace

void UpdateHost::bind(BoundValue* value) {
  std::lock_guard<std::mutex> lock(mutex);
  values.push_back(value);
}

void UpdateHost::unbind(BoundValue* value) {
  std::lock_guard<std::mutex> lock(mutex);
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

void UpdateHost::post(BoundValue& value, uint32_t flags) {
  // The bits first: the flush that sees `pending` must also see them.
  value.pendingFlags.fetch_or(flags);
  pending.store(1);
}

void registerUpdateHost(const std::shared_ptr<UpdateHost>& host) {
  UpdateRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Registering is the one moment that may tidy up after hosts that are gone.
  r.hosts.erase(std::remove_if(r.hosts.begin(), r.hosts.end(),
                               [](const std::weak_ptr<UpdateHost>& h) { return h.expired(); }),
                r.hosts.end());
  r.hosts.push_back(host);
}

void flushPendingUpdates() {
  std::vector<std::shared_ptr<UpdateHost>> hosts;
  {
    UpdateRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& weak : r.hosts) {
      if (auto strong = weak.lock()) hosts.push_back(std::move(strong));
    }
  }
  for (const auto& host : hosts) {
    if (host->pending.exchange(0) == 0) continue;
    std::vector<BoundValue*> values;
    {
      std::lock_guard<std::mutex> lock(host->mutex);
      values = host->values;
    }
    for (BoundValue* value : values) {
      const uint32_t flags = value->pendingFlags.exchange(0);
      if (flags == 0) continue;
      if (flags & kSwitchOn) {
        for (const auto& listener : value->switchListeners) listener.call(true);
      }
      if (flags & kValueChanged) {
        const float v = value->value();
        for (const auto& listener : value->valueListeners) listener.call(v);
      }
      if (flags & kSwitchOff) {
        for (const auto& listener : value->switchListeners) listener.call(false);
      }
    }
  }
}

}  // namespace vexo
