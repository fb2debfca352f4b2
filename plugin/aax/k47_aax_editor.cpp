/*
 * Connects the editor application to an AAX host's GUI object. Initialize supplies the bridge to
 * the processor, and CreateViewContainer opens the application in the host's view and hooks it to
 * the host's run loop, whose callbacks then step the windows. Host changes come in through
 * ParameterUpdated and the user's edits go out through EditHostParameter; both sides identify a
 * parameter by its host index, written as id text. LetGoOfContainer takes back the registrations
 * made on opening.
 */
#include "plugin/aax/k47_aax_editor.h"

#include <memory>

#include "gui/toolkit/port/zq_window_port_base.h"
#include "plugin/aax/k47_aax_process.h"
#include "plugin/aax/param_id_text.h"
#include "plugin/aax/processor_bridge_aax.h"

namespace {

// The two modifier bits that trade places in a Windows view and pass unchanged in the others.
constexpr uint32_t kSwappedBits = 0x2 | 0x8;

// The window mode the application opens in for a container type: 3 in a
// Mac view, 6 (a child of the native parent) in a Windows or X11 one; 0
// opens nothing.
int32_t WindowModeFor(int32_t type) {
  if (type == AAX_eViewContainer_Type_NSView) return 3;
  if (type == AAX_eViewContainer_Type_HWND || type == AAX_eViewContainer_Type_X11Window) return 6;
  return 0;
}

// Bits 0x1 and 0x4 mean the same everywhere, and bits above 0x8 are dropped. In a Windows view 0x3
// becomes 0x9, and 0x9 becomes 0x3 again: the swap is its own inverse, which is why one function
// serves both directions.
uint32_t MapModifiers(uint32_t bits, bool windowsView) {
  uint32_t out = bits & 0x5;
  if (!windowsView) return out | (bits & kSwappedBits);
  if ((bits & 0x2) != 0) out |= 0x8;
  if ((bits & 0x8) != 0) out |= 0x2;
  return out;
}

// Rounds to nearest for values from 0 up, as integer host parameters count: 2.5 gives 3.
int32_t RoundedInt(double value) {
  return static_cast<int32_t>(value + 0.5);
}

}  // namespace

AAX_IACFUnknown* K47AAXEditor::Create() {
  return new K47AAXEditor;
}

// The bridge needs the effect object, which is first known in Initialize.
K47AAXEditor::K47AAXEditor() : QvVarnholtPluginEditor(nullptr) {}

K47AAXEditor::~K47AAXEditor() {
  // Repeated here so that the root widget and the run loop are not left with a pointer to a
  // destroyed editor if DeleteViewContainer was not called.
  LetGoOfContainer();
}

uint32_t K47AAXEditor::ModifiersFromHost(uint32_t host, bool windowsView) {
  return MapModifiers(host, windowsView);
}

uint32_t K47AAXEditor::ModifiersToHost(uint32_t flags, bool windowsView) {
  return MapModifiers(flags, windowsView);
}

AAX_Result K47AAXEditor::Initialize(AAX_CMonolithicParameters* effect, AAX_IController* controller) {
  const AAX_Result r = AAX_CEffectGUI::Initialize(effect, controller);
  // Set whatever the base class answered. The cast gives null if the effect is not a
  // K47AAXProcess, and the bridge is then built on null.
  SetBridge(std::make_unique<QvVarnholtPluginProcessorBridgeAAX>(dynamic_cast<K47AAXProcess*>(effect)));
  return r;
}

AAX_Result K47AAXEditor::NotificationReceived(AAX_CTypeID type, const void*, uint32_t) {
  if (type == K47AAXProcess::kPresetChangedNotification && GetApp() != nullptr) PresetContentsChanged();
  return AAX_SUCCESS;
}

AAX_Result K47AAXEditor::GetViewSize(AAX_Point* size) const {
  if (size == nullptr) return AAX_SUCCESS;
  *size = AAX_Point{};
  const QvEditorApp* app = GetApp();
  if (app == nullptr) return AAX_SUCCESS;
  // A size of 1 by 1 results if GetRootBounds leaves these untouched. Bounds that are the wrong
  // way round give 0, not a negative size.
  int32_t left = 0, top = 0, right = 1, bottom = 1;
  app->GetRootBounds(&left, &top, &right, &bottom);
  size->vert = static_cast<float>(bottom - top > 0 ? bottom - top : 0);
  size->horz = static_cast<float>(right - left > 0 ? right - left : 0);
  return AAX_SUCCESS;
}

