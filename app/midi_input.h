// The system's MIDI inputs: listing them under unique names and listening to one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexospende {

struct MidiPortInfo {
    std::string name;       // UTF-8, unique within one listing
    bool available = true;
};

// The inputs in device-id order; inputs that report the same product name are numbered
// "X", "X (2)", "X (3)".
std::vector<MidiPortInfo> listMidiInputs();

class MidiIn {
public:
    // Runs on the driver's thread with one short message of 1 to 3 bytes; the bytes are
    // valid only during the call.
    using MessageCallback = std::function<void(const std::uint8_t* bytes, int length)>;

    MidiIn();
    ~MidiIn();

    // The driver holds the address of onMessage while an input is open.
    MidiIn(const MidiIn&) = delete;
    MidiIn& operator=(const MidiIn&) = delete;

    // Closes any open input, then opens and starts the input listed under this name.
    bool open(const std::string& name);
    void close();
    bool isOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

public:
    // Set before an input is opened; never changed while one is open.
    MessageCallback onMessage;
};

} // namespace vexospende
