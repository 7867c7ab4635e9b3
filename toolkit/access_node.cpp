// Accessibility names with their context prefix and unit, and the tree walk.
#include "toolkit/access_node.h"

#include "toolkit/access_text.h"
#include "toolkit/root.h"
#include "toolkit/widget.h"

namespace vexo {

namespace {

// "Output" before "Gain" gives "Output Gain"; a name that already says it is left alone.
void prefixName(std::string& name, const std::string& context) {
  const std::string prefix = translateText(context);
  if (!prefix.empty() && name.find(prefix) == std::string::npos) name = prefix + " " + name;
}

}  // namespace

AccessInfo accessNode(const Widget& widget) {
  AccessInfo info = widget.access();
  if (info.role == kRoleToggle && !info.hasRange && (info.value == "on" || info.value == "off")) {
    info.hasRange = true;
    info.rangeMin = 0.0f;
    info.rangeMax = 1.0f;
    info.rangeValue = info.value == "on" ? 1.0f : 0.0f;
  }
  info.name = translateText(info.name);
  info.value = translateText(info.value);

  if (!widget.accessContext.empty()) {
    if (!info.name.empty()) prefixName(info.name, widget.accessContext);
  } else if (widget.accessGroupPrefix && !widget.bindings.empty() && !info.name.empty()) {
    // The nearest titled group names the control's context; the top of the tree never does.
    for (const Widget* up = widget.parent; up != nullptr && up->parent != nullptr; up = up->parent) {
      const AccessInfo group = up->access();
      if (group.role == kRoleGroup && !group.name.empty()) {
        prefixName(info.name, group.name);
        break;
      }
    }
  }

  if (!widget.accessUnit.empty() && isPlainNumber(info.value)) {
    info.value += " " + translateText(widget.accessUnit);
  }

  if (!widget.accessDescription.empty()) {
    info.description = widget.accessDescription;
  } else if (const TextHook& hook = textHook()) {
    info.description = hook(widget);
  } else {
    info.description.clear();
  }
  return info;
}

void visitAccessSubtree(const Widget& widget, int32_t depth, const AccessVisitor& visitor) {
  if (!widget.visible) return;
  {
    const AccessInfo node = accessNode(widget);
    visitor(depth, widget, node);
  }
  for (const auto& child : widget.children) visitAccessSubtree(*child, depth + 1, visitor);
}

void visitAccessTree(const Widget& top, const AccessVisitor& visitor) {
  visitAccessSubtree(top, 0, visitor);
}

void Root::visitAccess(const AccessVisitor& visitor) const {
  visitAccessTree(*content, visitor);
  if (popup != nullptr) visitAccessTree(*popup, visitor);
}

}  // namespace vexo
