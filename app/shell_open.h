// Hands mail links and web addresses to the user's mail program or browser.
#pragma once

#include <cstddef>
#include <string>

namespace vexospende {

// Only "mailto:" and "https://" addresses reach the shell; true when the shell took it.
bool shellOpen(const std::string& url);

// Links of this many bytes or more are not handed to the shell in use: the mail limit on
// Windows, a smaller one under Wine, whose shell cannot take longer ones.
std::size_t shellLinkLimit();

} // namespace vexospende
