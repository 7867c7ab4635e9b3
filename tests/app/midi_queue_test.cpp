// The queue between the MIDI driver's thread and the user-interface thread.
#include "app/midi_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using vexospende::MidiBytes;
using vexospende::MidiQueue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MidiQueue, KeepsCopiesAndRefusesEmptyMessages) {
    MidiQueue queue;
    std::uint8_t bytes[3] = {0x90, 0x3C, 0x40};
    queue.append(bytes, 3);
    bytes[1] = 0x00; // the caller's buffer is reused once the call returns
    queue.append(bytes, 0);
    queue.append(nullptr, 3);
    queue.append(bytes, -1);
    EXPECT_THAT(queue.drain(), ElementsAre(MidiBytes{0x90, 0x3C, 0x40}));
    EXPECT_THAT(queue.drain(), IsEmpty());
}

TEST(MidiQueue, ClearDiscardsWhatWaits) {
    MidiQueue queue;
    const std::uint8_t clock = 0xF8;
    queue.append(&clock, 1);
    queue.append(&clock, 1);
    EXPECT_EQ(queue.size(), 2u);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    queue.append(&clock, 1);
    EXPECT_THAT(queue.drain(), ElementsAre(MidiBytes{0xF8}));
}

// A producer thread appends while this thread drains: nothing arrives twice, out of order or
// torn, and no batch exceeds the limit.
TEST(MidiQueue, DrainsWhileAnotherThreadAppends) {
    constexpr int kSent = 1 << 14; // every index fits the two data bytes
    MidiQueue queue;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kSent; ++i) {
            const std::uint8_t bytes[3] = {0xB0, static_cast<std::uint8_t>(i & 0x7F),
                                           static_cast<std::uint8_t>(i >> 7)};
            queue.append(bytes, 3);
        }
        done = true;
    });

    int last = -1;
    int received = 0;
    int faults = 0;
    std::size_t largestBatch = 0;
    for (bool finished = false; !finished;) {
        finished = done;
        const std::vector<MidiBytes> batch = queue.drain();
        largestBatch = std::max(largestBatch, batch.size());
        for (const MidiBytes& message : batch) {
            const int index = message.size() == 3 ? message[1] | (message[2] << 7) : -1;
            if (message.size() != 3 || message[0] != 0xB0 || index <= last) {
                ++faults;
            }
            last = index;
            ++received;
        }
    }
    producer.join();
    EXPECT_EQ(faults, 0);
    EXPECT_LE(largestBatch, MidiQueue::kLimit);
    EXPECT_GT(received, 0);
    EXPECT_LE(received, kSent);
}

} // namespace
