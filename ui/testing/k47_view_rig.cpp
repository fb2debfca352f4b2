/*
 * Runs the editor in a headless window and drives it with injected mouse, wheel and key input. The
 * constructor builds folders, window, bridge, editor, app and widget factory in that order, and
 * ready_ turns true only at its end, so an early return leaves the rig not ready. Input goes
 * through Port() and is followed by Step(), which runs pending work; time passes only through
 * Tick(). The press methods share the last press so that separate clicks do not merge into a
 * double click.
 */
#include "ui/testing/k47_view_rig.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/framework/qv_view_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_input_translation.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "plugin/core/params/variant_data.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/fonts/k47_font_palette.h"

namespace {

// The loop's frame: timers and ticks see the clock move in these steps.
constexpr uint32_t kTickStepMs = 10;
// Farther from the previous press than a double click allows.
constexpr int32_t kBesideOffset = 4;

QvModuleRecord MakeModuleRecord() {
  // Static because the record keeps only a pointer to this text.
  static std::string product;
  product = std::string("Ironwake: ") + QvVariantRecord().productName;
  return QvModuleRecord{
      QvVariantRecord().productName, {1, 2, 3, 0}, product.c_str(), nullptr, nullptr, nullptr};
}

// Copies the .xml files directly in from, not those in subfolders, and replaces files of the same
// name, so the later of two calls wins. A missing folder or a failed copy is passed over silently.
void CopyXmlFiles(const std::string& from, const std::string& to) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(from, ignored)) return;
  for (const auto& entry : std::filesystem::directory_iterator(from, ignored)) {
    if (entry.path().extension() != ".xml") continue;
    std::filesystem::copy_file(entry.path(), to + "/" + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
}

}  // namespace

// Kind 1 is a bool, 2 an int and 3 a float, here and in the next two helpers.
TorsaCore_Param_Value K47Bool(bool b) {
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = b ? 1 : 0;
  return v;
}

TorsaCore_Param_Value K47Int(int32_t i) {
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = i;
  return v;
}

TorsaCore_Param_Value K47Float(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

// The folders are fixed at build time; a product name other than these two gets the common one.
std::string K47ViewRig::TablesFolder() {
  const std::string variant = QvVariantRecord().productName;
  if (variant == "Kesh") return IW_RIG_TABLES_DIR_KESH;
  if (variant == "Ulvo") return IW_RIG_TABLES_DIR_ULVO;
  return IW_RIG_TABLES_DIR;
}

std::string K47ViewRig::ResourceFolder() {
  return IW_RIG_RES_DIR;
}

K47ViewRig::K47ViewRig() {
  // Without the temporary tree nothing else is made, and the environment stays as it was.
  if (!folders_.IsReady()) return;
  // Only the resource folder's faces, as on a machine without ours.
  setenv("FONTCONFIG_FILE", IW_RIG_FONTS_CONF, 1);
  // The trailing slash belongs to the value, which the widget factory receives as it stands.
  skinFolder_ = folders_.Root() + "/skin/";
  std::filesystem::create_directories(skinFolder_);
  CopyPanels();

  parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(kWidth, kHeight), true);
  auto bridge = std::make_unique<K47RecordingBridge>();
  // The plain pointer is taken before the move, since the editor owns the bridge from the next
  // line on.
  bridge_ = bridge.get();
  editor_ = std::make_unique<K47RecordingEditor>(std::move(bridge));

  static const QvModuleRecord module = MakeModuleRecord();
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = &module;
  params.dialogModule = &module;
  params.resourceFolder = ResourceFolder().c_str();
  params.company = "Vantrel";
  params.parentWindow = parent_;
  params.editor = editor_.get();
  auto app = std::make_unique<K47RigApp>();
  // On failure the local pointer deletes the app, and app_ must not have been set by then.
  if (!app->Init(params)) return;
  app_ = app.get();
  editor_->AttachApp(std::move(app));
  // A failure here does not stop the setup; it only keeps ready_ false at the end.
  bool ok = K47AddProductFaceAliases();
  app_->AdoptWidgetFactory(new VarnholtWidgetFactory(QvString(skinFolder_.c_str())));
  ZqRootWidget* root = Root();
  if (!root) return;
  root->SetBounds(ZqRect(0, 0, kWidth, kHeight), false);
  root->SetVisible(true, true);
  Step();
  ready_ = ok;
}

