// MIDI input through a stand-in winmm driver: listing, opening by name, and messages that
// arrive on the driver's own thread.
#include "app/midi_input.h"

#include "app/midi_queue.h"
#include "fake_midi_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using vexospende::MidiBytes;
using vexospende::MidiIn;
using vexospende::MidiPortInfo;
using vexospende::MidiQueue;
using Device = FakeMidiDriver::Device;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Calls = std::vector<std::string>;

// Returns the listed names in id order and checks on the way that every listed port is marked
// available, naming the port in any failure.
std::vector<std::string> namesOf(const std::vector<MidiPortInfo>& ports) {
    std::vector<std::string> names;
    for (const MidiPortInfo& port : ports) {
        EXPECT_TRUE(port.available) << port.name;
        names.push_back(port.name);
    }
    return names;
}

// A device the listing leaves out; the open cases show that its id still counts, so the ids after
// it are not shifted.
Device unreadable() {
    return {L"", true};
}

// --- Listing ---

struct ListingCase {
    const char* title;
    std::vector<Device> devices;
    std::vector<std::string> names;
};

void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.title;
}

// Repeats get " (n)" from 2 upward, and a name that is a prefix of an earlier one counts as a
// repeat while a longer later one does not. In TakenNumberSkipped the first "Port" is a prefix of
// "Port (2)" and (2) is taken, so it becomes "Port (3)" and the next "Port" becomes "Port (4)".
const ListingCase kListingCases[] = {
    {"NoDevices", {}, {}},
    {"RepeatedNamesNumbered", {{L"X"}, {L"X"}, {L"X"}}, {"X", "X (2)", "X (3)"}},
    {"PrefixOfEarlierNameNumbered", {{L"Synth Pro"}, {L"Synth"}}, {"Synth Pro", "Synth (2)"}},
    {"LongerLaterNameKept", {{L"Synth"}, {L"Synth Pro"}}, {"Synth", "Synth Pro"}},
    {"TakenNumberSkipped", {{L"Port (2)"}, {L"Port"}, {L"Port"}}, {"Port (2)", "Port (3)", "Port (4)"}},
    {"UnreadableIdsLeftOut", {unreadable(), {L"A"}, unreadable(), {L"B"}}, {"A", "B"}},
    {"EmptyNames", {{L""}, {L""}}, {"", " (2)"}},
    {"NameToUtf8", {{L"Gr\u00f6\u00dfe \u266b"}}, {"Gr\xc3\xb6\xc3\x9f" "e \xe2\x99\xab"}},
    {"FullLengthNameWithoutTerminator", {{std::wstring(32, L'K')}}, {std::string(32, 'K')}},
};

class MidiListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(MidiListing, GivesUniqueNamesInIdOrder) {
    // The expected names come from the fake driver's device list, so the driver is created before
    // listing.
    FakeMidiDriver driver(GetParam().devices);
    EXPECT_THAT(namesOf(vexospende::listMidiInputs()), ElementsAreArray(GetParam().names));
}

INSTANTIATE_TEST_SUITE_P(Cases, MidiListing, ::testing::ValuesIn(kListingCases),
                         [](const auto& info) { return std::string(info.param.title); });

// --- Opening by name ---

struct OpenCase {
    const char* title;
    std::vector<Device> devices;
    std::string name;
    bool opened;
    Calls calls;
};

void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.title;
}

// Open numbers the names exactly as the listing does and opens the id a name was listed under: "X
// (2)" opens id 1, and after a left-out id 0 the first readable name opens id 1.
const OpenCase kOpenCases[] = {
    {"FirstOfTwo", {{L"A"}, {L"B"}}, "A", true, {"open 0", "start 0"}},
    {"NumberedDuplicate", {{L"X"}, {L"X"}}, "X (2)", true, {"open 1", "start 1"}},
    {"AfterSkippedId", {unreadable(), {L"A"}}, "A", true, {"open 1", "start 1"}},
    {"DuplicateAfterSkippedId", {unreadable(), {L"X"}, {L"X"}}, "X (2)", true, {"open 2", "start 2"}},
    {"EmptyName", {{L""}, {L"B"}}, "", true, {"open 0", "start 0"}},
    {"UnlistedName", {{L"A"}}, "B", false, {}},
    {"UnnumberedDuplicateIsFirst", {{L"X"}, {L"X"}}, "X", true, {"open 0", "start 0"}},
    {"InUse", {{L"A", false, true}}, "A", false, {"open 0"}},
    {"StartFails", {{L"A", false, false, true}}, "A", false, {"open 0", "start 0", "stop 0", "reset 0", "close 0"}},
};

class MidiOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(MidiOpen, OpensTheIdTheNameWasListedUnder) {
    FakeMidiDriver driver(GetParam().devices);
    MidiIn port;
    // When the open is refused nothing further is called; when start fails the input is stopped,
    // reset and closed again, so no handle stays behind.
    EXPECT_EQ(port.open(GetParam().name), GetParam().opened);
    EXPECT_EQ(port.isOpen(), GetParam().opened);
    // The driver's own state must agree with the port, so a failed open leaves no input open
    // underneath.
    EXPECT_EQ(driver.isOpen(), GetParam().opened);
    EXPECT_THAT(driver.calls(), ElementsAreArray(GetParam().calls));
}

INSTANTIATE_TEST_SUITE_P(Cases, MidiOpen, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(MidiOpenAgain, ClosesTheOpenInputFirst) {
    FakeMidiDriver driver({{L"A"}, {L"B"}});
    MidiIn port;
    ASSERT_TRUE(port.open("A"));

    // Calls are cleared so each step is compared on its own.
    driver.clearCalls();
    EXPECT_TRUE(port.open("B"));
    EXPECT_THAT(driver.calls(), ElementsAre("stop 0", "reset 0", "close 0", "open 1", "start 1"));

    driver.clearCalls();
    // Opening the same name again still closes the input first and opens it anew.
    EXPECT_TRUE(port.open("B"));
    EXPECT_THAT(driver.calls(), ElementsAre("stop 1", "reset 1", "close 1", "open 1", "start 1"));

    // The input vanished: the port ends closed, not left on the old handle.
    driver.clearCalls();
    EXPECT_FALSE(port.open("Gone"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(driver.isOpen());
    EXPECT_THAT(driver.calls(), ElementsAre("stop 1", "reset 1", "close 1"));
}

TEST(MidiClose, ClosesOnlyAnOpenInputAndOnDestruction) {
    FakeMidiDriver driver({{L"A"}});
    {
        MidiIn port;
        // Closing a port that is not open makes no driver call, which is why the double close
        // below adds only one stop, reset and close.
        port.close();
        EXPECT_THAT(driver.calls(), IsEmpty());
        ASSERT_TRUE(port.open("A"));
        port.close();
        port.close();
        EXPECT_THAT(driver.calls(), ElementsAre("open 0", "start 0", "stop 0", "reset 0", "close 0"));

        ASSERT_TRUE(port.open("A"));
        driver.clearCalls();
    }
    // Leaving the scope destroys the still open port, which closes it with the same three calls.
    EXPECT_THAT(driver.calls(), ElementsAre("stop 0", "reset 0", "close 0"));
    EXPECT_FALSE(driver.isOpen());
}

// --- Messages ---

class MidiMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // Every message that reaches the port is appended to the queue, which the tests then
        // drain.
        port.onMessage = [this](const std::uint8_t* bytes, int length) { queue.append(bytes, length); };
        ASSERT_TRUE(port.open("Keys"));
    }

    // Declared first, the fake driver is destroyed last, after the port has closed.
    FakeMidiDriver driver{{{L"Keys"}}};
    MidiQueue queue;
    MidiIn port; // declared last: closed before the queue goes
};

struct LengthCase {
    const char* title;
    // The packed short message as delivered with MIM_DATA: status in the lowest byte, then the
    // data bytes.
    DWORD_PTR param1;
    MidiBytes bytes;
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.title;
}

// The byte count follows the status: three for note on, control change and pitch bend, two for
// program change and channel pressure, one for 0xF8 and 0xF2 as listed; the highest byte of param1
// is not part of the message.
const LengthCase kLengthCases[] = {
    {"NoteOn", 0x00403C90, {0x90, 0x3C, 0x40}},
    {"ControlChange", 0x00400BB1, {0xB1, 0x0B, 0x40}},
    {"PitchBend", 0x004000E3, {0xE3, 0x00, 0x40}},
    {"ProgramChange", 0x000005C0, {0xC0, 0x05}},
    {"ChannelPressure", 0x00006ADF, {0xDF, 0x6A}},
    {"Clock", 0x000000F8, {0xF8}},
    {"SystemCommon", 0x00003CF2, {0xF2}},
    {"HighByteIgnored", 0x7F403C90, {0x90, 0x3C, 0x40}},
};

class MidiMessageLength : public MidiMessages, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MidiMessageLength, FollowsTheStatusByte) {
    driver.deliverNow(MIM_DATA, GetParam().param1);
    EXPECT_THAT(queue.drain(), ElementsAre(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, MidiMessageLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(MidiMessages, OnlyShortDataIsPassedOn) {
    // Each of these carries a valid note on in param1, so an empty queue shows that the message
    // type alone decides.
    for (UINT message : {UINT(MIM_LONGDATA), UINT(MIM_ERROR), UINT(MIM_LONGERROR), UINT(MIM_OPEN)}) {
        driver.deliverNow(message, 0x00403C90);
    }
    port.close(); // announces the close to the callback as well
    EXPECT_THAT(queue.drain(), IsEmpty());
}

TEST_F(MidiMessages, ArriveInOrderFromTheDriverThread) {
    std::atomic<bool> onOtherThread{true};
    const std::thread::id testThread = std::this_thread::get_id();
    port.onMessage = [&](const std::uint8_t* bytes, int length) {
        if (std::this_thread::get_id() == testThread) {
            onOtherThread = false;
        }
        queue.append(bytes, length);
    };
    std::vector<DWORD_PTR> sent;
    std::vector<MidiBytes> expected;
    // All 300 messages differ: the value cycles 0 to 127 and the controller number steps up every
    // 128, so i = 130 gives controller 2, value 2.
    for (DWORD_PTR i = 0; i < 300; ++i) {
        const DWORD_PTR value = i % 128;
        const DWORD_PTR number = (i / 128) + 1;
        sent.push_back(0xB0 | (number << 8) | (value << 16));
        expected.push_back({0xB0, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)});
    }
    driver.post(sent);
    driver.waitUntilDelivered();

    // The handler clears the flag if any message arrived on the test thread.
    EXPECT_TRUE(onOtherThread);
    EXPECT_NE(driver.driverThreadId(), testThread);
    EXPECT_THAT(queue.drain(), ElementsAreArray(expected));
}

TEST_F(MidiMessages, WaitingMessagesAreLimited) {
    std::vector<DWORD_PTR> sent;
    for (DWORD_PTR i = 0; i < MidiQueue::kLimit + 1; ++i) {
        // Note i % 128 and velocity i / 128 make each message distinct and the last kept one
        // predictable.
        sent.push_back(0x90 | ((i % 128) << 8) | ((i / 128) << 16));
    }
    driver.post(sent);
    driver.waitUntilDelivered();

    const std::vector<MidiBytes> taken = queue.drain();
    // The last kept message is i = kLimit - 1, and its bytes 127 and 31 hold for kLimit = 31 * 128
    // + 127 + 1 = 4096.
    ASSERT_EQ(taken.size(), MidiQueue::kLimit);
    // The newest message is the one dropped.
    EXPECT_EQ(taken.back(), (MidiBytes{0x90, 127, 31}));

    // Once drained, the queue accepts messages again.
    driver.post({0x00403C90});
    driver.waitUntilDelivered();
    EXPECT_THAT(queue.drain(), ElementsAre(MidiBytes{0x90, 0x3C, 0x40}));
}

TEST_F(MidiMessages, ThrowingHandlerDoesNotEndTheDriverThread) {
    int seen = 0;
    port.onMessage = [&](const std::uint8_t* bytes, int length) {
        if (seen++ == 0) {
            throw std::runtime_error("first message refused");
        }
        queue.append(bytes, length);
    };
    // The first message makes the handler throw; the second, with note 2, must still arrive.
    driver.post({0x00000190, 0x00000290});
    driver.waitUntilDelivered();
    EXPECT_THAT(queue.drain(), ElementsAre(MidiBytes{0x90, 0x02, 0x00}));
}

// Counts the exceptions raised on any thread while it lives. A C++ throw is raised as a
// structured exception, which reaches vectored handlers first, before any catch clause: so
// a call through an empty handler shows here even though the callback swallows it.
class RaisedExceptions {
public:
    // A first argument of 1 puts the handler at the head of the vectored chain.
    RaisedExceptions() { handler = AddVectoredExceptionHandler(1, &count); }
    ~RaisedExceptions() { RemoveVectoredExceptionHandler(handler); }
    int seen() const { return raised; }

private:
    static LONG CALLBACK count(EXCEPTION_POINTERS*) {
        ++raised;
        // Continuing the search lets the throw go on to its catch clause; the counter only
        // watches.
        return EXCEPTION_CONTINUE_SEARCH;
    }
    // Static because the handler is a plain function with no object; every instance shares this
    // one counter.
    static inline std::atomic<int> raised{0};
    void* handler = nullptr;
};

struct NoHandlerCase {
    const char* name;
    bool withPort;          // the instance value points at a port's empty handler, else null
    bool throwingHandler;   // a handler that throws: shows that the counter sees a throw
    int expectedExceptions;
};

void PrintTo(const NoHandlerCase& c, std::ostream* out) {
    *out << c.name;
}

const NoHandlerCase kNoHandlerCases[] = {
    {"EmptyHandler", true, false, 0},
    {"NullInstance", false, false, 0},
    {"ThrowingHandlerIsSeen", true, true, 1},
};

class MidiCallback : public ::testing::TestWithParam<NoHandlerCase> {};

TEST_P(MidiCallback, WithoutHandlerNothingHappens) {
    const NoHandlerCase& c = GetParam();
    FakeMidiDriver driver({{L"Keys"}});
    MidiIn port;
    if (c.throwingHandler) {
        port.onMessage = [](const std::uint8_t*, int) { throw std::runtime_error("refused"); };
    }
    // The port opens before the counter exists, so anything raised while opening is not counted.
    ASSERT_TRUE(port.open("Keys"));
    RaisedExceptions raised;
    if (c.withPort) {
        driver.deliverNow(MIM_DATA, 0x00403C90);
    } else {
        // Called directly with a null instance value, the callback has no port to reach and must
        // return without raising.
        vexospende::midiInCallback(nullptr, MIM_DATA, 0, 0x00403C90, 0);
    }
    EXPECT_EQ(raised.seen(), c.expectedExceptions);
}

INSTANTIATE_TEST_SUITE_P(Table, MidiCallback, ::testing::ValuesIn(kNoHandlerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Teardown ---

// Records whether a message reaches the queue's owner after the queue began to go.
struct TeardownWatch {
    // Shared with the owner's handler and outliving the owner, so it can still be read once the
    // owner is gone.
    std::atomic<bool> queueGone{false};
    std::atomic<int> calls{0};
    std::atomic<int> callsAfterQueueGone{0};
};

struct QueueGoneMarker {
    TeardownWatch& watch;
    // The marker is the owner's last member, so it is destroyed first among them, right after the
    // destructor body has closed the input.
    ~QueueGoneMarker() { watch.queueGone = true; }
};

// Laid out as the wizard is: the input before the queue, so the destructor must close it.
class QueueOwner {
public:
    explicit QueueOwner(TeardownWatch& watch) : watch(watch) {
        midi.onMessage = [this](const std::uint8_t* bytes, int length) {
            ++this->watch.calls;
            if (this->watch.queueGone) {
                ++this->watch.callsAfterQueueGone;
                return;
            }
            queue.append(bytes, length);
        };
    }
    // Closing in the body stops messages before any member goes; otherwise the queue, declared
    // after midi, would be destroyed first while midi could still deliver.
    ~QueueOwner() { midi.close(); }

    TeardownWatch& watch;
    MidiIn midi;
    MidiQueue queue;
    QueueGoneMarker marker{watch};
};

TEST(MidiTeardown, NoMessageReachesADestroyedQueue) {
    FakeMidiDriver driver({{L"Keys"}});
    TeardownWatch watch;
    auto owner = std::make_unique<QueueOwner>(watch);
    ASSERT_TRUE(owner->midi.open("Keys"));
    // The driver keeps sending this control change, so teardown happens while messages are
    // arriving.
    driver.stream(0x00400BB0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for 200 messages, at most ten seconds, so the input is busy when the owner is
    // destroyed.
    while (watch.calls < 200 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(watch.calls, 200);

    owner.reset();
    const int callsAtTeardown = watch.calls;
    // Gives a late callback 20 ms to show up in the counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    EXPECT_EQ(watch.callsAfterQueueGone, 0);
    EXPECT_EQ(watch.calls, callsAtTeardown);
    EXPECT_FALSE(driver.isOpen());
    EXPECT_EQ(driver.callbacksWhileClosed(), 0);
    EXPECT_THAT(driver.calls(), ElementsAre("open 0", "start 0", "stop 0", "reset 0", "close 0"));
}

// --- The real winmm ---

TEST(MidiSystemDriver, UnlistedNameLeavesThePortClosed) {
    // Runs against the installed inputs, which may be none; whatever is listed must be unique.
    const std::vector<std::string> names = namesOf(vexospende::listMidiInputs());
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t k = i + 1; k < names.size(); ++k) {
            EXPECT_NE(names[i], names[k]);
        }
    }
    MidiIn port;
    // A name no installed input is expected to carry, so open must fail and leave the port closed.
    EXPECT_FALSE(port.open("no such input \xe2\x99\xab"));
    EXPECT_FALSE(port.isOpen());
}

} // namespace
