// The JSON and readable reports of a donation record and their file stem.
#include "app/report.h"

#include "app/report_date.h"
#include "app/text_fields.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vexospende {
namespace {

// Builds the two reports of a donation record, JSON and readable text, and the stem their files
// are saved under. Both reports take the date through reportDate, so a FrozenReportDate around one
// save makes both reports and fileStem agree. toJson writes fixed header fields, the trimmed
// device, firmware and mode texts, then one array entry per captured control across all groups.
// toText writes the same facts as labelled lines, then one summary line per group, channel and
// kind, then the controls that look relative.
constexpr std::string_view kProgramId = "vexo-controller-spende";
constexpr std::string_view kProgramVersion = "1.0.0";
constexpr std::string_view kSystemName = "Windows";
constexpr std::size_t kDeviceLimit = 80;
constexpr std::size_t kFieldLimit = 40;

// Any kind other than the four named groups, out-of-range values included, is reported as Wheels;
// kindName likewise falls back to "program".
std::string_view groupName(int kind) {
  switch (kind) {
    case Knobs: return "Knobs";
    case Faders: return "Faders";
    case Pads: return "Pads";
    case Buttons: return "Buttons";
    default: return "Wheels";
  }
}

std::string_view kindName(int kind) {
  switch (kind) {
    case Cc: return "cc";
    case Note: return "note";
    case Bend: return "bend";
    case Pressure: return "pressure";
    default: return "program";
  }
}

std::string_view jsonBool(bool value) { return value ? "true" : "false"; }
std::string_view yesNo(bool value) { return value ? "yes" : "no"; }

// The group and kind names are fixed ASCII literals, so they go in unescaped; the line is indented
// to sit inside the controls array, and the caller adds the separating commas.
std::string jsonControl(const CapturedControl& control) {
  std::string line = "    {\"group\": \"";
  line += groupName(control.group);
  line += "\", \"kind\": \"";
  line += kindName(control.kind);
  line += "\", \"channel\": " + std::to_string(control.channel);
  line += ", \"number\": " + std::to_string(control.number);
  line += ", \"min\": " + std::to_string(control.min);
  line += ", \"max\": " + std::to_string(control.max);
  line += ", \"count\": " + std::to_string(control.count);
  line += ", \"relative\": ";
  line += jsonBool(isRelative(control));
  line += "}";
  return line;
}

// One line per (channel, kind) pair, in the order the pairs first occur.
void appendGroupLines(std::string& text, const CaptureGroup& group) {
  // A vector with a linear search, rather than a set, keeps the pairs in first-seen order:
  // controls cc 7 on ch1, note 36 on ch2, cc 8 on ch1 give "Knobs ch1 cc: 7 8" and "Knobs ch2
  // note: 36".
  std::vector<std::pair<int, int>> pairs;
  for (const CapturedControl& control : group.controls) {
    const std::pair<int, int> pair{control.channel, control.kind};
    bool known = false;
    for (const auto& seen : pairs) known = known || seen == pair;
    if (!known) pairs.push_back(pair);
  }
  for (const auto& [channel, kind] : pairs) {
    text += groupName(group.kind);
    text += " ch" + std::to_string(channel) + " ";
    text += kindName(kind);
    text += ":";
    // Bend and pressure have one control per channel; a number would say nothing.
    if (kind != Bend && kind != Pressure) {
      for (const CapturedControl& control : group.controls) {
        if (control.channel == channel && control.kind == kind)
          text += " " + std::to_string(control.number);
      }
    }
    text += "\n";
  }
}

// Characters Windows forbids in file names, and every byte outside printable ASCII,
// which a narrow file name may not carry across the code-page conversion intact.
bool isUnsafeInFileName(unsigned char byte) {
  constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  return byte < 0x20 || byte >= 0x7F || kForbidden.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string Donation::toJson() const {
  std::string json = "{\n  \"format\": 1,\n  \"app\": \"";
  // The program id is a fixed literal that needs no escaping, unlike the record's own texts, which
  // go through clean and jsonString.
  json += kProgramId;
  json += "\",\n";
  json += "  \"version\": " + jsonString(kProgramVersion) + ",\n";
  json += "  \"date\": " + jsonString(reportDate(*this)) + ",\n";
  json += "  \"system\": " + jsonString(kSystemName) + ",\n";
  json += "  \"device\": " + jsonString(clean(device, kDeviceLimit)) + ",\n";
  json += "  \"firmware\": " + jsonString(clean(firmware, kFieldLimit)) + ",\n";
  json += "  \"mode\": " + jsonString(clean(mode, kFieldLimit)) + ",\n";
  json += "  \"factoryState\": ";
  json += jsonBool(factoryState);
  json += ",\n  \"consent\": ";
  json += jsonBool(consent);
  json += ",\n  \"privacyTextVersion\": 1,\n  \"controls\": [";
  // Stays true while no control has been written; then the array closes as "[]" on the same line,
  // else its bracket goes on a line of its own.
  bool first = true;
  for (const CaptureGroup& group : groups) {
    for (const CapturedControl& control : group.controls) {
      json += first ? "\n" : ",\n";
      json += jsonControl(control);
      first = false;
    }
  }
  json += first ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

std::string Donation::toText() const {
  std::string text = "Vexo Controller Donation (format 1)\n";
  text += "Device: " + clean(device, kDeviceLimit) + "\n";
  // An empty firmware reads "unknown" and an empty mode "-" here, while the JSON writes both as
  // empty strings; the device has no placeholder.
  text += "Firmware: " + (firmware.empty() ? std::string("unknown") : clean(firmware, kFieldLimit)) + "\n";
  text += "Factory state: ";
  text += yesNo(factoryState);
  text += "\nMode: " + (mode.empty() ? std::string("-") : clean(mode, kFieldLimit)) + "\n";
  text += "System: ";
  text += kSystemName;
  text += "\nProgram: ";
  text += kProgramVersion;
  text += "\nDate: " + reportDate(*this) + "\n";
  text += "Consent: ";
  text += yesNo(consent);
  text += " (privacy text 1)\n";

  for (const CaptureGroup& group : groups) appendGroupLines(text, group);

  // Each relative control adds " number@chN", as in " 7@ch1 12@ch2"; the line is left out when no
  // control qualifies.
  std::string relative;
  for (const CaptureGroup& group : groups) {
    for (const CapturedControl& control : group.controls) {
      if (isRelative(control))
        relative += " " + std::to_string(control.number) + "@ch" + std::to_string(control.channel);
    }
  }
  if (!relative.empty()) text += "Possibly relative:" + relative + "\n";
  return text;
}

std::string deviceSlug(std::string_view device) {
  constexpr std::size_t kSlugLimit = 40;
  std::string slug;
  // Each run of other characters, non-ASCII bytes included, becomes one "_", and leading ones are
  // dropped because the slug is still empty: "Vexo Pad-25 (2)" gives "Vexo_Pad_25_2" once the
  // trailing "_" is stripped.
  for (const char c : device) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (letterOrDigit) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '_') {
      slug.push_back('_');
    }
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  if (slug.empty()) slug = "device";
  if (slug.size() > kSlugLimit) slug.resize(kSlugLimit);
  return slug;
}

std::string fileStem(const Donation& record) {
  // The date source can return any text, so each unsafe byte is replaced: a slash from it becomes
  // "_" and cannot name another directory.
  std::string date = reportDate(record);
  for (char& c : date) {
    if (isUnsafeInFileName(static_cast<unsigned char>(c))) c = '_';
  }
  std::string stem(kProgramId);
  stem += "-" + deviceSlug(record.device) + "-" + date;
  return stem;
}

}  // namespace vexospende
