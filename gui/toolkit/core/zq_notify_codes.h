// The notification codes the widget core sends on a widget's behalf. Widget
// families add codes of their own beside their classes.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_point.h"

// What the root hands a click notification: the local point, then the
// modifier bits the click was made with (Alt-click resets, Ctrl-click goes
// to the host, and receivers tell them apart only here).
struct ZqClickData {
  ZqPoint point;
  uint8_t modifiers = 0;
};

constexpr ZqNotifyCode kZqNotifyTimer = ZqFourCC("!tim");              // data: the int32 milliseconds
constexpr ZqNotifyCode kZqNotifyUserValueChange = ZqFourCC("!avc");    // the user changed the value
constexpr ZqNotifyCode kZqNotifyProgramValueChange = ZqFourCC("!pvc"); // the program set the value
// Passed to SetValue by a value link; sent on as '!pvc' and never passed
// back, so that two linked widgets do not call each other for ever.
constexpr ZqNotifyCode kZqNotifyLinkedValueChange = ZqFourCC("!bvc");
constexpr ZqNotifyCode kZqNotifyRootWidgetDetached = ZqFourCC("!rwd");
constexpr ZqNotifyCode kZqNotifyWindowClosed = ZqFourCC("!hwc");
constexpr ZqNotifyCode kZqNotifyLayerEnded = ZqFourCC("!ule");
constexpr ZqNotifyCode kZqNotifyAnimationStart = ZqFourCC("!as_");    // data: the animation
constexpr ZqNotifyCode kZqNotifyAnimationEnd = ZqFourCC("!ae_");      // data: the animation
// The click codes' data: a ZqClickData, so that a receiver that reads only
// the point still finds it first.
constexpr ZqNotifyCode kZqNotifyDoubleClick = ZqFourCC("!dc_");
constexpr ZqNotifyCode kZqNotifyLeftPress = ZqFourCC("!lc_");
constexpr ZqNotifyCode kZqNotifyLeftRelease = ZqFourCC("!lcu");
constexpr ZqNotifyCode kZqNotifyRightPress = ZqFourCC("!rc_");
constexpr ZqNotifyCode kZqNotifyRightRelease = ZqFourCC("!rcu");
constexpr ZqNotifyCode kZqNotifyFocusChanged = ZqFourCC("!fc_");      // data: the redraw byte
constexpr ZqNotifyCode kZqNotifyMouseEnter = ZqFourCC("!me_");        // data: the local point
constexpr ZqNotifyCode kZqNotifyMouseLeave = ZqFourCC("!ml_");        // data: the local point, (-1, -1) for a layer closing
// data: an int32, the key code with the modifier flags in bits 16-23.
constexpr ZqNotifyCode kZqNotifyKeyDown = ZqFourCC("!kd_");
constexpr ZqNotifyCode kZqNotifyKeyUp = ZqFourCC("!ku_");
constexpr ZqNotifyCode kZqNotifyKeyRepeat = ZqFourCC("!kr_");
// Sent by the root; data: one byte, 1 when resized through SetBounds, 0
// when the window resized.
constexpr ZqNotifyCode kZqNotifyRootResized = ZqFourCC("!rwr");
constexpr ZqNotifyCode kZqNotifyResizeStart = ZqFourCC("!rws");       // a resize-grip drag begins
constexpr ZqNotifyCode kZqNotifyResizeEnd = ZqFourCC("!rwe");         // and ends
constexpr ZqNotifyCode kZqNotifyLayerRemoved = ZqFourCC("!emd");      // data: the layer

// The window events OnWindowEvent receives.
enum ZqWindowEvent : uint32_t {
  kZqWindowEventResized = 0x80000000,       // the window changed size
  kZqWindowEventSkinBuilt = 0x80000001,     // the skin engine built a skin
  kZqWindowEventRootDetached = 0x80000002,  // the window port gives up its root widget: '!rwd'
  kZqWindowEventWindowClosed = 0x80000003,  // the window is destroyed: '!hwc'
  kZqWindowEventLayerEnding = 0x80000004,   // a UI layer is being dismissed, over its content: '!ule'
};
