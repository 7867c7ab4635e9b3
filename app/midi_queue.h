// MIDI messages handed over from the driver's thread, waiting for the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vexospende {

using MidiBytes = std::vector<std::uint8_t>;

class MidiQueue {
public:
    // Bounds the memory the driver can fill while the user-interface thread does not drain.
    static constexpr std::size_t kLimit = 4096;

    // Driver thread: appends a copy of one message, or drops it while kLimit messages wait.
    // Never throws: it runs inside the driver's callback, which cannot carry an exception.
    void append(const std::uint8_t* bytes, int length) noexcept;

    // Takes every waiting message, oldest first, and leaves the queue empty.
    std::vector<MidiBytes> drain();

    // Discards every waiting message.
    void clear();

    std::size_t size() const;

private:
    mutable std::mutex mutex;
    std::vector<MidiBytes> messages;
};

} // namespace vexospende
