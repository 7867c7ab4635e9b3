// The field has one line and no horizontal scrolling: the wizard's names are short, and
// whatever is wider than the field is clipped at its right edge.
#include "app/widgets/input.h"

#include "app/widgets/text_edit.h"
#include "app/widgets/widget_paint.h"
#include "toolkit/root.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vexospende::ui {

namespace {

// The x where the text starts. Both caretOffset and caretAt add it, so a drawn boundary and a
// hit-tested one agree.
constexpr float kTextLeft = 10.0f;
constexpr float kTextSize = 14.0f;
constexpr std::uint32_t kSelectionColour = 0x66339977;

} // namespace

// Focusable so that it receives keys. The hint is drawn while the text is empty and doubles as the
// accessible name.
Input::Input(std::string id, std::string hint) : vexo::Widget(std::move(id)), hint(std::move(hint)) {
    focusable = true;
}

// Both ends are clamped to the text length, because caret and anchor may lie beyond a text the
// owner has shortened. With text "ab", anchor 5 and caret 2, both become 2 and there is no
// selection.
bool Input::hasSelection() const {
    return anchor != kNoAnchor && std::min(anchor, text.size()) != std::min(caret, text.size());
}

std::size_t Input::selectionStart() const { return std::min({anchor, caret, text.size()}); }

std::size_t Input::selectionEnd() const {
    return std::max(std::min(anchor, text.size()), std::min(caret, text.size()));
}

// Measures the first n bytes, clamped to the text, at the given font scale, and adds the left
// inset.
float Input::caretOffset(std::size_t n, float canvasScale, const vexo::Font& font) const {
    return kTextLeft + font.measure(text.substr(0, std::min(n, text.size())), kTextSize, canvasScale);
}

// Relies on the theme and scale saved by the last paint. Before the first paint it returns the end
// of the text.
std::size_t Input::caretAt(float x) const {
    if (paintTheme == nullptr || paintTheme->regular == nullptr) {
        return text.size();
    }
    // One pass: the width of each prefix grows by the next character's advance, summed the
    // way measuring the prefix sums it, so every boundary's x is the one caretOffset gives.
    vexo::TextWidth width(*paintTheme->regular, kTextSize, paintScale);
    // Starts at boundary 0. A later boundary replaces the best one only when it is strictly
    // closer, so on a tie the earlier boundary wins.
    std::size_t best = 0;
    float bestDistance = std::fabs(kTextLeft + width.width() - x);
    const auto consider = [&](std::size_t boundary, float prefixWidth) {
        const float distance = std::fabs(kTextLeft + prefixWidth - x);
        if (distance < bestDistance) {
            best = boundary;
            bestDistance = distance;
        }
    };
    const std::string_view all(text);
    std::size_t at = 0;
    // Each pass decodes one character; decodeUtf8Step moves `at` past the bytes it used.
    while (at < all.size()) {
        const std::size_t start = at;
        const std::uint32_t character = vexo::decodeUtf8Step(all, at);
        // Only in broken UTF-8 does a boundary fall inside the bytes one character took: the
        // prefix that ends there ends in a shorter character of its own.
        for (std::size_t b = nextBoundary(text, start); b < std::min(at, all.size()); b = nextBoundary(text, b)) {
            std::size_t cut = start;
            consider(b, width.widthWith(vexo::decodeUtf8Step(all.substr(0, b), cut)));
        }
        width.add(character);
        // The end of the character counts as a caret position only where the text ends or the next
        // byte starts a new character rather than continuing one.
        if (at >= all.size() || !isContinuation(static_cast<unsigned char>(all[at]))) {
            consider(std::min(at, all.size()), width.width());
        }
    }
    return best;
}

// The anchor is cleared even when nothing was selected, which ends any empty selection.
void Input::eraseSelection() {
    if (hasSelection()) {
        const std::size_t start = selectionStart();
        text.erase(start, selectionEnd() - start);
        caret = start;
    }
    anchor = kNoAnchor;
}

// Does nothing without a selection or without a clipboard hook on the root.
void Input::copySelection() {
    if (!hasSelection()) {
        return;
    }
    vexo::Root* root = findRoot();
    if (root == nullptr || !root->setClipboardText) {
        return;
    }
    root->setClipboardText(text.substr(selectionStart(), selectionEnd() - selectionStart()));
}

