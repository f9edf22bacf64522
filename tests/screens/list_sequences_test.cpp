// SPDX-License-Identifier: GPL-3.0-or-later
// Gestures that overlap: a list move while a glide runs, presses and
// releases that arrive out of their usual order.
#include <gtest/gtest.h>

#include "app/timers.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

constexpr int BarY = 290, BackX = 20;

// Two long folder lists, one inside the other.
struct NestedFolders : ScreenApp {
  std::string root;
  NestedFolders() {
    root = dir.path() + "/Many";
    std::vector<std::string> tree;
    for (int i = 10; i < 40; ++i) tree.push_back("Many/F" + std::to_string(i) + "/");
    for (int i = 10; i < 40; ++i) tree.push_back("Many/F10/G" + std::to_string(i) + "/");
    makeTree(dir.path(), tree);
    startOn(root + "/F10/G10");
    wait(100);
    tap(BackX, BarY);
  }
};

TEST(ListSequences, GoingUpAFolderWhileTheListGlidesShowsTheParentAtItsTop) {
  NestedFolders h;
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
  ASSERT_EQ(h.app->library.BrowseFolder, h.root + "/F10");
  h.drag(120, 250, 120, 100, 100);
  h.wait(FramePeriodMs);
  ASSERT_NE(h.app->pointer.dragY, 0);  // still gliding
  h.tap(BackX, BarY);
  ASSERT_EQ(h.app->library.BrowseFolder, h.root);
  h.wait(20 * FramePeriodMs);
  EXPECT_EQ(h.folders().offset, 0);
  EXPECT_FALSE(h.folders().overscrolled);
  h.quit();
}

TEST(ListSequences, TheWobbleOfATapOnTheMarkerDoesNotFlingTheSubfolderList) {
  NestedFolders h;
  h.tap(BackX, BarY);
  ASSERT_EQ(h.app->library.BrowseFolder, h.root);
  const int f10 = folderRowY(1);
  h.press(230, f10);  // F10's marker; the finger shifts 5 units as it lifts
  h.wait(20);
  h.move(230, f10 - 5);
  h.wait(20);
  h.release(230, f10 - 5);
  ASSERT_EQ(h.app->library.BrowseFolder, h.root + "/F10");
  h.wait(20 * FramePeriodMs);
  EXPECT_EQ(h.folders().offset, 0);
  h.quit();
}

TEST(ListSequences, AfterTheFocusWasLostMidDragAMoveDoesNothing) {
  NestedFolders h;
  h.press(120, 250);
  h.wait(20);
  h.move(120, 230);
  ASSERT_EQ(h.folders().offset, -20);
  h.send(FocusEvent{false});
  h.wait(1000);
  h.send(FocusEvent{true});
  h.wait(200);
  h.move(120, 100);  // the finger went up while the program was away
  h.wait(20 * FramePeriodMs);
  EXPECT_EQ(h.folders().offset, -20);
  EXPECT_EQ(h.app->pointer.pressed, 0);
  EXPECT_FALSE(h.app->lists.folderMark.active);
  h.quit();
}

TEST(ListSequences, AListPulledPastItsTopWhenTheFocusGoesSpringsBackOnReturn) {
  NestedFolders h;
  h.press(120, 100);
  h.wait(20);
  h.move(120, 140);
  ASSERT_TRUE(h.folders().overscrolled);
  h.send(FocusEvent{false});
  h.send(FocusEvent{true});
  h.wait(20 * FramePeriodMs);
  EXPECT_EQ(h.folders().offset, 0);
  EXPECT_FALSE(h.folders().overscrolled);
  h.quit();
}

}  // namespace
}  // namespace kiv::test
