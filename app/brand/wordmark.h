// The brand's wordmark: a product name turned into the upper-case brand title.
#pragma once

#include <string>

namespace vexospende {

// The name with "-" and "_" as blanks, with "VEXO " put in front unless it already starts the
// name (or is the whole name). Case is kept: a lower-case brand word is not recognised.
std::string brandTitle(const std::string& name);

} // namespace vexospende
