// An interface text: one UTF-8 string, handed to translation as an argument and to
// panels as a title or message.
#pragma once

#include <string>
#include <utility>

namespace vexo {

class Text {
public:
    Text() = default;
    Text(std::string utf8) : utf8_(std::move(utf8)) {}
    Text(const char* utf8) : utf8_(utf8 ? utf8 : "") {}

    const std::string& str() const { return utf8_; }

    friend bool operator==(const Text&, const Text&) = default;

private:
    std::string utf8_;
};

}  // namespace vexo
