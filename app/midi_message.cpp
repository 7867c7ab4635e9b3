// Decoding of MIDI short messages for the donation record.
#include "app/midi_message.h"

namespace vexospende {

bool decodeMidi(const std::uint8_t* bytes, int count, MidiMessage& out) {
  if (count <= 0 || bytes == nullptr) return false;
  const int status = bytes[0];
  // Data bytes without a status and system messages carry no channel.
  if (status < 0x80 || status > 0xEF) return false;
  const int data1 = count >= 2 ? bytes[1] & 0x7F : 0;
  const int data2 = count >= 3 ? bytes[2] & 0x7F : 0;

  MidiMessage message;
  message.channel = (status & 0x0F) + 1;
  switch (status & 0xF0) {
    case 0xB0:
      if (count < 3) return false;
      message.kind = Cc;
      message.number = data1;
      message.value = data2;
      break;
    case 0x90:
      // Velocity 0 is how many devices send a note-off.
      if (count < 3 || data2 == 0) return false;
      message.kind = Note;
      message.number = data1;
      message.value = data2;
      break;
    case 0xE0:
      if (count < 3) return false;
      message.kind = Bend;
      message.number = 0;
      message.value = (data2 << 7) | data1;
      break;
    case 0xD0:
      if (count < 2) return false;
      message.kind = Pressure;
      message.number = 0;
      message.value = data1;
      break;
    case 0xC0:
      if (count < 2) return false;
      message.kind = Program;
      message.number = data1;
      message.value = 0;
      break;
    default:
      return false;
  }
  out = message;
  return true;
}

int captureValue(const MidiMessage& message) {
  return message.kind == Bend ? message.value >> 7 : message.value;
}

}  // namespace vexospende
