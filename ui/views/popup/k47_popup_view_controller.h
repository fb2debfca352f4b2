// K47PopupViewController: the base of the product's pickers. It loads the
// common frame "popup-panel.xml", puts the picker's own panel in the
// frame's content place (the frame grows or shrinks with it), shows the
// frame on a layer of its own over the root at a rectangle the subclass
// picks, and goes away on the frame's close button or when a grid item is
// activated. Only one such popup is on the layer stack at a time.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"

class K47PopupPanelWidget;

class K47PopupViewController : public QvViewController {
 public:
  static constexpr const char* kFramePanel = "popup-panel.xml";
  static constexpr uint32_t kCloseButtonId = ZqFourCC("clos");

  // The frame through the app's widget factory (owned) with panelFile's
  // content in it. A frame, content or placeholder that fails to load
  // leaves the controller usable with what there is.
  K47PopupViewController(QvApp* app, const char* panelFile);
  // Takes a frame still on a layer off it, so that the base deletes it.
  ~K47PopupViewController() override;

  // '!bp_' from 'clos' and '!grd' from any grid dismiss; '!rwd' and '!ule'
  // for its own widget as the base takes them. Subclasses handle their own
  // codes first and call this one.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

  // Closes whatever popup is on top, then shows this one at rect (root
  // coordinates) on a new non-modal layer.
  void Show(const ZqRect& rect);
  // Pops the top layer when it presents this popup's widget.
  void Dismiss();
  // The frame presented on the root's top layer.
  bool IsShowing() const;

  // The picker's own panel, or null.
  ZqWidget* GetContent() const { return content_; }
  // The frame, or null when the frame file gave none.
  K47PopupPanelWidget* GetFrame() const { return frame_; }

 protected:
  // The root the popup shows over: the app's root widget.
  ZqRootWidget* GetRoot() const;

 private:
  // The content in the placeholder's place, the frame resized by the
  // difference of their sizes.
  void MergeContent();

  ZqWidget* content_ = nullptr;
  K47PopupPanelWidget* frame_ = nullptr;
};
