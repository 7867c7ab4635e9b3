// Choosing a name always reports it, also the one already chosen: the owner reopens the input,
// which is how a user retries a device that failed to open.
#include "app/widgets/device_list.h"

#include "app/widgets/wheel_scroll.h"
#include "app/widgets/widget_paint.h"
#include "app/widgets/words.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vexospende::ui {

namespace {

// Row pitch; a selected row's band is 28 high at y + 1, which leaves a one-pixel gap on each side.
constexpr float kRowHeight = 30.0f;

} // namespace

// Focusable so that Up and Down reach onKey.
DeviceList::DeviceList() : vexo::Widget(std::string()) { focusable = true; }

// `selected` is set before the callback runs, so the owner already sees the new choice when it is
// called.
void DeviceList::pick(const std::string& name) {
    selected = name;
    if (onSelect) {
        onSelect(name);
    }
    repaint();
}

// The clip keeps partly scrolled rows inside the rounded surface, and the StateGuard removes the
// clip again. A row is skipped only when it lies wholly outside the view: with scroll 45, row 0 at
// y -45 is skipped, while row 1 at y -15 is drawn partly.
void DeviceList::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    fillRoundRect(canvas, 0.0f, 0.0f, w, h, theme.radius, theme.surface);
    const vexo::gfx::StateGuard state(canvas.context());
    clipLocal(canvas, 0.0f, 0.0f, w, h);
    if (names.empty()) {
        Words::wrapInto(canvas, theme, emptyText, 14.0f, 14.0f, 10.0f, w - 28.0f, theme.mutedText);
    }
    vexo::Font& regular = *theme.regular;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const float y = kRowHeight * static_cast<float>(i) - scroll;
        if (y + kRowHeight < 0.0f || y > h) {
            continue;
        }
        if (names[i] == selected) {
            fillRect(canvas, 2.0f, y + 1.0f, w - 4.0f, 28.0f, kRaisedFace);
            fillRect(canvas, 2.0f, y + 1.0f, 3.0f, 28.0f, theme.accent);
        }
        // `available` may be shorter than `names`; a name without a flag is drawn muted, as if
        // unavailable.
        const bool isAvailable = i < available.size() && available[i];
        regular.draw(canvas, names[i], 16.0f, y + 20.0f, 14.0f, isAvailable ? theme.text : theme.mutedText);
    }
    // The strip covers the bottom 26 pixels and hides any rows painted beneath it.
    if (!hint.empty()) {
        fillRect(canvas, 2.0f, h - 26.0f, w - 4.0f, 24.0f, 0xff1c2622);
        regular.draw(canvas, hint, 16.0f, h - 9.0f, 13.0f, theme.accent);
    }
}

bool DeviceList::onPointer(const vexo::PointerEvent& event) {
    if (event.kind == vexo::kPointerWheel) {
        const float contentHeight = kRowHeight * static_cast<float>(names.size());
        // The scroll limit passed to scrolledByWheel is the content height minus the visible
        // height.
        scroll = scrolledByWheel(scroll, event.wheel, kRowHeight, contentHeight - rect.h);
        repaint();
        return true;
    }
    if (event.kind != vexo::kPointerPress) {
        return false;
    }
    // Turns the press into a row index: with y 50 and scroll 45, (50 + 45) / 30 = 3.17, which
    // truncates to row 3.
    const double row = std::trunc((static_cast<double>(event.y) + scroll) / kRowHeight);
    // Written so that NaN also misses every row.
    if (row >= 0.0 && row < static_cast<double>(names.size())) {
        pick(names[static_cast<std::size_t>(row)]);
    }
    // A press is consumed even when it misses every row.
    return true;
}

bool DeviceList::onKey(const vexo::KeyEvent& event) {
    if (event.code != vexo::kKeyUp && event.code != vexo::kKeyDown) {
        return false;
    }
    if (names.empty()) {
        // With no names the key is still consumed, so it goes no further.
        return true;
    }
    // A selection that is not listed gives index == size. With four names that is 4, so Down gives
    // min(3, 5) = 3 and Up gives 4 - 1 = 3: both pick the last name.
    const auto found = std::find(names.begin(), names.end(), selected);
    const auto index = static_cast<std::size_t>(std::distance(names.begin(), found));
    const std::size_t last = names.size() - 1;
    const std::size_t next = event.code == vexo::kKeyDown ? std::min(last, index + 1) : (index == 0 ? 0 : index - 1);
    // A copy: pick hands the name to the owner, which may rewrite the list.
    pick(std::string(names[std::min(next, last)]));
    return true;
}

vexo::AccessInfo DeviceList::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleList;
    info.name = "MIDI device";
    info.value = selected;
    return info;
}

} // namespace vexospende::ui
