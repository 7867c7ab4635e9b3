/*
 * Checks how Root routes file and text drags from the host to widgets, using DropZone probes that
 * log every notification into the fixture's shared log. The first argument of dragFiles and
 * dragText is the host's step: as these tests use it, 0 enters, 1 moves, 2 is the host's leave and
 * 3 drops. Logged positions are local to the zone, and the fixture's single path serves every
 * drag.
 */
#include "toolkit/root.h"

#include "root_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo {
namespace {

using testing::Probe;

// Writes every drag notification into a shared log as "<id> <what> <x>,<y>".
class DropZone : public Probe {
 public:
  // The log is not owned. Drag declares log before root, so the log outlives the zones the root
  // owns.
  DropZone(std::string id, Rect r, std::vector<std::string>* log, bool files, bool text)
      : Probe(std::move(id), r), log_(log), files_(files), text_(text) {}

  bool acceptsFiles(const std::vector<std::string>&) const override { return files_; }
  // Only paths[0] is logged, so every drag here passes at least one path.
  void filesEnter(std::vector<std::string> paths, Point p) override { note("enter " + paths[0], p); }
  void filesOver(Point p) override { note("over", p); }
  void filesLeave() override { log_->push_back(id + " leave"); }
  void filesDropped(std::vector<std::string> paths, Point p) override { note("drop " + paths[0], p); }
  bool acceptsText() const override { return text_; }
  void textDropped(const std::string& text, Point p) override { note("text " + text, p); }

 private:
  // Coordinates are truncated to whole numbers, so points read like "50,50".
  void note(const std::string& what, Point p) {
    log_->push_back(id + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
  std::vector<std::string>* log_;
  bool files_;
  bool text_;
};

class Drag : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::probeRoot();
    zone = zoneAt(*root->content, "zone", {100, 100, 200, 200}, true, false);
  }

  DropZone* zoneAt(Widget& parent, const std::string& id, Rect r, bool files, bool text) {
    return parent.add(std::make_unique<DropZone>(id, r, &log, files, text));
  }

  const std::vector<std::string> paths{"C:/music/patch.syx"};
  std::vector<std::string> log;
  std::unique_ptr<Root> root;
  DropZone* zone = nullptr;
};

TEST_F(Drag, FilesEnterMoveOverLeaveAndDrop) {
  // The zone starts at (100, 100), so (150, 150) arrives as local (50, 50).
  EXPECT_TRUE(root->dragFiles(0, paths, 150, 150));
  EXPECT_TRUE(root->dragFiles(1, paths, 160, 150));
  EXPECT_FALSE(root->dragFiles(1, paths, 500, 500));  // nobody accepts there
  EXPECT_TRUE(root->dragFiles(1, paths, 170, 150));
  EXPECT_TRUE(root->dragFiles(3, paths, 180, 150));
  // A move to a point nobody accepts sends a leave, and the next accepted move enters again. The
  // drop at step 3 logs a leave before the drop.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "zone enter C:/music/patch.syx 50,50", "zone over 60,50", "zone leave",
                     "zone enter C:/music/patch.syx 70,50", "zone leave", "zone drop C:/music/patch.syx 80,50"}));
  // After a drop the root keeps no drag target.
  EXPECT_EQ(root->dragTarget, nullptr);
}

TEST_F(Drag, ADecliningChildLeavesTheDropToItsAcceptingParent) {
  // The child covers 120 to 170 in root units and declines files, so the point (130, 130) goes to
  // the zone as 130 - 100 = 30.
  zoneAt(*zone, "child", {20, 20, 50, 50}, false, false);
  EXPECT_TRUE(root->dragFiles(0, paths, 130, 130));
  EXPECT_EQ(log, std::vector<std::string>{"zone enter C:/music/patch.syx 30,30"});
}

