// Moving and retitling real X windows.
// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <thread>

#include "gui/toolkit/port/zq_modal_loop.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

// An X window is an integer id and the toolkit's handle a pointer, so the id goes through
// uintptr_t to get the pointer's width first.
ZqNativeWindow Handle(Window w) { return reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(w)); }

TEST(X11Placement, ATopLevelMovesRetitlesAndKeepsItsSize) {
  ZqToolkitInit(0);
  {
    // The inner block ends the port's life before ZqToolkitShutdown runs.
    auto port = ZqWindowPortX11::CreateTopLevel("before", 200, 120, 0);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->RunUntil([&] { return port->IsMapped(); }, 5000));
    const ZqNativeWindow window = Handle(port->GetXWindow());
    ZqMoveWindow(window, ZqPoint(150, 90));
    // Makes the server carry out the move before the position is asked for.
    XSync(port->GetDisplay(), False);
    EXPECT_EQ(ZqGetWindowPosition(window), ZqPoint(150, 90));
    ZqSetWindowTitle(window, "après");
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(port->GetDisplay(), port->GetXWindow(), &name));
    EXPECT_STREQ(name, "après");
    XFree(name);
    // The condition never holds, so the loop runs its full time and late size events are handled
    // before the size is checked.
    port->RunUntil([] { return false; }, 50);
    EXPECT_EQ(port->GetClientSize(), ZqPoint(200, 120));
  }
  ZqToolkitShutdown();
}

TEST(X11Placement, TheModalLoopWaitsOnTheConnectionAndWakesForAPost) {
  ZqToolkitInit(0);
  {
    auto owner = ZqWindowPortX11::CreateTopLevel("owner", 200, 120, 0);
    auto modal = ZqWindowPortX11::CreateTopLevel("modal", 100, 80, owner->GetXWindow());
    ASSERT_TRUE(owner && modal);
    // The owner's ticks show that its timer keeps running while the modal loop waits for the other
    // window.
    int ownerTicks = 0;
    owner->SetTimer(1, 20, [](ZqWindowPortBase*, uint32_t, void* user) { ++*static_cast<int*>(user); }, &ownerTicks);
    bool heard = false;
    modal->SetMsgCallback([](uint32_t, uintptr_t, void* user) { *static_cast<bool*>(user) = true; }, &heard);
    std::thread poster([&] {
      // The delay gives the loop time to go to sleep and the owner's timer time to tick; asking
      // for only 3 ticks leaves room for a slow machine.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      modal->PostToHandler(1, 0);
    });
    EXPECT_EQ(ZqRunModalLoop(modal.get(), [&] { return heard; }, 10000), kZqModalDone);
    // The thread uses modal by reference, so it has to end before the block destroys the port.
    poster.join();
    EXPECT_GE(ownerTicks, 3);
  }
  ZqToolkitShutdown();
}

}  // namespace
