// One line of text, fixed or asked from a source at every paint so that it follows the
// record and the interface language.
#pragma once

#include "toolkit/widget.h"

#include <functional>
#include <string>

namespace vexo {

class Label : public Widget {
 public:
  Label(std::string id, std::string text);
  ~Label() override = default;

  void paint(Canvas& canvas, const Theme& theme) override;
  AccessInfo access() const override;

  // The source's text when a source is set, else `text`.
  std::string currentText() const;

  std::string text;
  std::function<std::string()> textSource;
  int32_t align = 0;  // 0 left, 1 centre, 2 right; anything else draws nothing
  float size = 16.0f;
  bool bold = false;
};

}  // namespace vexo