TEST_F(Drag, RootHooksTakeFilesNoWidgetWantsOnlyWhenBothAreSet) {
  std::vector<std::string> dropped;
  root->acceptFilesHook = [](const std::vector<std::string>&) { return true; };
  // acceptFilesHook alone does not make the root take a drag that nobody accepts; dropFilesHook
  // must be set too.
  EXPECT_FALSE(root->dragFiles(1, paths, 500, 500));
  root->dropFilesHook = [&](const std::vector<std::string>& p) { dropped = p; };
  EXPECT_TRUE(root->dragFiles(1, paths, 500, 500));
  EXPECT_TRUE(root->dragFiles(3, paths, 500, 500));
  EXPECT_EQ(dropped, paths);
  EXPECT_EQ(root->dragTarget, nullptr);
}

TEST_F(Drag, TheHostsLeaveWithoutATargetDoesNothing) {
  // Nothing was entered, so a leave has no target to notify and returns false.
  EXPECT_FALSE(root->dragFiles(2, paths, 0, 0));
  EXPECT_TRUE(log.empty());
}

TEST_F(Drag, APopupEndsTheFileDragAndRefusesText) {
  zoneAt(*root->content, "text", {400, 100, 100, 100}, false, true);
  root->dragFiles(0, paths, 150, 150);
  // Showing a popup sends the zone its leave, and the next move at the same point is refused.
  root->showPopup(std::make_unique<testing::TestPopup>(50, 50), {0, 0, 10, 10});
  EXPECT_FALSE(root->dragFiles(1, paths, 150, 150));
  EXPECT_FALSE(root->dragText(3, "hello", 450, 150));
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter C:/music/patch.syx 50,50", "zone leave"}));
}

TEST_F(Drag, TextDropsFocusAFocusableTargetFirst) {
  DropZone* field = zoneAt(*root->content, "field", {400, 100, 100, 30}, false, true);
  field->focusable = true;
  EXPECT_TRUE(root->dragText(0, "hello", 410, 110));
  // Entering with text does not move focus; only the drop onto the field does.
  EXPECT_EQ(root->focused, nullptr);
  EXPECT_FALSE(root->dragText(2, "hello", 410, 110));
  EXPECT_FALSE(root->dragText(3, "hello", 150, 150));  // the file zone takes no text
  EXPECT_TRUE(root->dragText(3, "hello", 410, 110));
  EXPECT_EQ(root->focused, field);
  // One recorded gain shows the focus moved exactly once.
  EXPECT_EQ(field->focusChanges, std::vector<bool>{true});
  EXPECT_EQ(log, std::vector<std::string>{"field text hello 10,10"});
}

TEST_F(Drag, DragPositionsArriveInViewUnits) {
  root->setViewSize(1800, 1320);
  // At 1800 wide the view has two units per root unit, so 300 becomes 150, and subtracting the
  // zone's 100 gives 50.
  root->dragFiles(0, paths, 300, 300);
  EXPECT_EQ(log, std::vector<std::string>{"zone enter C:/music/patch.syx 50,50"});
}

TEST_F(Drag, OutgoingFileDragsGoThroughTheHostAndDropTheCapture) {
  bool called = false;
  // Without a startFileDrag hook the root refuses an outgoing drag.
  EXPECT_FALSE(root->beginFileDrag(paths, [](bool) {}));  // no host hook
  root->startFileDrag = [&](std::vector<std::string> p, std::function<void(bool)> done) {
    called = true;
    done(true);
    return p.size() == 1;
  };
  // An empty path list is refused before the hook is called.
  EXPECT_FALSE(root->beginFileDrag({}, [](bool) {}));
  EXPECT_FALSE(called);
  // A press over the zone makes it the capture, which the outgoing drag must release.
  root->handleEvent(testing::pointerEvent(kEventPress, 150, 150));
  ASSERT_EQ(root->capture, zone);
  bool dropped = false;
  // The return value is the hook's, here true for one path, and the hook's done(true) reaches the
  // callback before beginFileDrag returns.
  EXPECT_TRUE(root->beginFileDrag(paths, [&](bool d) { dropped = d; }));
  EXPECT_TRUE(dropped);
  EXPECT_EQ(root->capture, nullptr);
}

}  // namespace
}  // namespace vexo