K47ViewRig::~K47ViewRig() {
  // The editor shuts its app down and deletes it, then the bridge.
  editor_.reset();
  app_ = nullptr;
  // Last, because the app was given this window as its parent.
  if (parent_) ZqHeadlessDestroyWindow(parent_);
}

void K47ViewRig::CopyPanels() {
  CopyXmlFiles(ResourceFolder() + "/UI", skinFolder_);
  // The generated model panels and their pages come after the shared ones:
  // the linked variant's, over Vorn's pages in the resource folder.
  CopyXmlFiles(TablesFolder(), skinFolder_);
  // On a shared file name these replace both earlier sets.
  CopyXmlFiles(IW_RIG_PANELS_DIR, skinFolder_);
}

ZqRootWidget* K47ViewRig::Root() const {
  return app_ ? app_->GetRootWidget() : nullptr;
}

// Null before the app is up or when the port is of another kind; the input methods then inject
// nothing.
ZqWindowPortHeadless* K47ViewRig::Port() const {
  ZqRootWidget* root = Root();
  return root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr;
}

// Replaces a copied panel of the same name, so write it before LoadPanel asks for that name.
void K47ViewRig::WritePanel(const std::string& name, const std::string& xml) {
  folders_.WriteFile("skin/" + name, xml);
}

// Only loads: the panel is not added to the root widget, which ShowPanel does.
ZqWidget* K47ViewRig::LoadPanel(const char* name) {
  QvZqWidgetFactory* factory = app_ ? app_->GetWidgetFactory() : nullptr;
  if (!factory) return nullptr;
  int32_t error = 0;
  ZqWidget* panel = factory->LoadPanel(name, nullptr, &error);
  if (!panel) std::fprintf(stderr, "view rig: panel %s did not load (%d)\n", name, static_cast<int>(error));
  return panel;
}

ZqWidget* K47ViewRig::ShowPanel(const char* name) {
  ZqWidget* panel = LoadPanel(name);
  ZqRootWidget* root = Root();
  // Without a root the panel is returned as loaded, not shown.
  if (!panel || !root) return panel;
  root->AddChild(panel, false);
  panel->SetVisible(true, true);
  Step();
  return panel;
}

// Needs an app, so call it only on a rig that is ready.
void K47ViewRig::SetRootController(QvViewController* controller) {
  app_->SetRootController(controller);
  Step();
}

// The array reference admits exactly four characters and the terminator, which are packed into the
// integer id.
ZqWidget* K47ViewRig::Find(const char (&id)[5]) const {
  return Find(static_cast<int32_t>(ZqFourCC(id)));
}

ZqWidget* K47ViewRig::Find(int32_t id) const {
  ZqRootWidget* root = Root();
  if (!root) return nullptr;
  // What a popup shows lies over the tree: the layers first, from the top.
  for (ZqUILayerRootWidget* layer : root->Layers()) {
    if (ZqWidget* widget = layer->FindWidgetById(id)) return widget;
  }
  return root->FindWidgetById(id);
}

