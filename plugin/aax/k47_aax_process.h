// The object an AAX host creates for each plug-in instance: it owns one
// QvPluginProcessor2 and adapts the host's calls to it. EffectInit makes,
// starts and prepares the processor for the host's rate and stems;
// RenderAudio applies the buffer's synchronised host values, MIDI
// controllers and tempo and renders through the processor's audio entry;
// the processor's calls come back through IQvPluginProcessShell. Every
// instance is a user of the process's engine library: the first starts
// it, the last shuts it down.
//
// Threads: RenderAudio runs on the host's render thread and only tries the
// processor lock; everything else on the host's main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/aax/aax_monolithic_parameters.h"
#include "plugin/aax/render_backlog.h"
#include "plugin/core/processor/plugin_process_shell.h"
#include "plugin/core/processor/plugin_processor.h"
#include "app/utilities/module_record.h"

class K47AAXProcess : public AAX_CMonolithicParameters, public IQvPluginProcessShell {
 public:
  // What the processor is prepared for: longer host buffers render in
  // pieces of this many frames.
  static constexpr uint32_t kMaxBlockFrames = 1024;
  // The notification the GUI gets when the preset was replaced as a whole.
  static constexpr AAX_CTypeID kPresetChangedNotification = AAX_FourCC('9', 'p', 'r', 's');

  // The create procedure: a new process object.
  static AAX_IACFUnknown* Create();

  K47AAXProcess();
  ~K47AAXProcess() override;

  // -> 0, or AAX_ERROR_NOT_INITIALIZED when the stems are not 1 or 2
  // channels each or the processor cannot be started or prepared (a
  // processor that did not start stays until Uninitialize).
  AAX_Result EffectInit() override;
  AAX_Result Uninitialize() override;
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
  void RenderAudio(AAX_SInstrumentRenderInfo* info, const TParamValPair* values[], int32_t count) override;

  void PresetContentsChanged() override;
  // Any thread that changed the processor (the render thread for MIDI
  // controllers): sets the published parameter, which is how the host
  // learns of it. Never allocates or waits.
  void HostParameterChanged(uint32_t hostIndex, float value, bool notifyController) override;
  // The id of the parameter that stands for the master bypass; "" without
  // a processor.
  AAX_Result GetMasterBypassParameter(AAX_CString* id) const override;

  // Two chunks: the control state and the processor's whole state under
  // the variant's state tag. Before EffectInit the processor chunk's size,
  // read and restore answer AAX_ERROR_NOT_INITIALIZED.
  AAX_Result GetNumberOfChunks(int32_t* numChunks) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  // The chunk has room for what the last size query of that id answered:
  // a state of another size is AAX_ERROR_INCORRECT_CHUNK_SIZE.
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  // A processor chunk larger than kMaxChunkBytes (or of negative size) is
  // AAX_ERROR_INCORRECT_CHUNK_SIZE with nothing changed; else SetState's
  // result.
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  // Comparison is not supported: AAX_ERROR_NULL_OBJECT.
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const override;

  static constexpr int32_t kMaxChunkBytes = 1 << 20;
  // The processor chunk's id: the tag the VST3 shell puts before its state.
  static AAX_CTypeID StateChunkID();

  // The module the process objects live in; the editor opens its window
  // with it.
  static const QvModuleRecord* ModuleHandle() { return QvThisModuleRecord(); }

  // What tests read.
  QvPluginProcessor2* GetProcessor() const { return processor_; }

 private:
  // Render thread, with the lock (apply) or without it (keep).
  void ApplyHostValue(uint32_t index, float value);
  void HandleValues(const TParamValPair* values[], int32_t count, bool locked);
  void ApplyController(const QvAaxRenderBacklog::ControllerChange& change);
  void WalkMidi(AAX_IMIDINode* node, uint32_t frames, bool locked);
  void ApplyTempo();
  void RenderPieces(AAX_SInstrumentRenderInfo* info, uint32_t frames, bool locked);
  // Main thread, the processor prepared: one AAX parameter per host row.
  void PublishParameters();

  QvPluginProcessor2* processor_ = nullptr;
  uint32_t inputs_ = 0;
  uint32_t outputs_ = 0;
  QvAaxRenderBacklog backlog_;
  // The render thread's own: the bypass as the last locked call found it.
  bool bypassed_ = false;
  // By host index: what PublishParameters published.
  std::vector<AAX_IParameter*> published_;
  // What the last size queries answered, for the reads that follow.
  mutable int64_t controlsSize_ = 0;
  mutable int64_t stateSize_ = -1;
};
