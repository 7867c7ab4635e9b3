// A single-line text field with caret, selection, pointer selection and the clipboard.
#pragma once

#include "toolkit/widget.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vexo {
class Font;
}

namespace vexospende::ui {

class Input : public vexo::Widget {
public:
    // The value of `anchor` when nothing is selected.
    static constexpr std::size_t kNoAnchor = static_cast<std::size_t>(-1);

    Input(std::string id, std::string hint);

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    bool onPointer(const vexo::PointerEvent& event) override;
    bool onKey(const vexo::KeyEvent& event) override;
    bool editsText() const override { return true; }
    bool acceptsText() const override { return true; }
    // Inserts the text at the caret, made fit for one line; the drop point is not used.
    void textDropped(const std::string& text, vexo::Point local) override;
    vexo::AccessInfo access() const override;

    // The local x of byte position n at size 14.
    float caretOffset(std::size_t n, float canvasScale, const vexo::Font& font) const;
    // The character boundary nearest to a local x (the earlier one on a tie); the text's
    // length before the first paint.
    std::size_t caretAt(float x) const;
    void eraseSelection();
    // Copy and paste go through the clipboard hooks of the nearest Root; without a Root or
    // hook they do nothing.
    void copySelection();
    void paste();
    // Replaces the selection, if any, and leaves the caret after the inserted text; of text
    // that would take the field beyond kMaxFieldBytes only the characters that fit go in.
    void insert(const std::string& inserted);

    std::string text;
    // Shown muted while the text is empty.
    std::string hint;
    // Asked at every paint: negative draws the error border, positive the accent border.
    std::function<int()> validate;
    std::function<void()> onEnter;
    // Called after every edit by keys or a drop, not by the owner's own writes.
    std::function<void()> onChange;
    // Byte positions; either may lie past the end after the owner replaced the text, and
    // counts as the end then.
    std::size_t caret = 0;
    std::size_t anchor = kNoAnchor;
    bool dragging = false;
    // The theme and scale of the last paint, for turning pointer positions into positions.
    const vexo::Theme* paintTheme = nullptr;
    float paintScale = 1.0f;

private:
    bool hasSelection() const;
    std::size_t selectionStart() const;
    std::size_t selectionEnd() const;
    // With `extend`, a selection starts at the caret if none exists; without, it ends.
    void moveCaret(std::size_t to, bool extend);
    void selectAll();
    // The endings of the key table: an edit tells the owner, a view change only repaints.
    bool edited();
    bool viewed();
};

} // namespace vexospende::ui
