// The winmm MIDI input calls, reached through one table so that tests can stand in a driver.
#pragma once

#include <windows.h>
#include <mmsystem.h>

namespace vexospende {

struct MidiInDriver {
    decltype(&::midiInGetNumDevs) getNumDevs;
    decltype(&::midiInGetDevCapsW) getDevCaps;
    decltype(&::midiInOpen) open;
    decltype(&::midiInStart) start;
    decltype(&::midiInStop) stop;
    decltype(&::midiInReset) reset;
    decltype(&::midiInClose) close;
};

// The table in use; it holds the winmm functions until a test replaces it.
MidiInDriver& midiInDriver();

// Given to the driver by MidiIn::open; runs on the driver's thread. The instance value is
// the address of the port's onMessage.
void CALLBACK midiInCallback(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                             DWORD_PTR param2);

} // namespace vexospende
