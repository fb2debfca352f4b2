// The AAX GUI object of one instance: a thin adapter that opens the shared
// plug-in editor in the host's view container and reaches the processor
// through the direct bridge. It keeps the host's view size in step with
// the editor's root, reports the views' edits to the host as parameter
// touch, set and release, passes the host's parameter changes and preset
// notices to the editor as UI events, and translates modifier keys
// between the host's word and the toolkit's flags. In an X11 container
// the editor's window is served by the container's run loop.
//
// Threads: the host's GUI thread.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_root_widget.h"
#include "platform/aax/aax_effect_gui.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

class K47AAXEditor : public AAX_CEffectGUI,
                     public QvVarnholtPluginEditor,
                     public ZqRootWidget::IAAXKeyModifierDelegate,
                     public AAX_IViewEventHandler,
                     public AAX_IViewTimerHandler {
 public:
  // The run loop's tick for the editor's window.
  static constexpr uint32_t kTimerMs = 10;

  // The create procedure: a closed editor without a bridge.
  static AAX_IACFUnknown* Create();

  K47AAXEditor();
  // The key delegate and the run loop let go, then the editor closes.
  ~K47AAXEditor() override;

  // The base's, then the direct bridge over the effect's process object.
  AAX_Result Initialize(AAX_CMonolithicParameters* effect, AAX_IController* controller) override;
  // '9prs' with an open editor: UI event 13. Others are ignored.
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
  // Height first: the root's bounds, 1 x 1 without a root, 0 x 0 before the
  // editor opened.
  AAX_Result GetViewSize(AAX_Point* size) const override;
  // UI event 1 with the parameter's value (an integer one as float).
  AAX_Result ParameterUpdated(AAX_CParamID id) override;

  // gesture 0 single, 1 begin, 2 perform, 3 end; kind 2 integer, 1 bool,
  // else float. False without the parameter, for another gesture, and for
  // a single edit that would not change an integer or bool.
  bool EditHostParameter(int32_t gesture, int32_t hostIndex, double value, int32_t valueKind) override;
  void ResizeView(const ZqRect& rect) override;
  // To the container's handlers, with the id text and the host's bits.
  void ParameterMouseDown(int32_t pluginParamId, uint32_t flags) override;
  void ParameterMouseUp(int32_t pluginParamId, uint32_t flags) override;

  // The container's modifier word as toolkit flags; 0 without one.
  uint8_t GetKeyModifiers() override;

  // Bits 0 and 2 as they are; on a Windows view bits 1 and 3 change
  // places, elsewhere they stay; other bits are dropped. The mapping is its
  // own inverse.
  static uint32_t ModifiersFromHost(uint32_t host, bool windowsView);
  static uint32_t ModifiersToHost(uint32_t flags, bool windowsView);

  void OnDescriptorReady(int fd) override;
  void OnViewTimer() override;

 protected:
  void CreateViewContents() override {}
  // -> AAX_ERROR_NOT_INITIALIZED when the editor's window did not open.
  AAX_Result CreateViewContainer() override;
  // The editor's window stays until the object goes.
  void DeleteViewContainer() override;

 private:
  AAX_IParameter* HostParameter(int32_t hostIndex) const;
  void SendMouse(int32_t pluginParamId, uint32_t flags, bool down);
  void LetGoOfContainer();
  void Step();
};
