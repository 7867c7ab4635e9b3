// One MIDI short message as the donation record sees it: the kinds of message that can
// identify a control, and the decoding of raw status and data bytes into them.
#pragma once

#include <cstdint>

namespace vexospende {

// Control kinds; the record stores them as plain ints.
enum ControlKind : int { Cc = 0, Note = 1, Bend = 2, Pressure = 3, Program = 4 };

struct MidiMessage {
  int kind = Cc;
  int channel = 1;  // 1 to 16
  int number = 0;   // controller, note or program number; 0 for bend and pressure
  int value = 0;    // 0 to 127; bend carries its 14-bit value 0 to 16383; 0 for program
};

// Fills `out` and returns true when the bytes form a message that the record can use.
// Note-off, polyphonic pressure, system messages and messages shorter than their type
// needs are not used. At most the first three bytes are read.
bool decodeMidi(const std::uint8_t* bytes, int count, MidiMessage& out);

// The value a control records: bend keeps only its upper seven bits, so that every
// kind records in 0 to 127.
int captureValue(const MidiMessage& message);

}  // namespace vexospende