AAX_Result K47AAXEditor::ParameterUpdated(AAX_CParamID id) {
  AAX_CMonolithicParameters* effect = GetEffectParameters();
  AAX_IParameter* parameter = effect != nullptr ? effect->Parameters().GetParameterByID(id) : nullptr;
  int32_t hostIndex = -1;
  // An id the effect does not know, or one that does not parse to a host index, is ignored and
  // still answered with success.
  if (parameter == nullptr || !QvParseAaxParamId(id, &hostIndex)) return AAX_SUCCESS;
  float value = 0.0f;
  // The read has to match the type MakeParameter chose: float for continuous parameters, int32_t
  // for switches and lists. A list entry 3 is passed on as 3.0, and a failed read as 0.
  if (parameter->GetType() == AAX_eParameterType_Continuous) {
    if (!parameter->GetValueAsFloat(&value)) value = 0.0f;
  } else {
    int32_t whole = 0;
    value = parameter->GetValueAsInt32(&whole) ? static_cast<float>(whole) : 0.0f;
  }
  HostParameterChanged(hostIndex, value, -1, TorsaCore_Param_Value{});
  return AAX_SUCCESS;
}

AAX_Result K47AAXEditor::CreateViewContainer() {
  const int32_t type = GetViewContainerType();
  // Comes first because the steps below need the application: GetViewSize would report 0 by 0
  // without it, and the root widget is taken from it.
  if (!Open(WindowModeFor(type), K47AAXProcess::ModuleHandle(),
            static_cast<ZqNativeWindow>(GetViewContainerPtr()))) {
    return AAX_ERROR_NOT_INITIALIZED;
  }
  AAX_IViewContainer* container = GetViewContainer();
  AAX_Point size;
  GetViewSize(&size);
  if (container != nullptr) container->SetViewSize(size);
  ZqRootWidget* root = GetApp()->GetRootWidget();
  // Only in an HWND view does the root widget ask this object for the modifier keys, which
  // GetKeyModifiers reads from the host.
  if (type == AAX_eViewContainer_Type_HWND && root != nullptr) root->SetKeyModifierDelegate(this);

  AAX_IViewRunLoop* loop = container != nullptr ? container->GetRunLoop() : nullptr;
  auto* port = root != nullptr ? dynamic_cast<ZqWindowPortBase*>(root->GetWindowPort()) : nullptr;
  // Both are needed: the loop makes the calls, and the port lists the descriptors to watch.
  // Without either one, neither the handler nor the timer is registered.
  if (loop != nullptr && port != nullptr) {
    // A descriptor another instance watches already (the shared X
    // connection) is served through that one and the timer.
    for (int fd : port->GetFds()) loop->RegisterEventHandler(this, fd);
    loop->RegisterTimer(this, kTimerMs);
  }
  return AAX_SUCCESS;
}

void K47AAXEditor::DeleteViewContainer() {
  LetGoOfContainer();
}

// Runs from DeleteViewContainer and from the destructor, so the application, the container or the
// loop may be absent; each is checked on its own, and a missing one does not keep the others from
// being released.
void K47AAXEditor::LetGoOfContainer() {
  QvEditorApp* app = GetApp();
  if (ZqRootWidget* root = app != nullptr ? app->GetRootWidget() : nullptr)
    root->SetKeyModifierDelegate(nullptr);
  AAX_IViewContainer* container = GetViewContainer();
  if (AAX_IViewRunLoop* loop = container != nullptr ? container->GetRunLoop() : nullptr) {
    loop->UnregisterEventHandler(this);
    loop->UnregisterTimer(this);
  }
}

void K47AAXEditor::ResizeView(const ZqRect& rect) {
  AAX_IViewContainer* container = GetViewContainer();
  if (container == nullptr) return;
  AAX_Point size;
  size.vert = static_cast<float>(rect.bottom - rect.top);
  size.horz = static_cast<float>(rect.right - rect.left);
  container->SetViewSize(size);
}

AAX_IParameter* K47AAXEditor::HostParameter(int32_t hostIndex) const {
  AAX_CMonolithicParameters* effect = GetEffectParameters();
  if (effect == nullptr || hostIndex < 0) return nullptr;
  char id[kQvAaxParamIdBytes];
  QvFormatAaxParamId(static_cast<uint32_t>(hostIndex), id);
  return effect->Parameters().GetParameterByID(id);
}

