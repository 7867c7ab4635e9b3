// Callbacks without arguments, registered under integer ids and called in id order.
#pragma once

#include <functional>
#include <map>

namespace vexo {

class ListenerList {
public:
    // Ids start at 1 and are never handed out twice.
    int add(std::function<void()> callback);
    // An id that is not registered is ignored.
    void remove(int id);

    // Calls every listener registered before the call, in ascending id order. A
    // listener added during the pass waits for the next one; a listener removed during
    // the pass is not called, because its owner may be gone.
    void notify();

private:
    int nextId_ = 1;
    std::map<int, std::function<void()>> callbacks_;
};

}  // namespace vexo
