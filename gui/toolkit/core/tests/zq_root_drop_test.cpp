// The root's drop dispatch: the widget a drag goes to, the leave, over and
// drop calls on the way, and the end of a drag a widget started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// Logs each drag call a widget receives as a line of text, so a test can compare one shared log
// with the exact sequence the root should produce. The fixture builds a small tree of these
// widgets, sends points to the root through Over, and checks the log together with the root's
// current drop target. The accepts and effect fields steer the answers: accepts decides whether
// the widget takes the drag, effect is what it writes into the drop record. A trailing " src" in
// an entry means the call carried a source widget.
class DropWidget : public ZqWidget {
 public:
  DropWidget(const ZqRect& rect, std::vector<std::string>* log, const char* name, bool dropFlag)
      : ZqWidget(0, rect, ZqColor(), nullptr), log_(log), name_(name) {
    if (dropFlag) SetFlags(kZqFlagDropTarget, true, false);
  }

  bool CanAcceptDrag(ZqWidget* source, ZqDragData*) override {
    Log("can", source);
    return accepts;
  }
  void OnDragOver(ZqWidget* source, bool entered, ZqPoint p, uint8_t m, ZqDragData*, uint8_t allowed,
                  ZqDropRecord* record) override {
    // The point is in the widget's own coordinates. In "a:enter 30,30 m1 a3", m1 is the shift
    // modifier that Over sends and a3 is copy and move allowed together.
    Log(std::string(entered ? "enter " : "over ") + std::to_string(p.x) + "," + std::to_string(p.y) + " m" +
            std::to_string(m) + " a" + std::to_string(allowed),
        source);
    record->effect = effect;
    record->wantedType = kZqDragTypeFiles;
  }
  void OnDragLeave(ZqWidget* source, ZqDragData*) override { Log("leave", source); }
  bool OnDrop(ZqWidget* source, ZqPoint p, ZqDragDataItem* item, ZqDropRecord* record) override {
    Log("drop " + std::to_string(p.x) + "," + std::to_string(p.y) + " e" + std::to_string(record->effect) +
            (item ? " item" : " none"),
        source);
    return true;
  }
  void OnDragEnd(bool droppedHere, ZqDropRecord* record) override {
    Log(std::string("end ") + (droppedHere ? "here" : "away") + " e" + std::to_string(record->effect), nullptr);
  }

  bool accepts = true;
  uint8_t effect = kZqDropCopy;

 private:
  void Log(const std::string& what, ZqWidget* source) {
    log_->push_back(name_ + ":" + what + (source ? " src" : ""));
  }
  std::vector<std::string>* log_;
  std::string name_;
};

class RootDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    root.SetVisible(true, false);
    a = new DropWidget(ZqRect(10, 10, 110, 110), &log, "a", true);
    // Added under a without the drop flag, so a drag at 40,40 finds inner first but can only be
    // offered to a, where the same point is 30,30.
    inner = new DropWidget(ZqRect(20, 20, 60, 60), &log, "inner", false);
    b = new DropWidget(ZqRect(200, 10, 300, 110), &log, "b", true);
    root.AddChild(a, false);
    a->AddChild(inner, false);
    root.AddChild(b, false);
  }

  void Over(ZqPoint p, bool internal = false) {
    // A marker no test expects, so an effect of copy or none read afterwards must have been
    // written during the call.
    record.effect = 99;
    root.HandleDragOver(internal, p, kZqModShift, &payload, kZqDropCopy | kZqDropMove, &record);
  }

  ZqRootWidget root{nullptr, 400, 300};
  DropWidget* a = nullptr;
  DropWidget* inner = nullptr;
  DropWidget* b = nullptr;
  std::vector<std::string> log;
  ZqDragData payload;
  ZqDropRecord record;
};

TEST_F(RootDrop, UnflaggedWidgetPassesTheDragToItsFlaggedAncestor) {
  Over(ZqPoint(40, 40));  // over inner, which has no drop flag
  EXPECT_EQ(log, (std::vector<std::string>{"a:can", "a:enter 30,30 m1 a3"}));
  EXPECT_EQ(root.GetDropTarget(), a);
  EXPECT_EQ(record.effect, kZqDropCopy);
}

