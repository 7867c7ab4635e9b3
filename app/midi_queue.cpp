// The lock is held only for the append or the exchange, so the driver's thread never
// waits for the user-interface thread to apply messages.
#include "app/midi_queue.h"

#include <new>
#include <system_error>

namespace vexospende {

void MidiQueue::append(const std::uint8_t* bytes, int length) noexcept {
    if (bytes == nullptr || length <= 0) {
        return;
    }
    try {
        // Copied before locking, so the lock covers only the append itself.
        MidiBytes message(bytes, bytes + length);
        std::lock_guard<std::mutex> lock(mutex);
        if (messages.size() < kLimit) {
            messages.push_back(std::move(message));
        }
    } catch (const std::bad_alloc&) {
        // Out of memory on the driver's thread: the message is lost like one over the limit.
    } catch (const std::system_error&) {
        // The lock could not be taken: the same.
    }
}

std::vector<MidiBytes> MidiQueue::drain() {
    std::vector<MidiBytes> taken;
    {
        std::lock_guard<std::mutex> lock(mutex);
        taken.swap(messages);
    }
    return taken;
}

void MidiQueue::clear() {
    // The messages are freed after the lock is released.
    drain();
}

std::size_t MidiQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
}

} // namespace vexospende
