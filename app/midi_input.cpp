// MIDI input over winmm. Only short messages are received: no buffers for system-exclusive
// data are given to the driver.
#include "app/midi_input.h"

#include "app/midi_in_driver.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace vexospende {

static_assert(sizeof(MIDIINCAPSW) == 76, "winmm expects the 76-byte capability record");

namespace {

struct ListedInput {
    std::string name;
    UINT deviceId = 0;
};

std::string productName(const MIDIINCAPSW& caps) {
    // Bounded: a driver that fills the whole field leaves no terminating zero.
    const int length = static_cast<int>(wcsnlen(caps.szPname, std::size(caps.szPname)));
    if (length == 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, caps.szPname, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string name(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, caps.szPname, length, name.data(), size, nullptr, nullptr) != size) {
        return {};
    }
    return name;
}

// Several inputs of one model report the same product name; numbering them lets a name
// stand for exactly one device id.
std::string displayName(const std::string& name, const std::vector<ListedInput>& listed) {
    const auto startsWithName = [&](const ListedInput& entry) { return entry.name.starts_with(name); };
    const auto count = std::count_if(listed.begin(), listed.end(), startsWithName);
    if (count == 0) {
        return name;
    }
    // A product name that already ends in a number, such as "Port (2)", would collide with
    // the numbered name of a later "Port": such numbers are skipped.
    for (auto number = count + 1;; ++number) {
        std::string candidate = name + " (" + std::to_string(number) + ")";
        const auto sameName = [&](const ListedInput& entry) { return entry.name == candidate; };
        if (std::none_of(listed.begin(), listed.end(), sameName)) {
            return candidate;
        }
    }
}

std::vector<ListedInput> enumerateInputs() {
    const MidiInDriver& driver = midiInDriver();
    std::vector<ListedInput> listed;
    const UINT count = driver.getNumDevs();
    for (UINT id = 0; id < count; ++id) {
        MIDIINCAPSW caps{};
        if (driver.getDevCaps(id, &caps, sizeof caps) != MMSYSERR_NOERROR) {
            continue;
        }
        listed.push_back({displayName(productName(caps), listed), id});
    }
    return listed;
}

int shortMessageLength(std::uint8_t status) {
    if ((status & 0xE0) == 0xC0) {
        return 2; // program change, channel pressure
    }
    return status < 0xF0 ? 3 : 1;
}

} // namespace

MidiInDriver& midiInDriver() {
    static MidiInDriver driver{&::midiInGetNumDevs, &::midiInGetDevCapsW, &::midiInOpen, &::midiInStart,
                               &::midiInStop,       &::midiInReset,       &::midiInClose};
    return driver;
}

std::vector<MidiPortInfo> listMidiInputs() {
    std::vector<MidiPortInfo> ports;
    for (ListedInput& entry : enumerateInputs()) {
        ports.push_back({std::move(entry.name), true});
    }
    return ports;
}

struct MidiIn::Impl {
    HMIDIIN handle = nullptr;
};

MidiIn::MidiIn() : impl(std::make_unique<Impl>()) {}

MidiIn::~MidiIn() {
    // Closed before onMessage goes, so the driver never calls into a destroyed callback.
    close();
}

bool MidiIn::open(const std::string& name) {
    close();
    // Listed again rather than remembered: the id must be the one the name stands for now.
    const std::vector<ListedInput> listed = enumerateInputs();
    const auto match = std::find_if(listed.begin(), listed.end(),
                                    [&](const ListedInput& entry) { return entry.name == name; });
    if (match == listed.end()) {
        return false;
    }
    const MidiInDriver& driver = midiInDriver();
    HMIDIIN handle = nullptr;
    const MMRESULT opened = driver.open(&handle, match->deviceId, reinterpret_cast<DWORD_PTR>(&midiInCallback),
                                        reinterpret_cast<DWORD_PTR>(&onMessage), CALLBACK_FUNCTION);
    if (opened != MMSYSERR_NOERROR || handle == nullptr) {
        return false;
    }
    impl->handle = handle;
    // An input that does not start delivers nothing: report it, rather than an open port.
    if (driver.start(handle) != MMSYSERR_NOERROR) {
        close();
        return false;
    }
    return true;
}

void MidiIn::close() {
    if (impl->handle == nullptr) {
        return;
    }
    const MidiInDriver& driver = midiInDriver();
    driver.stop(impl->handle);
    driver.reset(impl->handle);
    driver.close(impl->handle);
    impl->handle = nullptr;
}

bool MidiIn::isOpen() const {
    return impl->handle != nullptr;
}

void CALLBACK midiInCallback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
    if (message != MIM_DATA || instance == 0) {
        return;
    }
    const auto& onMessage = *reinterpret_cast<const MidiIn::MessageCallback*>(instance);
    if (!onMessage) {
        return;
    }
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(param1 & 0xFF),
                                   static_cast<std::uint8_t>((param1 >> 8) & 0xFF),
                                   static_cast<std::uint8_t>((param1 >> 16) & 0xFF)};
    // An exception cannot unwind through the driver's thread: the message is lost instead.
    try {
        onMessage(bytes, shortMessageLength(bytes[0]));
    } catch (...) {
    }
}

} // namespace vexospende
