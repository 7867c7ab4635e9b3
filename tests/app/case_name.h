// Table-driven cases carry a `name`, which names each generated test.
#pragma once

#include <string>

inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };
