// A container with an optional panel and title; its children are painted by the tree walk.
#pragma once

#include "toolkit/widget.h"

#include <string>

namespace vexo {

class Group : public Widget {
 public:
  // The title is also the id and the accessible name.
  explicit Group(std::string title);
  ~Group() override = default;

  void paint(Canvas& canvas, const Theme& theme) override;
  AccessInfo access() const override;

  std::string title;
  bool framed = true;
};

}  // namespace vexo
