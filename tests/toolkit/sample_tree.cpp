// The sample window's layout.
#include "sample_tree.h"

#include "root_support.h"

namespace vexo::testing {

namespace {

// Sets rect only after add() has taken ownership, and returns the raw pointer, which the parent
// keeps alive.
template <class T>
T* place(Widget& parent, std::unique_ptr<T> widget, Rect r) {
  T* raw = parent.add(std::move(widget));
  raw->rect = r;
  return raw;
}

// The text also serves as the label's id; the size defaults to 15 and the weight to regular.
Label* label(Widget& parent, const std::string& text, Rect r, float size = 15.0f, bool bold = false) {
  Label* l = place(parent, std::make_unique<Label>(text, text), r);
  l->size = size;
  l->bold = bold;
  return l;
}

}  // namespace

// `t` points into the heap-allocated SampleTree, so the callbacks that capture it stay valid after
// the unique_ptr is returned. Every button shares the `count` action, which increments clicks.
std::unique_ptr<SampleTree> buildSampleTree(float maxZoom) {
  auto tree = std::make_unique<SampleTree>();
  SampleTree* t = tree.get();
  auto content = std::make_unique<Group>("");
  content->framed = false;
  Group& top = *content;
  auto count = [t] { ++t->clicks; };

  t->title = label(top, "Controller donation", {32, 28, 500, 30}, 24.0f, true);
  label(top, "Record every control of your device and send the layout to us.", {32, 60, 700, 22}, 15.0f);

  t->device = place(top, std::make_unique<Group>("Device"), {32, 104, 408, 240});
  label(*t->device, "MIDI input", {16, 40, 200, 22}, 14.0f);
  t->inputName = label(*t->device, "Pocket Keys 25", {16, 66, 376, 24}, 17.0f, true);
  label(*t->device, "Firmware", {16, 104, 200, 22}, 14.0f);
  label(*t->device, "2.1.4", {16, 128, 200, 22}, 15.0f);
  label(*t->device, "Factory state", {16, 168, 200, 22}, 14.0f);
  label(*t->device, "Yes", {16, 192, 200, 22}, 15.0f);

  t->capture = place(top, std::make_unique<Group>("Capture"), {460, 104, 408, 240});
  label(*t->capture, "Move or press each control once.", {16, 40, 376, 22}, 14.0f);
  label(*t->capture, "Knobs", {16, 80, 200, 22}, 15.0f);
  label(*t->capture, "Faders", {16, 108, 200, 22}, 15.0f);
  label(*t->capture, "Pads", {16, 136, 200, 22}, 15.0f);
  t->found = label(*t->capture, "8 of 8 found", {176, 80, 216, 22}, 15.0f);
  // An align of 2 puts the text at the right end of its rect, as the stock label tests check.
  t->found->align = 2;
  label(*t->capture, "3 of 8 found", {176, 108, 216, 22}, 15.0f)->align = 2;
  label(*t->capture, "not yet", {176, 136, 216, 22}, 15.0f)->align = 2;

  // Buttons stand on the window's background, where their face stands out.
  t->refresh = place(top, std::make_unique<Button>("Refresh", count), {32, 368, 120, 36});
  t->open = place(top, std::make_unique<Button>("Open", count), {164, 368, 120, 36});
  t->knobs = place(top, std::make_unique<Button>("Knobs", count), {460, 368, 124, 36});
  t->faders = place(top, std::make_unique<Button>("Faders", count), {602, 368, 124, 36});
  t->pads = place(top, std::make_unique<Button>("Pads", count), {744, 368, 124, 36});

  // The empty text is never shown: textSource is read at paint time, so assigning statusText
  // changes what the label draws.
  t->status = label(top, "", {32, 600, 400, 24}, 14.0f);
  t->status->textSource = [t] { return t->statusText; };
  t->back = place(top, std::make_unique<Button>("Back", count), {584, 592, 132, 40});
  t->start = place(top, std::make_unique<Button>("Start", count), {732, 592, 132, 40});

  // The Root is built last, after the whole tree exists; its minimum zoom is fixed at 1.
  t->root = std::make_unique<Root>(std::move(content), Size{900, 660}, programTheme(), 1.0f, maxZoom);
  return tree;
}

}  // namespace vexo::testing
