// Hands mail links and web addresses to the user's mail program or browser.
#pragma once

#include <string>

namespace vexospende {

// Only "mailto:" and "https://" addresses reach the shell; true when the shell took it.
bool shellOpen(const std::string& url);

} // namespace vexospende