// The clipboard text is reduced to a single line first; when nothing is left, nothing is inserted,
// though the key handlers still report an edit.
void Input::paste() {
    vexo::Root* root = findRoot();
    if (root == nullptr || !root->clipboardText) {
        return;
    }
    const std::string pasted = singleLineText(root->clipboardText());
    if (!pasted.empty()) {
        insert(pasted);
    }
}

// A selection is replaced by the inserted text. The room is the byte limit minus the current
// length, and it is zero once the text is at or over the limit. With two bytes of room and a
// three-byte character, kept is 0 and the caret stays at the insertion point.
void Input::insert(const std::string& inserted) {
    if (hasSelection()) {
        eraseSelection();
    }
    const std::size_t at = std::min(caret, text.size());
    // Beyond its limit the field takes only the characters that still fit whole.
    const std::size_t room = kMaxFieldBytes - std::min(text.size(), kMaxFieldBytes);
    const std::size_t kept = fittingLength(inserted, room);
    text.insert(at, inserted, 0, kept);
    anchor = kNoAnchor;
    caret = at + kept;
}

// When extending, the anchor is set only if none exists yet. Repeated Shift+arrow moves therefore
// keep the first anchor and grow or shrink the selection from it.
void Input::moveCaret(std::size_t to, bool extend) {
    if (!extend) {
        anchor = kNoAnchor;
    } else if (anchor == kNoAnchor) {
        anchor = std::min(caret, text.size());
    }
    caret = to;
}

void Input::selectAll() {
    anchor = 0;
    caret = text.size();
}

// Runs onChange, then repaints, for every editing key, even when nothing changed (a cut without a
// selection, an empty paste). onChange can thus fire with the text unchanged.
bool Input::edited() {
    if (onChange) {
        onChange();
    }
    repaint();
    return true;
}

// For caret and selection moves only: it repaints but does not call onChange.
bool Input::viewed() {
    repaint();
    return true;
}

// Saves the theme and scale so that caretAt, called between paints, measures exactly as this paint
// did.
void Input::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    paintTheme = &theme;
    paintScale = canvas.scale;
    const float w = rect.w;
    const float h = rect.h;
    std::uint32_t border = theme.line;
    // The border colour follows validate's verdict: negative gives the error colour, positive the
    // accent, and zero the normal line.
    if (validate) {
        const int verdict = validate();
        border = verdict < 0 ? kErrorColour : verdict > 0 ? theme.accent : theme.line;
    }
    fillRoundRect(canvas, 0.0f, 0.0f, w, h, theme.radius, border);
    fillRoundRect(canvas, 2.0f, 2.0f, w - 4.0f, h - 4.0f, theme.radius - 1.0f, kDarkWell);

    const vexo::gfx::StateGuard state(canvas.context());
    // The clip starts at x 6, four pixels before the text, and cuts off whatever runs past the
    // right edge.
    clipLocal(canvas, 6.0f, 2.0f, w - 12.0f, h - 4.0f);
    vexo::Font& regular = *theme.regular;
    if (hasSelection()) {
        const float from = caretOffset(selectionStart(), canvas.scale, regular);
        const float to = caretOffset(selectionEnd(), canvas.scale, regular);
        fillRect(canvas, from, 7.0f, to - from, h - 14.0f, kSelectionColour);
    }
    const float baseline = h / 2.0f + 5.0f;
    if (text.empty()) {
        regular.draw(canvas, hint, kTextLeft, baseline, kTextSize, theme.mutedText);
    } else {
        regular.draw(canvas, text, kTextLeft, baseline, kTextSize, theme.text);
    }
    // The caret is a bar 2 pixels wide, starting one pixel right of its boundary, and is shown
    // only while the field is focused.
    if (isFocused()) {
        fillRect(canvas, caretOffset(caret, canvas.scale, regular) + 1.0f, 7.0f, 2.0f, h - 14.0f, kBrightMark);
    }
}

