// The file stem under which both reports of a record are saved. The reports themselves
// are members of the record (Donation::toJson, Donation::toText).
#pragma once

#include "app/donation.h"

#include <string>
#include <string_view>

namespace vexospende {

// ASCII letters and digits of the device name, every other run as one "_", at most 40
// characters, "device" when nothing is left.
std::string deviceSlug(std::string_view device);

// "vexo-controller-spende-<slug>-<date>", without extension. The date part keeps only
// characters that are safe in a file name, so a date source can never point the file
// into another directory.
std::string fileStem(const Donation& record);

}  // namespace vexospende
