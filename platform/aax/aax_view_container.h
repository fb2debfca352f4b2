// The host's view an effect's GUI draws in: its kind, the native view it
// offers, the size the GUI asks of it, the parameter mouse handlers (a
// control's click on a parameter goes to the host first, which may take it
// for its own shortcuts) and the host's modifier keys.
//
// Linux has no AAX view, so this stand-in adds one of its own, not the
// SDK's: kind AAX_eViewContainer_Type_X11Window, whose native view is an X
// window id, and a run loop on the container through which the GUI has its
// X connection's descriptors and a tick served on the host's GUI thread
// (shaped like the VST3 host run loop).
#pragma once

#include <cstdint>

#include "platform/aax/aax_types.h"

enum AAX_EViewContainer_Type : int32_t {
  AAX_eViewContainer_Type_NULL = 0,
  AAX_eViewContainer_Type_NSView = 1,
  AAX_eViewContainer_Type_UIView = 2,
  AAX_eViewContainer_Type_HWND = 3,
  // Ours: GetPtr is the X window id (an XID in a pointer) of the parent.
  AAX_eViewContainer_Type_X11Window = 100,
};

// The host's modifier word uses bits 0 to 3: bit 0 Shift, bit 2 Alt; on a
// Windows view bit 3 is Ctrl and bit 1 the Windows key, on other views
// bits 1 and 3 mean what the toolkit's flags 2 and 8 mean.

// The size of a view, height first, as the SDK's point.
struct AAX_Point {
  float vert = 0.0f;
  float horz = 0.0f;
};

class AAX_IViewEventHandler {
 public:
  virtual void OnDescriptorReady(int fd) = 0;

 protected:
  ~AAX_IViewEventHandler() = default;
};

class AAX_IViewTimerHandler {
 public:
  virtual void OnViewTimer() = 0;

 protected:
  ~AAX_IViewTimerHandler() = default;
};

// Ours: the GUI thread's loop. Handlers are not owned and must be
// unregistered before they go.
class AAX_IViewRunLoop {
 public:
  // -> AAX_ERROR_INVALID_PARAMETER_ID (nothing registered) for a descriptor
  // watched already
  virtual AAX_Result RegisterEventHandler(AAX_IViewEventHandler* handler, int fd) = 0;
  virtual AAX_Result RegisterTimer(AAX_IViewTimerHandler* handler, uint32_t milliseconds) = 0;
  // Every registration of the handler ends; none is fine.
  virtual void UnregisterEventHandler(AAX_IViewEventHandler* handler) = 0;
  virtual void UnregisterTimer(AAX_IViewTimerHandler* handler) = 0;

 protected:
  ~AAX_IViewRunLoop() = default;
};

class AAX_IViewContainer {
 public:
  virtual ~AAX_IViewContainer() = default;

  virtual int32_t GetType() = 0;
  virtual void* GetPtr() = 0;
  // The host's modifier word as it stands.
  virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0;
  virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;
  // AAX_SUCCESS when the host took the click for itself.
  virtual AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) = 0;
  virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t modifiers) = 0;
  virtual AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) = 0;
  // Ours; null for a container of no X11 window.
  virtual AAX_IViewRunLoop* GetRunLoop() { return nullptr; }
};
