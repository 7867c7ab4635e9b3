// The promise of a one-entry rewrite, checked from outside: every entry that could be
// read before is read after with its value, the new entry is read by the settings scan
// (and the zoom by its plain search too), the zoom's plain search reads the same zoom when
// another entry is set, and no old byte is gone unless a copy holds them all.
// Shared by the table tests and the fuzz target; builds on any system.
#pragma once

#include <optional>
#include <string>

namespace prefs_test {

// What went wrong when `key` was set to `value` in a file that held `before` (empty for
// a missing file) and afterwards holds `after`, with `backup` beside it (nothing when
// there is no copy). Empty when nothing did.
std::string rewriteFault(const std::string& before, const std::optional<std::string>& after,
                         const std::optional<std::string>& backup, const std::string& key, const std::string& value);

}  // namespace prefs_test
