// Files and text dragged over the window to the widget that accepts them, and files
// dragged out of it through the host.
#include "toolkit/root.h"

#include <utility>

namespace vexo {

namespace {

constexpr int kPhaseLeave = 2;
constexpr int kPhaseDrop = 3;

}  // namespace

bool Root::dragFiles(int phase, const std::vector<std::string>& paths, float x, float y) {
  // Every target hears `filesLeave` once, before anyone else hears of the drag.
  auto leaveTarget = [this] {
    if (Widget* old = dragTarget) {
      dragTarget = nullptr;
      old->filesLeave();
    }
  };
  if (phase == kPhaseLeave || popup != nullptr) {
    leaveTarget();
    return false;
  }
  const Point p = viewToLogical(x, y);
  Widget* hit = hitTestWidget(content.get(), p.x, p.y, 0.0f, 0.0f);
  Widget* w = hit != nullptr ? hit : content.get();
  while (w != nullptr && !w->acceptsFiles(paths)) w = w->parent;

  if (w != nullptr) {
    const Rect g = w->globalRect();
    const Point local{p.x - g.x, p.y - g.y};
    if (phase == kPhaseDrop) {
      leaveTarget();
      w->filesDropped(paths, local);
    } else if (w == dragTarget) {
      w->filesOver(local);
    } else {
      leaveTarget();
      dragTarget = w;
      w->filesEnter(paths, local);
    }
    return true;
  }
  leaveTarget();
  if (acceptFilesHook && dropFilesHook && acceptFilesHook(paths)) {
    if (phase == kPhaseDrop) dropFilesHook(paths);
    return true;
  }
  return false;
}

bool Root::dragText(int phase, const std::string& text, float x, float y) {
  if (phase == kPhaseLeave || popup != nullptr || content == nullptr) return false;
  const Point p = viewToLogical(x, y);
  Widget* hit = hitTestWidget(content.get(), p.x, p.y, 0.0f, 0.0f);
  Widget* w = hit != nullptr ? hit : content.get();
  while (w != nullptr && !w->acceptsText()) w = w->parent;
  if (w == nullptr) return false;
  if (phase != kPhaseDrop) return true;
  const Rect g = w->globalRect();
  if (w->focusable) setFocus(w);
  w->textDropped(text, {p.x - g.x, p.y - g.y});
  return true;
}

bool Root::beginFileDrag(std::vector<std::string> paths, std::function<void(bool)> done) {
  if (!startFileDrag || paths.empty()) return false;
  // The press that started the drag no longer holds the pointer.
  capture = nullptr;
  return startFileDrag(std::move(paths), std::move(done));
}

}  // namespace vexo
