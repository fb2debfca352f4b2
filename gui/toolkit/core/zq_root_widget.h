// ZqRootWidget: the top widget of a toolkit window, id -1 and type 'root'.
// It keeps the window's keyboard focus and the receivers its tick drives,
// and forgets widgets that leave the tree.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/core/zq_widget.h"

class ZqWindowPort;

class ZqRootWidget : public ZqWidget {
 public:
  // The window's client area; a negative side becomes 0. The root starts
  // hidden, on an opaque black background.
  ZqRootWidget(ZqWindowPort* port, int32_t width, int32_t height);
  ~ZqRootWidget() override;

  ZqWidgetType GetType() const override;

  ZqWindowPort* GetWindowPort() const { return port_; }

  // Moves the focus: the old widget loses it and then the new one (null
  // for none) gains it, each told and announced with '!fc_'.
  void SetFocus(ZqWidget* widget, bool redraw);
  ZqWidget* GetFocusedWidget() const { return focused_; }
  // Unfocuses a focusable focused widget; the field is cleared in any case.
  void DropFocus(bool redraw);

  // Null does nothing; a receiver is held at most once. Registering fills
  // the first empty entry or appends; unregistering empties the receiver's
  // entry. Entries never move, so that a tick visiting them by index meets
  // each remaining receiver once.
  void RegisterTimerReceiver(IZqTimerReceiver* receiver, bool doRegister);
  // Registers every widget of the subtree that has kZqFlagTimerTicks, or
  // unregisters every widget of the subtree.
  void RegisterSubtreeTimers(ZqWidget* widget, bool doRegister);
  // The entries, null where a receiver left.
  const ZqArray<IZqTimerReceiver*>& TimerReceivers() const { return timerReceivers_; }

  // Called before widget leaves the tree or dies: no tick, focus or other
  // state of the root may point into its subtree afterwards.
  void ForgetWidget(ZqWidget* widget);
  // Rebuilds the tree of backing layers; there are none yet.
  void RebuildLayers();

  // The window's part of a redraw: rect, in root coordinates, is marked in
  // the window for its next paint. The window port's interface joins here;
  // until then the request ends at the root.
  void InvalidateWindowRect(const ZqRect& rect);
  // The window's draw context for drawing at once, or null (no window, or
  // the window is painting); given back with ReleaseWindowDrawContext.
  ZqDrawContext* AcquireWindowDrawContext();
  void ReleaseWindowDrawContext(ZqDrawContext* context);

 private:
  ZqWidget* focused_ = nullptr;
  ZqWindowPort* port_ = nullptr;
  ZqArray<IZqTimerReceiver*> timerReceivers_;
};