TEST_F(RootDrop, RefusingWidgetPassesTheDragUp) {
  inner->SetFlags(kZqFlagDropTarget, true, false);
  inner->accepts = false;
  Over(ZqPoint(40, 40));
  EXPECT_EQ(log, (std::vector<std::string>{"inner:can", "a:can", "a:enter 30,30 m1 a3"}));
}

TEST_F(RootDrop, MovingOnLeavesTheOldTargetAndEntersTheNew) {
  Over(ZqPoint(40, 40));
  // Staying on the same target asks it again whether it accepts, then sends over instead of enter.
  Over(ZqPoint(41, 40));
  // The new widget is asked before the old one is left: b:can comes ahead of a:leave. The entry
  // point is 210 - 200, 20 - 10.
  Over(ZqPoint(210, 20));
  Over(ZqPoint(150, 150));  // nothing there: the record says none
  EXPECT_EQ(log, (std::vector<std::string>{"a:can", "a:enter 30,30 m1 a3", "a:can", "a:over 31,30 m1 a3", "b:can",
                                           "a:leave", "b:enter 10,10 m1 a3", "b:leave"}));
  EXPECT_EQ(root.GetDropTarget(), nullptr);
  EXPECT_EQ(record.effect, kZqDropNone);
}

TEST_F(RootDrop, OwnDragsTellTheSourceAndPreferTheirWidget) {
  ZqDragData own;
  // inner is the source and b the preferred widget. b is chosen although 40,40 lies outside it,
  // hence the negative local x of 40 - 200 = -160.
  root.PrepareDrag(inner, &own, b);
  Over(ZqPoint(40, 40), true);
  EXPECT_EQ(log, (std::vector<std::string>{"b:can src", "b:enter -160,30 m1 a3 src"}));
  log.clear();
  // A foreign drag's widgets hear no source.
  b->accepts = false;
  // b is still asked first, but now refuses, so the drag falls to the widgets under the point.
  Over(ZqPoint(40, 40), false);
  EXPECT_EQ(log, (std::vector<std::string>{"b:can", "a:can", "b:leave", "a:enter 30,30 m1 a3"}));
}

TEST_F(RootDrop, DropGoesToTheCurrentTargetWhichStays) {
  // No drag has come over yet, so there is no target and the drop reports false.
  EXPECT_FALSE(root.HandleDrop(false, ZqPoint(40, 40), nullptr, &record));
  Over(ZqPoint(40, 40));
  log.clear();
  payload.AddItem(kZqDragTypeFiles, "/a", 3);
  // e2 in the log is the copy effect a put in the record during Over. The drop does not clear the
  // target; the leave further down does.
  EXPECT_TRUE(root.HandleDrop(false, ZqPoint(50, 45), payload.GetFileItems(), &record));
  EXPECT_EQ(log, (std::vector<std::string>{"a:drop 40,35 e2 item"}));
  EXPECT_EQ(root.GetDropTarget(), a);
  root.HandleDragLeave(false, &payload);
  EXPECT_EQ(root.GetDropTarget(), nullptr);
}

TEST_F(RootDrop, DragEndTellsTheSourceAndClearsTheDrag) {
  ZqDragData own;
  root.PrepareDrag(b, &own, a);
  // Together with the capture set next, this gives the source, payload, target and capture a
  // value, so the null checks at the end prove they were reset.
  Over(ZqPoint(40, 40), true);
  root.SetCaptureWidget(b);
  log.clear();
  ZqDropRecord zero;
  root.OnDragEnd(false, &zero);
  // Only the source b hears of the end; a, the current target, gets no leave call.
  EXPECT_EQ(log, (std::vector<std::string>{"b:end away e0"}));
  EXPECT_EQ(root.GetDragSource(), nullptr);
  EXPECT_EQ(root.GetDragPayload(), nullptr);
  EXPECT_EQ(root.GetDropTarget(), nullptr);
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
}

TEST_F(RootDrop, ForgottenTargetIsNoLongerTold) {
  Over(ZqPoint(40, 40));
  root.RemoveChild(a, true);
  // The test deletes a itself once it is out of the tree. From here a pointer kept by the root
  // would dangle, so the target must already be null.
  delete a;
  EXPECT_EQ(root.GetDropTarget(), nullptr);
  log.clear();
  root.HandleDragLeave(false, &payload);
  EXPECT_TRUE(log.empty());
}

}  // namespace
