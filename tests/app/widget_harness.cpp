/*
 * Hosts widgets under a Root over an unframed, unnamed Group and turns clicks, keys, wheel turns
 * and typed characters into events for Root::handleEvent. Presses and releases advance a test
 * clock so that separate clicks lie far apart in time. The root's clipboard goes to a string in
 * the harness, with counted reads and writes. Damage is read from the root's dirty rectangles:
 * clearDamage empties them and paint refills them by invalidating everything. While a TextRecorder
 * lives, it collects every text draw through the global hook.
 */
#include "tests/app/widget_harness.h"

namespace vexospende::testing {

using vexo::testing::keyEvent;
using vexo::testing::pointerEvent;

// Only one recorder works at a time. Constructing one replaces the global hook, and the destructor
// empties it even if a later recorder set it.
TextRecorder::TextRecorder() {
    vexo::textDrawHook = [this](const vexo::TextDrawInfo& info) { texts.push_back(info); };
}

TextRecorder::~TextRecorder() { vexo::textDrawHook = {}; }

// Searches newest first, so a text drawn in several paints returns its last draw. The pointer is
// valid only until `texts` grows again.
const vexo::TextDrawInfo* TextRecorder::find(const std::string& text) const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->text == text) {
            return &*it;
        }
    }
    return nullptr;
}

WidgetHarness::WidgetHarness(vexo::Size size) {
    auto group = std::make_unique<vexo::Group>(std::string());
    group->framed = false;
    content = group.get();
    root = std::make_unique<vexo::Root>(std::move(group), size, vexo::testing::programTheme(), 1.0f, 1.0f);
    root->clipboardText = [this] {
        ++clipboardReads;
        return clipboard;
    };
    root->setClipboardText = [this](const std::string& text) {
        ++clipboardWrites;
        clipboard = text;
        return true;
    };
}

// Destroys the root, and with it the placed widgets and the clipboard lambdas that capture this,
// before the harness's other members.
WidgetHarness::~WidgetHarness() { root.reset(); }

void WidgetHarness::send(const vexo::Event& event) { root->handleEvent(event); }

// Each press comes 1000 clock units after the previous event, so consecutive click() calls are
// never near each other in time.
void WidgetHarness::press(float x, float y, std::int32_t button, bool shift) {
    clock.advance(1000.0);
    vexo::Event e = pointerEvent(vexo::kEventPress, x, y, button);
    e.shift = shift;
    send(e);
}

void WidgetHarness::release(float x, float y, std::int32_t button) {
    clock.advance(20.0);
    send(pointerEvent(vexo::kEventRelease, x, y, button));
}

void WidgetHarness::click(float x, float y, std::int32_t button) {
    press(x, y, button);
    release(x, y, button);
}

// The second press is sent directly instead of through press(), so it follows the first release by
// only 80 units and never carries shift.
void WidgetHarness::doubleClick(float x, float y) {
    click(x, y);
    clock.advance(80.0);
    send(pointerEvent(vexo::kEventPress, x, y));
    release(x, y);
}

void WidgetHarness::move(float x, float y) { send(pointerEvent(vexo::kEventMove, x, y)); }

void WidgetHarness::wheel(float x, float y, float amount) { send(vexo::testing::scrollEvent(x, y, amount)); }

void WidgetHarness::key(std::int32_t hostKey, bool shift, bool ctrl) {
    send(keyEvent(vexo::kEventKeyDown, hostKey, 0, shift, ctrl));
    send(keyEvent(vexo::kEventKeyUp, hostKey, 0, shift, ctrl));
}

// Sends only a key-down with ctrl and the letter as its character, with no host key and no key-up.
void WidgetHarness::shortcut(char letter) {
    send(keyEvent(vexo::kEventKeyDown, 0, static_cast<unsigned char>(letter), false, true));
}

void WidgetHarness::type(std::uint32_t character) { send(vexo::testing::textEvent(character)); }

// A space is sent as key-down, then the blank as typed text, then key-up, so widgets that react to
// either the key or the text both see it.
void WidgetHarness::spaceBar() {
    send(keyEvent(vexo::kEventKeyDown, vexo::kHostKeySpace));
    type(' ');
    send(keyEvent(vexo::kEventKeyUp, vexo::kHostKeySpace));
}

// invalidateAll makes every widget draw and marks the whole root damaged, so call clearDamage
// before checking damage afterwards.
vexo::gfx::Image WidgetHarness::paint(float scale) {
    root->invalidateAll();
    return vexo::testing::paintFrame(*root, scale);
}

void WidgetHarness::clearDamage() {
    root->dirtyRects.clear();
    root->dirtyBounds = {};
}

// Rectangles that only share an edge do not count as overlapping, because every comparison is
// strict.
bool WidgetHarness::damaged(const vexo::Widget& widget) const {
    const vexo::Rect area = widget.globalRect();
    for (const vexo::Rect& r : root->dirtyRects) {
        if (r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h && area.y < r.y + r.h) {
            return true;
        }
    }
    return false;
}

} // namespace vexospende::testing
