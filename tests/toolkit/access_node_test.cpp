/*
 * Tests accessNode, which turns a widget's raw AccessInfo into what the accessibility tree
 * reports, and Root::visitAccess, which walks the visible widgets. Each case builds stock Button,
 * Label and Group widgets, or the Described probe that reports a fixed AccessInfo. It then sets
 * per-widget fields such as accessContext, accessUnit, accessGroupPrefix or bindings, and checks
 * the role, name, value, range, description and actions that come out. The translator and text
 * hook are process-wide, so the fixture clears both after every test to keep the cases
 * independent.
 */
#include "toolkit/access_node.h"

#include "root_support.h"
#include "toolkit/access_text.h"
#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo {
namespace {

// A widget that describes itself with whatever the test sets.
class Described : public testing::Probe {
 public:
  // The id is forwarded to Probe; the description hook test reads it back through Widget::id.
  Described(std::string id, AccessInfo info) : Probe(std::move(id), {}), info_(std::move(info)) {}
  // Returns a copy of the stored info on every call, so repeated accessNode calls on one widget
  // start from the same raw description.
  AccessInfo access() const override { return info_; }

 private:
  AccessInfo info_;
};

// Builds the raw description a Described widget reports; the value defaults to empty, which the
// toggle test uses as one of its cases without a range.
AccessInfo described(int32_t role, std::string name, std::string value = {}) {
  AccessInfo info;
  info.role = role;
  info.name = std::move(name);
  info.value = std::move(value);
  return info;
}

class Access : public ::testing::Test {
 protected:
  // Both setters are global, so leaving either one set would change names, values and descriptions
  // in every later test.
  void TearDown() override {
    setTranslator(nullptr);
    setTextHook(nullptr);
  }
};

TEST_F(Access, StockWidgetsDescribeThemselves) {
  int clicks = 0;
  // The label becomes the accessible name, and the lambda is what the single press action runs.
  Button button("Save file", [&] { ++clicks; });
  const AccessInfo b = accessNode(button);
  EXPECT_EQ(b.role, kRolePushButton);
  EXPECT_EQ(b.name, "Save file");
  ASSERT_EQ(b.actions.size(), 1u);
  EXPECT_EQ(b.actions[0].name, "press");
  b.actions[0].invoke();
  EXPECT_EQ(clicks, 1);

  // A button built with a null callback still exposes a press action.
  Button silent("Nothing", nullptr);
  silent.access().actions[0].invoke();  // no action: nothing happens

  Label label("status", "fixed");
  int asked = 0;
  // textSource replaces the fixed text given to the constructor, and the counter in the returned
  // string shows how many times it has been called.
  label.textSource = [&] { return "Ready " + std::to_string(++asked); };
  const AccessInfo l = accessNode(label);
  EXPECT_EQ(l.role, kRoleStaticText);
  EXPECT_EQ(l.name, "Ready 1");
  EXPECT_EQ(l.value, "Ready 2");  // the source is asked once for each

  Group group("Filter");
  const AccessInfo g = accessNode(group);
  EXPECT_EQ(g.role, kRoleGroup);
  EXPECT_EQ(g.name, "Filter");
  EXPECT_TRUE(g.actions.empty());
}

TEST_F(Access, TogglesGetARangeOnlyForExactlyOnOrOff) {
  // Only the exact lowercase on and off get a 0 to 1 range, with on at 1 and off at 0. A
  // capitalised On or an empty value keeps hasRange false, and the value string passes through
  // unchanged in every case.
  const struct {
    const char* value;
    bool hasRange;
    float position;
  } cases[] = {{"on", true, 1.0f}, {"off", true, 0.0f}, {"On", false, 0.0f}, {"", false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Described check("check", described(kRoleToggle, "Consent", c.value));
    const AccessInfo info = accessNode(check);
    EXPECT_EQ(info.hasRange, c.hasRange);
    EXPECT_EQ(info.value, c.value);
    if (c.hasRange) {
      EXPECT_FLOAT_EQ(info.rangeMin, 0.0f);
      EXPECT_FLOAT_EQ(info.rangeMax, 1.0f);
      EXPECT_FLOAT_EQ(info.rangeValue, c.position);
    }
  }
}

TEST_F(Access, ContextPrefixesTheNameUnlessItIsAlreadyThere) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {{"Gain", "Output Gain"}, {"Gain of Output", "Gain of Output"}, {"output gain", "Output output gain"}};
  for (const auto& c : cases) {
    Described knob("knob", described(kRoleSpinButton, c.name));
    knob.accessContext = "Output";
    EXPECT_EQ(accessNode(knob).name, c.expected);
  }
}

TEST_F(Access, UnitsFollowPlainNumbersOnly) {
  // The unit is appended after a space only when the value reads as a plain number, so -6 gains dB
  // while off is left alone.
  Described level("level", described(kRoleSpinButton, "Level", "-6"));
  level.accessUnit = "dB";
  EXPECT_EQ(accessNode(level).value, "-6 dB");
  Described off("off", described(kRoleSpinButton, "Level", "off"));
  off.accessUnit = "dB";
  EXPECT_EQ(accessNode(off).value, "off");
}

TEST_F(Access, ControlsTakeTheNearestGroupTitleButNeverTheTopWidgets) {
  // The tree is Synth holding Filter (with cutoff and plain) and direct. One binding is shared by
  // two widgets, and the test only checks whether a widget has any binding at all.
  Binding cutoffBinding{"cutoff"};
  Group top("Synth");
  Group* filter = top.add(std::make_unique<Group>("Filter"));
  auto* cutoff = filter->add(std::make_unique<Described>("cutoff", described(kRoleSpinButton, "Cutoff")));
  cutoff->bindings.push_back(&cutoffBinding);
  auto* plain = filter->add(std::make_unique<Described>("plain", described(kRoleSpinButton, "Plain")));
  auto* direct = top.add(std::make_unique<Described>("direct", described(kRoleSpinButton, "Direct")));
  direct->bindings.push_back(&cutoffBinding);
  // A bound widget takes its nearest enclosing group's title as a prefix, but the topmost group's
  // title is never used.
  EXPECT_EQ(accessNode(*cutoff).name, "Filter Cutoff");
  EXPECT_EQ(accessNode(*plain).name, "Plain");    // no bindings: not a control
  EXPECT_EQ(accessNode(*direct).name, "Direct");  // only the top is above it
  // Turns the group prefix off for this one widget.
  cutoff->accessGroupPrefix = false;
  EXPECT_EQ(accessNode(*cutoff).name, "Cutoff");
}

TEST_F(Access, TranslatorAndDescriptionHookApply) {
  // Context and name are translated separately and then joined. The unit is translated but the
  // number is not, so 12.5 with unit dB gives 12.5 [dB].
  setTranslator([](const std::string& t) { return "[" + t + "]"; });
  // The hook supplies the description only while the widget has none of its own.
  setTextHook([](const Widget& w) { return "about " + w.id; });
  Described knob("knob", described(kRoleSpinButton, "Gain", "12.5"));
  knob.accessContext = "Output";
  knob.accessUnit = "dB";
  AccessInfo info = accessNode(knob);
  EXPECT_EQ(info.name, "[Output] [Gain]");
  EXPECT_EQ(info.value, "12.5 [dB]");
  EXPECT_EQ(info.description, "about knob");
  knob.accessDescription = "Output level";  // wins, untranslated
  EXPECT_EQ(accessNode(knob).description, "Output level");
}

TEST_F(Access, TheWalkListsTheVisibleTreeInOrderThenThePopup) {
  // The tree holds a Device page (a label and a button), a hidden Capture group and a Back button,
  // and a popup is shown over the root. The walk goes depth first, parent before children, and
  // skips hidden groups together with everything inside them.
  auto content = std::make_unique<Group>("");
  Group* page = content->add(std::make_unique<Group>("Device"));
  page->add(std::make_unique<Label>("title", "Choose your controller"));
  page->add(std::make_unique<Button>("Start", nullptr));
  Group* hidden = content->add(std::make_unique<Group>("Capture"));
  hidden->add(std::make_unique<Button>("Skip", nullptr));
  hidden->visible = false;
  content->add(std::make_unique<Button>("Back", nullptr));
  Root root(std::move(content), {900, 660}, testing::programTheme(), 1.0f, 1.0f);
  root.showPopup(std::make_unique<testing::TestPopup>(100, 50), {0, 0, 10, 10});

  std::vector<std::string> seen;
  root.visitAccess([&](int32_t depth, const Widget&, const AccessInfo& info) {
    seen.push_back(std::to_string(depth) + " " + std::to_string(info.role) + " " + info.name);
  });
  // The unnamed content group gives an entry ending in a space, and the popup comes last, back at
  // depth 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"0 9 ", "1 9 Device", "2 6 Choose your controller",
                                            "2 1 Start", "1 1 Back", "0 12 Menu"}));
}

}  // namespace
}  // namespace vexo
