// The listener registry shared by the language and the zoom preferences.
#include "prefs/listener_list.h"

#include <utility>

namespace vexo {

int ListenerList::add(std::function<void()> callback) {
    const int id = nextId_++;
    callbacks_[id] = std::move(callback);
    return id;
}

void ListenerList::remove(int id) { callbacks_.erase(id); }

void ListenerList::notify() {
    // The pass runs over a copy: a callback may add or remove listeners, which would
    // invalidate an iterator over the live map.
    const auto snapshot = callbacks_;
    for (const auto& [id, callback] : snapshot) {
        if (callback && callbacks_.count(id) != 0) callback();
    }
}

}  // namespace vexo