// A missing widget gives (-1, -1), a point outside the window. Halves are cut off: edges 10 and 21
// give 15.
ZqPoint K47ViewRig::CentreOf(const ZqWidget* widget) {
  if (!widget) return ZqPoint(-1, -1);
  const ZqRect r = widget->GetRectRelativeTo(nullptr);
  return ZqPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

uint32_t K47ViewRig::NativeState(uint8_t modifiers) {
  uint32_t state = 0;
  if (modifiers & kZqModShift) state |= kZqNativeShiftMask;
  if (modifiers & kZqModCtrl) state |= kZqNativeControlMask;
  if (modifiers & kZqModAlt) state |= kZqNativeMod1Mask;
  if (modifiers & kZqModWindows) state |= kZqNativeMod4Mask;
  return state;
}

void K47ViewRig::Step() {
  if (ZqWindowPortHeadless* port = Port()) port->RunPending();
}

// Moves the clock in small steps and runs pending work after each: 25 ms become 10, 10 and 5. Zero
// does nothing, not even a Step.
void K47ViewRig::Tick(uint32_t ms) {
  while (ms > 0) {
    const uint32_t step = ms < kTickStepMs ? ms : kTickStepMs;
    ZqHeadlessAdvanceClock(step);
    Step();
    ms -= step;
  }
}

void K47ViewRig::MoveTo(ZqPoint point, uint8_t modifiers) {
  if (ZqWindowPortHeadless* port = Port()) port->InjectMotion(point, NativeState(modifiers));
  Step();
}

void K47ViewRig::Hover(const char (&id)[5]) {
  MoveTo(CentreOf(Find(id)));
}

void K47ViewRig::Button(bool press, uint32_t button, ZqPoint point, uint8_t modifiers) {
  if (ZqWindowPortHeadless* port = Port()) port->InjectButton(press, button, point, NativeState(modifiers));
  // Only left presses are remembered; a release leaves the remembered point for Release and
  // PressPoint.
  if (press && button == 1) {
    havePress_ = true;
    lastPress_ = point;
    lastPressTime_ = ZqHeadlessClock();
  }
  Step();
}

// Picks a point that will not pair with the previous press. If that press was recent and within 2
// pixels, the new one goes 4 pixels to the right: for a centre x of 50 and a right edge at 60, to
// 54. If that leaves the widget it goes 4 down instead.
ZqPoint K47ViewRig::PressPoint(const ZqWidget* widget) {
  const ZqPoint centre = CentreOf(widget);
  const bool recent = havePress_ && ZqHeadlessClock() - lastPressTime_ <= ZqGetDoubleClickTime();
  if (!recent || std::abs(lastPress_.x - centre.x) > 2 || std::abs(lastPress_.y - centre.y) > 2)
    return centre;
  const ZqRect r = widget->GetRectRelativeTo(nullptr);
  if (centre.x + kBesideOffset < r.right) return ZqPoint(centre.x + kBesideOffset, centre.y);
  if (centre.y + kBesideOffset < r.bottom) return ZqPoint(centre.x, centre.y + kBesideOffset);
  // Too small to move aside, so the double-click time is waited out. Timers due in that time run.
  Tick(ZqGetDoubleClickTime() + 1);
  return centre;
}

void K47ViewRig::Press(const char (&id)[5], uint8_t modifiers, uint32_t button) {
  const ZqPoint at = PressPoint(Find(id));
  // The pointer arrives first, so the widget has seen the motion before the button goes down.
  MoveTo(at, modifiers);
  Button(true, button, at, modifiers);
}

void K47ViewRig::Release(const char (&id)[5], uint8_t modifiers, uint32_t button) {
  // Releasing at the remembered press keeps the pointer still even when PressPoint chose a spot
  // beside the centre.
  const ZqPoint at = havePress_ ? lastPress_ : CentreOf(Find(id));
  Button(false, button, at, modifiers);
}

void K47ViewRig::Click(const char (&id)[5], uint8_t modifiers) {
  Press(id, modifiers);
  Release(id, modifiers);
}

void K47ViewRig::Click(const ZqWidget* widget, uint8_t modifiers) {
  // The point is taken once, so the widget is not touched again after the press, which may have
  // removed it.
  const ZqPoint at = PressPoint(widget);
  MoveTo(at, modifiers);
  Button(true, 1, at, modifiers);
  Button(false, 1, at, modifiers);
}

void K47ViewRig::DoubleClick(const char (&id)[5], uint8_t modifiers) {
  const ZqPoint at = PressPoint(Find(id));
  MoveTo(at, modifiers);
  // Both presses share one point and no Tick lies between them, so they fall within the
  // double-click limits.
  for (int i = 0; i < 2; ++i) {
    Button(true, 1, at, modifiers);
    Button(false, 1, at, modifiers);
  }
  // A third press must not continue the pair.
  havePress_ = false;
}

// A positive dy drags upwards, since y grows downwards. Fewer than one step counts as one.
void K47ViewRig::Drag(const char (&id)[5], int32_t dy, int32_t steps, uint8_t modifiers) {
  const ZqPoint start = PressPoint(Find(id));
  MoveTo(start, modifiers);
  Button(true, 1, start, modifiers);
  if (steps < 1) steps = 1;
  ZqPoint at = start;
  for (int32_t k = 1; k <= steps; ++k) {
    // Multiplying before dividing makes the last step land exactly: dy 10 in 3 steps moves 3, 6,
    // then 10.
    at = ZqPoint(start.x, start.y - dy * k / steps);
    if (ZqWindowPortHeadless* port = Port()) port->InjectMotion(at, NativeState(modifiers));
    Step();
  }
  Button(false, 1, at, modifiers);
}

void K47ViewRig::Wheel(const char (&id)[5], int32_t notches, uint8_t modifiers) {
  const ZqPoint at = CentreOf(Find(id));
  MoveTo(at, modifiers);
  // X11 reports the wheel as buttons 4 (up) and 5 (down), one press and release for each notch.
  // They go straight to the port, so the remembered press is not disturbed.
  const uint32_t button = notches > 0 ? 4 : 5;
  for (int32_t k = 0; k < std::abs(notches); ++k) {
    if (ZqWindowPortHeadless* port = Port()) {
      port->InjectButton(true, button, at, NativeState(modifiers));
      port->InjectButton(false, button, at, NativeState(modifiers));
    }
    Step();
  }
}

void K47ViewRig::Key(uint32_t keysym, uint8_t modifiers, const char* utf8) {
  if (ZqWindowPortHeadless* port = Port()) {
    // The text goes with the key press only; the release carries none.
    port->InjectKey(true, keysym, NativeState(modifiers), utf8);
    port->InjectKey(false, keysym, NativeState(modifiers), nullptr);
  }
  Step();
}

bool K47ViewRig::IsTextEditing() const {
  ZqWindowPortHeadless* port = Port();
  return port && port->IsTextEditActive();
}

// Types nothing and answers false unless a text edit is open. It sends one key per byte, so the
// text should be plain ASCII.
bool K47ViewRig::TypeText(const char* text, bool commit) {
  if (!IsTextEditing()) return false;
  for (const char* c = text; *c != 0; ++c) {
    const char typed[2] = {*c, 0};
    // Latin-1 keysyms are the characters' own codes.
    Key(static_cast<unsigned char>(*c), 0, typed);
  }
  // The X11 keysym of Return.
  if (commit) Key(0xff0d);
  return true;
}

void K47ViewRig::Post(uint32_t code, const QvVariant& payload) {
  app_->PostUIEvent(QvUIEvent(code, payload));
  Step();
}

void K47ViewRig::HostChange(int32_t id, const TorsaCore_Param_Value& value) {
  // Stored first, so that an editor reading the parameter back during the notice finds the new
  // value. SetValue leaves no entry in Sets(), which keeps host changes apart from the editor's
  // own.
  bridge_->SetValue(id, value);
  editor_->HostParameterChanged(-1, 0.0f, id, value);
  Step();
}

void K47ViewRig::PresetChanged() {
  editor_->PresetContentsChanged();
  Step();
}

// Makes the editor fetch what was queued on the bridge.
void K47ViewRig::PollNotifications() {
  editor_->PollExternalNotifications();
  Step();
}

// Returns copies in the order the app recorded them.
std::vector<QvUIEvent> K47ViewRig::EventsOf(uint32_t code) const {
  std::vector<QvUIEvent> of;
  for (const QvUIEvent& event : app_->events) {
    if (event.code == code) of.push_back(event);
  }
  return of;
}
