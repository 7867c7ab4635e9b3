// A headless Root around the wizard's widgets (on the toolkit's Root test support): scripted
// input as the window host reports it, clipboard hooks, frames painted into images and a
// record of every text drawn.
#pragma once

#include "tests/toolkit/root_support.h"
#include "toolkit/event.h"
#include "toolkit/font.h"
#include "toolkit/gfx/image.h"
#include "toolkit/group.h"
#include "toolkit/root.h"
#include "toolkit/theme.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexospende::testing {

// Every text drawn while it lives, with its colour, size and device-pixel bounds.
class TextRecorder {
public:
    TextRecorder();
    ~TextRecorder();
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;
    // The last drawing of exactly this text; null when it was not drawn.
    const vexo::TextDrawInfo* find(const std::string& text) const;
    std::vector<vexo::TextDrawInfo> texts;
};

class WidgetHarness {
public:
    explicit WidgetHarness(vexo::Size size = {900.0f, 660.0f});
    ~WidgetHarness();

    template <class T>
    T* place(std::unique_ptr<T> widget, vexo::Rect rect) {
        T* placed = content->add(std::move(widget));
        placed->setRect(rect);
        return placed;
    }

    // Positions in root units. A press comes a second after the last event, so it is never
    // taken for the second half of a double click unless doubleClick asks for that.
    void press(float x, float y, std::int32_t button = 0, bool shift = false);
    void release(float x, float y, std::int32_t button = 0);
    void click(float x, float y, std::int32_t button = 0);
    void doubleClick(float x, float y);
    void move(float x, float y);
    void wheel(float x, float y, float amount);
    // Key down and up of a special key (host index).
    void key(std::int32_t hostKey, bool shift = false, bool ctrl = false);
    // Ctrl with a letter key, as the host reports it: no key index, the character.
    void shortcut(char letter);
    // The host's text event of one typed character.
    void type(std::uint32_t character);
    // One press of the space bar as the host reports it: the Space key, then the blank.
    void spaceBar();
    void focus(vexo::Widget* widget) { root->setFocus(widget); }

    // The whole view painted at `scale` device pixels per unit.
    vexo::gfx::Image paint(float scale = 1.0f);
    void clearDamage();
    // Whether any dirty rectangle touches the widget's area.
    bool damaged(const vexo::Widget& widget) const;

    vexo::testing::FakeClock clock;
    std::unique_ptr<vexo::Root> root;
    vexo::Group* content = nullptr;
    std::string clipboard;
    int clipboardWrites = 0;
    int clipboardReads = 0;

private:
    void send(const vexo::Event& event);
};

} // namespace vexospende::testing