// A press or release of any other button is consumed without moving the caret. A move during a
// drag still follows the pointer, so a drag begun with button 0 carries on.
bool Input::onPointer(const vexo::PointerEvent& event) {
    if (event.button != 0) {
        if (event.kind == vexo::kPointerPress || event.kind == vexo::kPointerRelease) {
            return true;
        }
        if (event.kind == vexo::kPointerMove && dragging) {
            caret = caretAt(event.x);
            return viewed();
        }
        return false;
    }
    switch (event.kind) {
    case vexo::kPointerPress: {
        const std::size_t at = caretAt(event.x);
        // With Shift held, a press extends the existing selection, or starts one from the current
        // caret.
        if (!event.shift) {
            anchor = at;
        } else if (anchor == kNoAnchor) {
            anchor = std::min(caret, text.size());
        }
        caret = at;
        dragging = true;
        return viewed();
    }
    case vexo::kPointerMove:
        if (!dragging) {
            return false;
        }
        caret = caretAt(event.x);
        return viewed();
    case vexo::kPointerRelease:
        dragging = false;
        // A click without a drag leaves caret equal to anchor, so the empty anchor is dropped. The
        // comparison uses the unclamped values.
        if (caret == anchor) {
            anchor = kNoAnchor;
        }
        return true;
    case vexo::kPointerDoubleClick:
        selectAll();
        return viewed();
    default:
        return false;
    }
}

bool Input::onKey(const vexo::KeyEvent& event) {
    const std::size_t length = text.size();
    const std::size_t at = std::min(caret, length);
    switch (event.code) {
    case vexo::kKeyLeft:
        // Without Shift, Left collapses a selection to its start instead of moving; Right below
        // collapses it to its end.
        if (!event.shift && hasSelection()) {
            caret = selectionStart();
            anchor = kNoAnchor;
        } else {
            moveCaret(previousBoundary(text, at), event.shift);
        }
        return viewed();
    case vexo::kKeyRight:
        if (!event.shift && hasSelection()) {
            caret = selectionEnd();
            anchor = kNoAnchor;
        } else {
            moveCaret(nextBoundary(text, at), event.shift);
        }
        return viewed();
    case vexo::kKeyHome:
        moveCaret(0, event.shift);
        return viewed();
    case vexo::kKeyEnd:
        moveCaret(length, event.shift);
        return viewed();
    case vexo::kKeyBackspace: {
        if (hasSelection()) {
            eraseSelection();
            return edited();
        }
        // Backspace at the start is consumed but changes nothing.
        if (at == 0) {
            return true;
        }
        const std::size_t start = previousBoundary(text, at);
        text.erase(start, at - start);
        caret = start;
        // An empty selection's anchor left at the old caret would now select text the user
        // never chose.
        anchor = kNoAnchor;
        return edited();
    }
    case vexo::kKeyDelete:
        // Shift+Delete cuts the selection: it copies it, then erases it.
        if (event.shift) {
            if (hasSelection()) {
                copySelection();
                eraseSelection();
            }
            return edited();
        }
        if (hasSelection()) {
            eraseSelection();
            return edited();
        }
        // Delete at the end is consumed but changes nothing.
        if (at == length) {
            return true;
        }
        text.erase(at, nextBoundary(text, at) - at);
        return edited();
    case vexo::kKeyEnter:
        if (onEnter) {
            onEnter();
        }
        return true;
    case vexo::kKeySpace:
        // The host follows the Space key with the typed blank, which the character path
        // inserts; inserting here as well would give two blanks for one press.
        return true;
    case vexo::kKeyCharacter:
        // A character that is not typable returns false, so other handlers may take it.
        if (!isTypable(event.character)) {
            return false;
        }
        insert(encodeUtf8(event.character));
        return edited();
    case vexo::kKeyInsert:
        // Ctrl+Insert copies and Shift+Insert pastes; plain Insert is not handled.
        if (event.ctrl) {
            copySelection();
            return true;
        }
        if (event.shift) {
            paste();
            return edited();
        }
        return false;
    case vexo::kKeyShortcut:
        // The shortcut letters are matched in lower case only.
        switch (event.character) {
        case 'a':
            selectAll();
            return viewed();
        case 'c':
            copySelection();
            return true;
        case 'x':
            if (hasSelection()) {
                copySelection();
                eraseSelection();
            }
            return edited();
        case 'v':
            paste();
            return edited();
        default:
            return false;
        }
    default:
        return false;
    }
}

// The drop point is ignored: the text goes in at the caret, replacing any selection. onChange runs
// even when the cleaned text is empty.
void Input::textDropped(const std::string& dropped, vexo::Point /*local*/) {
    const std::string cleaned = singleLineText(dropped);
    if (!cleaned.empty()) {
        insert(cleaned);
    }
    if (onChange) {
        onChange();
    }
    repaint();
}

// The hint serves as the accessible name and the typed text as the value.
vexo::AccessInfo Input::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleText;
    info.name = hint;
    info.value = text;
    return info;
}

} // namespace vexospende::ui
