#include "tests/app/widget_harness.h"

#include "toolkit/canvas.h"
#include "toolkit/clock.h"
#include "toolkit/gfx/context.h"

namespace vexospende::testing {

std::unique_ptr<vexo::Theme> programTheme() {
    auto theme = std::make_unique<vexo::Theme>();
    theme->background = 0xff1b1e24;
    theme->surface = 0xff23262e;
    theme->line = 0xff3a3f4b;
    theme->accent = 0xff79c7a3;
    theme->text = 0xffe8e6df;
    theme->mutedText = 0xffb9b6ad;
    theme->focusRing = 0xff79c7a3;
    theme->auxColour = 0x80000000;
    theme->radius = 4.0f;
    theme->auxMetric = 2.0f;
    theme->focusWidth = 2.0f;
    theme->focusGap = 2.0f;
    theme->regular = &vexo::regularFont();
    theme->bold = &vexo::boldFont();
    return theme;
}

FakeClock::FakeClock() {
    vexo::setClock([this] { return now; });
}

FakeClock::~FakeClock() { vexo::setClock({}); }

TextRecorder::TextRecorder() {
    vexo::textDrawHook = [this](const vexo::TextDrawInfo& info) { texts.push_back(info); };
}

TextRecorder::~TextRecorder() { vexo::textDrawHook = {}; }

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
    root = std::make_unique<vexo::Root>(std::move(group), size, programTheme(), 1.0f, 1.0f);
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

WidgetHarness::~WidgetHarness() { root.reset(); }

void WidgetHarness::send(const vexo::Event& event) { root->handleEvent(event); }

void WidgetHarness::press(float x, float y, std::int32_t button, bool shift) {
    clock.advance(1000.0);
    vexo::Event e;
    e.type = vexo::kEventPress;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    send(e);
}

void WidgetHarness::release(float x, float y, std::int32_t button) {
    clock.advance(20.0);
    vexo::Event e;
    e.type = vexo::kEventRelease;
    e.x = x;
    e.y = y;
    e.button = button;
    send(e);
}

void WidgetHarness::click(float x, float y, std::int32_t button) {
    press(x, y, button);
    release(x, y, button);
}

void WidgetHarness::doubleClick(float x, float y) {
    click(x, y);
    clock.advance(80.0);
    vexo::Event e;
    e.type = vexo::kEventPress;
    e.x = x;
    e.y = y;
    send(e);
    release(x, y);
}

void WidgetHarness::move(float x, float y) {
    vexo::Event e;
    e.type = vexo::kEventMove;
    e.x = x;
    e.y = y;
    send(e);
}

void WidgetHarness::wheel(float x, float y, float amount) {
    vexo::Event e;
    e.type = vexo::kEventScroll;
    e.x = x;
    e.y = y;
    e.scroll = amount;
    send(e);
}

void WidgetHarness::key(std::int32_t hostKey, bool shift, bool ctrl) {
    vexo::Event e;
    e.type = vexo::kEventKeyDown;
    e.key = hostKey;
    e.shift = shift;
    e.ctrl = ctrl;
    send(e);
    e.type = vexo::kEventKeyUp;
    send(e);
}

void WidgetHarness::shortcut(char letter) {
    vexo::Event e;
    e.type = vexo::kEventKeyDown;
    e.character = static_cast<unsigned char>(letter);
    e.ctrl = true;
    send(e);
}

void WidgetHarness::type(std::uint32_t character) {
    vexo::Event e;
    e.type = vexo::kEventText;
    e.character = character;
    send(e);
}

void WidgetHarness::spaceBar() {
    vexo::Event down;
    down.type = vexo::kEventKeyDown;
    down.key = vexo::kHostKeySpace;
    send(down);
    type(' ');
    down.type = vexo::kEventKeyUp;
    send(down);
}

vexo::gfx::Image WidgetHarness::paint(float scale) {
    root->invalidateAll();
    int w = 0;
    int h = 0;
    root->viewSize(w, h);
    vexo::gfx::Image frame(static_cast<int>(w * scale), static_cast<int>(h * scale), vexo::gfx::Format::prgb32);
    vexo::gfx::Context context(frame);
    context.scale(scale, scale);
    vexo::Canvas canvas(context, scale);
    root->paint(canvas);
    context.end();
    return frame;
}

void WidgetHarness::clearDamage() {
    root->dirtyRects.clear();
    root->dirtyBounds = {};
}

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