// A valueKind of 1 is a switch, 2 an integer and anything else a float. The result is false when
// the parameter does not exist, the gesture is unknown, the setter refuses or a single edit
// changes nothing.
bool K47AAXEditor::EditHostParameter(int32_t gesture, int32_t hostIndex, double value, int32_t valueKind) {
  AAX_IParameter* parameter = HostParameter(hostIndex);
  if (parameter == nullptr) return false;
  const bool integer = valueKind == 2;
  const bool boolean = valueKind == 1;
  switch (gesture) {
    // A complete edit in one call, so it makes its own Touch and Release around the set.
    case kQvGestureSingle: {
      if (!integer && !boolean) {
        parameter->Touch();
        const bool set = parameter->SetValueWithFloat(static_cast<float>(value));
        parameter->Release();
        return set;
      }
      const int32_t target = integer ? RoundedInt(value) : (value >= 0.5 ? 1 : 0);
      int32_t current = 0;
      // Checked before Touch, so choosing the value already set does not show up at the host as an
      // edit.
      if (parameter->GetValueAsInt32(&current) && current == target) return false;
      parameter->Touch();
      const bool set = parameter->SetValueWithInt32(target);
      parameter->Release();
      return set;
    }
    case kQvGestureBegin:
      parameter->Touch();
      return true;
    // Sets the value only. The Touch came with kQvGestureBegin and the Release follows with
    // kQvGestureEnd, so a drag of many steps is one gesture to the host.
    case kQvGesturePerform:
      if (integer) return parameter->SetValueWithInt32(RoundedInt(value));
      // A drag that stops exactly half way leaves a switch off.
      if (boolean) return parameter->SetValueWithInt32(value > 0.5 ? 1 : 0);
      return parameter->SetValueWithFloat(static_cast<float>(value));
    case kQvGestureEnd:
      parameter->Release();
      return true;
    default:
      return false;
  }
}

void K47AAXEditor::SendMouse(int32_t pluginParamId, uint32_t flags, bool down) {
  AAX_IViewContainer* container = GetViewContainer();
  QvVarnholtPluginProcessorBridge* bridge = GetBridge();
  if (container == nullptr || bridge == nullptr) return;
  int32_t hostIndex = -1;
  float display = 0.0f;
  // Only the host index is wanted, so an empty value goes in and the converted one is ignored. A
  // parameter with no host index is not reported to the host.
  if (bridge->PluginToHostParam(pluginParamId, TorsaCore_Param_Value{}, &hostIndex, &display) < 0 ||
      hostIndex < 0) {
    return;
  }
  char id[kQvAaxParamIdBytes];
  QvFormatAaxParamId(static_cast<uint32_t>(hostIndex), id);
  // The flags are in the editor's own layout and must be put into the host's before they go out.
  const uint32_t host = ModifiersToHost(flags, GetViewContainerType() == AAX_eViewContainer_Type_HWND);
  if (down) {
    container->HandleParameterMouseDown(id, host);
  } else {
    container->HandleParameterMouseUp(id, host);
  }
}

void K47AAXEditor::ParameterMouseDown(int32_t pluginParamId, uint32_t flags) {
  SendMouse(pluginParamId, flags, true);
}

void K47AAXEditor::ParameterMouseUp(int32_t pluginParamId, uint32_t flags) {
  SendMouse(pluginParamId, flags, false);
}

uint8_t K47AAXEditor::GetKeyModifiers() {
  AAX_IViewContainer* container = GetViewContainer();
  if (container == nullptr) return 0;
  uint32_t word = 0;
  if (container->GetModifiers(&word) != AAX_SUCCESS) return 0;
  // Nothing is lost in the cast, as the mapping keeps only the lowest four bits.
  return static_cast<uint8_t>(
      ModifiersFromHost(word, GetViewContainerType() == AAX_eViewContainer_Type_HWND));
}

void K47AAXEditor::Step() {
  StepWindows();
}

// Which descriptor woke the loop does not matter: this and the timer run the same step over the
// windows.
void K47AAXEditor::OnDescriptorReady(int) {
  Step();
}

void K47AAXEditor::OnViewTimer() {
  Step();
}
