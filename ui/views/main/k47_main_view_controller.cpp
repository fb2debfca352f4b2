// The window's assembly, its pages and what its widgets report.
#include "ui/views/main/k47_main_view_controller.h"

#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "app/utilities/host_kind.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"
#include "ui/widgets/k47_midi_learn_toggle.h"

namespace {

// One page of the window: the id of the placeholder in the window and the panel file LoadPanel
// puts in its place.
struct PageRow {
  uint32_t placeholder;
  const char* panel;
};

// The row's position is the page index used everywhere else: in pages_, as the selector's value
// and as the offset from kPageBypassBase. Reordering the rows would pair buttons and bypass
// parameters with the wrong pages.
const PageRow kPages[K47MainViewController::kPageCount] = {
    {ZqFourCC("v1vp"), "app-view-stompboxes.xml"},
    {ZqFourCC("v2vp"), "app-view-amp.xml"},
    {ZqFourCC("v3vp"), "app-view-cabir-mixer.xml"},
    {ZqFourCC("v4vp"), "app-view-postfx.xml"},
};

constexpr int32_t kPreferencesDialog = 2;
constexpr int32_t kAboutDialog = 3;

// Taking the id as char[5] lets only four-character literals compile. The result is null for a
// missing root, a missing widget or one of another type, so callers test it before use.
template <class T>
T* FindAs(ZqWidget* root, const char (&id)[5]) {
  return root ? dynamic_cast<T*>(root->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)))) : nullptr;
}

bool Is(const ZqWidget* widget, const char (&id)[5]) {
  return widget && widget->GetId() == static_cast<int32_t>(ZqFourCC(id));
}

}  // namespace

// The panels are loaded before the widget lookups because the cached pointers must be those of the
// loaded panels, not of placeholders LoadPanel deletes. The refreshes and ShowPage come last since
// they work on those pointers.
K47MainViewController::K47MainViewController(QvVarnholtApp* app, ZqWidget* window,
                                             const K47MainViewChildren& children)
    : QvViewController(app, window, false), children_(children) {
  if (app) SetLibrarian(app->GetLibrarian(), app->GetUserPresetFolder());
  LoadPanel(ZqFourCC("mnbr"), "app-mainbar.xml");
  LoadPanel(ZqFourCC("iobr"), "app-iobar.xml");
  LoadPanel(ZqFourCC("tlbr"), "app-view-toolbar.xml");
  // The pages' placeholders lie over each other: those not loaded yet stay
  // hidden, or they would take the shown page's clicks.
  for (const PageRow& page : kPages) {
    if (ZqWidget* placeholder = window ? window->FindWidgetById(static_cast<int32_t>(page.placeholder)) : nullptr) {
      placeholder->SetVisible(false, false);
    }
  }
  if (children_.makeBrowser) browser_ = children_.makeBrowser(app);
  if (browser_) AddChild(browser_);
  // Unlike the browser, the tuner and the tempo view are not added as children, so the destructor
  // deletes them itself.
  if (children_.makeTuner) tuner_ = children_.makeTuner(app);

  if (ZqWidget* tempo = FindAs<ZqWidget>(window, "BPMW")) {
    QvVarnholtPluginEditor* editor = Editor();
    // In any other host, or without an editor, the tempo widget is hidden and tempo_ stays null.
    const bool own = editor && QvIsOwnStandaloneHost(editor->GetHostId());
    tempo->SetVisible(own, false);
    if (own && children_.makeTempo) tempo_ = children_.makeTempo(app, tempo);
  }

  selector_ = FindAs<ZqRadioWidget>(window, "nvrd");
  bypassToggle_ = FindAs<ZqToggleWidget>(window, "nvbp");
  tunerButton_ = FindAs<ZqPushButtonWidget>(window, "tunb");
  learnToggle_ = FindAs<K47MidiLearnToggle>(window, "mlrn");
  // The placeholder went with the toolbar's load, so this is the button.
  drawerButton_ = FindAs<ZqWidget>(window, "tlbr");
  settingsButton_ = FindAs<ZqWidget>(window, "SETT");
  helpButton_ = FindAs<ZqWidget>(window, "hlpb");
  presetsButton_ = FindAs<ZqWidget>(window, "psbt");
  presetName_ = FindAs<ZqTextWidget>(window, "psnm");
  undoButton_ = FindAs<ZqWidget>(window, "UNDO");
  redoButton_ = FindAs<ZqWidget>(window, "REDO");
  aToggle_ = FindAs<ZqToggleWidget>(window, "abab");
  bToggle_ = FindAs<ZqToggleWidget>(window, "abbb");
  copyButton_ = FindAs<ZqPushButtonWidget>(window, "absb");
  // The cast gives the braced list a single element type; without it the loop would not compile.
  for (ZqWidget* w : {settingsButton_, helpButton_, static_cast<ZqWidget*>(presetName_)}) {
    if (w) w->SetFlags(kZqFlagFocusable, false, false);
  }

  // Both fonts start from the one the panel gave the text, so they differ only in the italic flag.
  if (presetName_) {
    nameFont_ = presetName_->TextItem().GetFont();
    nameTextSize_ = presetName_->TextItem().GetTextSize();
    nameItalic_ = nameFont_;
    nameItalic_.italic = 1;
  }
  RefreshPresetName();
  RefreshUndoRedo();
  RefreshABButtons();

  // These two timers report through OnTimerFired and are only created here; CopyABBuffer starts
  // the blink. The poll and name timers start at once and arrive in HandleWidgetMessage as
  // senders.
  blinkTimer_ = new YqBasicTimer2(window, this, kBlinkTimerId, kBlinkMs, false);
  activityTimer_ = new YqBasicTimer2(window, this, kActivityTimerId, kActivityMs, true);
  pollTimer_ = new YqBasicTimer(window, kPollMs, true);
  pollTimer_->Start();
  nameTimer_ = new YqBasicTimer(window, kNameMs, true);
  nameTimer_->Start();

  // Only the amp page is built now. The other three slots in pages_ stay null until ShowPage first
  // needs them.
  ShowPage(1);
}

// Deletes what this controller holds outside its child list. The two timers may already be null
// here, if WidgetWillBeDestroyed ran first, and deleting null does nothing.
K47MainViewController::~K47MainViewController() {
  for (ZqPopupMenuWidget* menu : {presetsMenu_, helpMenu_}) {
    // An open menu is closed before it is deleted, so it isn't destroyed while still showing.
    if (menu && menu->IsOpen()) menu->Close(false);
    delete menu;
  }
  delete tuner_;
  delete tempo_;
  delete blinkTimer_;
  delete activityTimer_;
}

QvVarnholtApp* K47MainViewController::ProductApp() const { return dynamic_cast<QvVarnholtApp*>(GetApp()); }

// Null without a product app or without an open editor. Read and the parameter writes check for
// this, so the view still works with no editor behind it.
QvVarnholtPluginEditor* K47MainViewController::Editor() const {
  QvVarnholtApp* app = ProductApp();
  return app ? app->GetPluginEditor() : nullptr;
}

// Null also for a valid index whose page has not been shown yet.
QvViewController* K47MainViewController::GetPage(int32_t index) const {
  return index >= 0 && index < kPageCount ? pages_[index] : nullptr;
}

// Swaps a placeholder for the panel read from panelFile, then makes the controller that belongs to
// it and files it under the right member. The panel is returned even when no controller was made;
// null means the window was left as it was.
ZqWidget* K47MainViewController::LoadPanel(uint32_t placeholder, const char* panelFile) {
  ZqWidget* window = GetWidget();
  QvVarnholtApp* app = ProductApp();
  ZqWidget* old = window ? window->FindWidgetById(static_cast<int32_t>(placeholder)) : nullptr;
  if (!old || !app || !app->GetWidgetFactory()) return nullptr;
  int32_t error = 0;
  ZqWidget* panel = app->GetWidgetFactory()->LoadPanel(panelFile, nullptr, &error);
  if (!panel) return nullptr;
  ZqWidget* parent = old->GetParent();
  // If the parent refuses the swap, the new panel has no owner and is deleted here, while the
  // placeholder stays in place.
  if (!parent || !parent->ReplaceChild(old, panel, false)) {
    delete panel;
    return nullptr;
  }
  // The placeholder is out of the tree by now and nobody else frees it. Pointers to it taken
  // before this call are dead.
  delete old;

  QvViewController* controller = nullptr;
  // The main bar needs no controller of its own kind, so it gets a plain one; the others come from
  // the maker, which may return null.
  if (placeholder == ZqFourCC("mnbr")) {
    controller = mainBar_ = new QvViewController(app, panel, false);
  } else if (children_.makeForPlaceholder) {
    controller = children_.makeForPlaceholder(app, panel, placeholder);
  }
  if (placeholder == ZqFourCC("iobr")) {
    ioBar_ = controller;
    // The bar is on screen from the start and no ShowPage call will announce it, so it is told
    // here. Its ViewDidAppear follows from this class's ViewDidAppear.
    if (ioBar_) ioBar_->ViewWillAppear();
  } else if (placeholder == ZqFourCC("tlbr")) {
    toolbar_ = controller;
    toolbarPanel_ = panel;
    // The drawer starts closed; ShowInitialView relies on this when it posts a toggle to open it.
    panel->SetVisible(false, false);
  } else {
    // For the main bar no row matches and the loop changes nothing.
    for (int32_t i = 0; i < kPageCount; ++i) {
      if (kPages[i].placeholder == placeholder) pages_[i] = controller;
    }
  }
  if (controller) AddChild(controller);
  return panel;
}

// Builds the page if its slot is empty, then switches to it. The old page goes through its whole
// disappearance before the new one begins to appear, so two pages are not shown over each other.
void K47MainViewController::ShowPage(int32_t index) {
  if (index < 0 || index >= kPageCount) return;
  if (!pages_[index]) {
    ZqWidget* window = GetWidget();
    if (window && window->FindWidgetById(static_cast<int32_t>(kPages[index].placeholder))) {
      LoadPanel(kPages[index].placeholder, kPages[index].panel);
    }
  }
  QvViewController* page = pages_[index];
  // A page that could not be built leaves the old one showing with its index. Asking for the
  // current page again changes nothing on screen and sends no appear or disappear calls.
  if (!page || page == current_) {
    currentIndex_ = page ? index : currentIndex_;
    return;
  }
  // Layers such as an open pop-up belong to what was on screen before, so they close ahead of the
  // switch.
  if (ZqRootWidget* root = GetWidget() ? GetWidget()->GetRoot() : nullptr) root->CloseAllLayers();
  if (current_) {
    current_->ViewWillDisappear();
    if (current_->GetWidget()) current_->GetWidget()->SetVisible(false, false);
    current_->ViewDidDisappear();
  }
  page->ViewWillAppear();
  if (page->GetWidget()) page->GetWidget()->SetVisible(true, false);
  page->ViewDidAppear();
  current_ = page;
  currentIndex_ = index;
  if (page->GetWidget()) page->GetWidget()->Invalidate();
}

void K47MainViewController::ShowInitialView(int32_t index) {
  if (selector_) {
    selector_->InvalidateValue();
    // The program-change code makes HandleWidgetMessage show the page without writing kQvIdLayout
    // back, as a user's click would.
    selector_->SetValue(index, kZqNotifyProgramValueChange, true);
  }
  int32_t state = 0;
  // When the value can't be read, the drawer stays as it is.
  if (!ReadInt(kQvIdLayoutSecond, &state)) return;
  bool open = false;
  // State 1 means closed and 2 open. 0 means no choice is held yet, so the saved preference
  // decides, open by default, and is written to both places. Any other value leaves the drawer
  // alone.
  if (state == 1 || state == 2) {
    open = state == 2;
  } else if (state == 0) {
    QvVariant value;
    GetApp()->GetPreference(value, QvString("UtilityDrawerOpen"), QvVariant(true));
    open = value.ToBool();
    GetApp()->SetPreference(QvString("UtilityDrawerOpen"), QvVariant(open));
    WriteDrawerState(open);
  } else {
    return;
  }
  // The event toggles rather than opens, so it is posted only for an open state and counts on the
  // drawer still being hidden.
  if (open) Post(kQvEventToggleUtilityDrawer, QvVariant(int32_t{0}));
}

void K47MainViewController::ViewWillAppear() {
  RefreshUndoRedo();
  RefreshABButtons();
  RefreshPageBypassLooks();
  if (tempo_) tempo_->ViewWillAppear();
}

void K47MainViewController::ViewDidAppear() {
  // The bar, the page and the drawer appeared before the window was in its
  // root, where their timers tick: now they can start them.
  if (ioBar_) ioBar_->ViewDidAppear();
  if (current_) current_->ViewDidAppear();
  if (toolbar_ && toolbarPanel_ && toolbarPanel_->IsVisibleInTree(false)) toolbar_->ViewDidAppear();
}

bool K47MainViewController::IsSelectorItem(const ZqWidget* widget) const {
  return selector_ && widget && widget->GetParent() == selector_;
}

// Gives -1 for anything that isn't one of the selector's buttons, including the selector itself,
// which HandleAltClick uses to ignore such releases.
int32_t K47MainViewController::SelectorIndexOf(const ZqWidget* widget) const {
  if (!selector_) return -1;
  for (int32_t i = 0; i < selector_->GetButtonCount(); ++i) {
    if (selector_->GetButton(i) == widget) return i;
  }
  return -1;
}

// Routes every widget's and timer's report. Branches that return end the handling; presses and the
// bypass toggle's reports run on, so that HandleAltClick near the end still sees them.
void K47MainViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                void* context) {
  if (!sender) return;
  // What data points to depends on the code, so it is read as click data only for a left press or
  // release.
  const uint8_t modifiers = data && (code == kZqNotifyLeftPress || code == kZqNotifyLeftRelease)
                                ? static_cast<const ZqClickData*>(data)->modifiers
                                : 0;
  if (code == kZqNotifyButtonPressed) {
    if (sender == tunerButton_) return ShowTuner();
    if (sender == helpButton_) return OpenHelpMenu();
    if (sender == helpMenu_) return RunHelpCommand(helpMenu_->GetChosenId());
    if (sender == settingsButton_) {
      QvVarnholtApp* app = ProductApp();
      if (QvZqDialogController* dialog = app ? app->GetDialogController(kPreferencesDialog) : nullptr) {
        dialog->Show(nullptr);
      }
      return;
    }
    if (Is(sender, "psup") || Is(sender, "psdn")) {
      // The step event carries 1 for "psup" and 0 for "psdn", the same values HandleOutsideClick
      // sends.
      return Post(kQvEventStepPreset, QvVariant(int32_t{Is(sender, "psup") ? 1 : 0}));
    }
    if (sender == presetsButton_) return OpenPresetsMenu();
    if (sender == presetsMenu_) return RunPresetCommand(presetsMenu_->GetChosenId());
    if (sender == undoButton_) return Post(kQvEventUndo);
    if (sender == redoButton_) return Post(kQvEventRedo);
    if (sender == copyButton_) return CopyABBuffer();
  }
  if (code == kZqNotifyLeftPress) {
    if (Is(sender, "pspl") || Is(sender, "psnm")) Post(kQvEventTogglePresetBrowser, QvVariant(int32_t{0}));
    if (sender == drawerButton_) Post(kQvEventToggleUtilityDrawer, QvVariant(int32_t{0}));
    HandleOutsideClick(sender, data);
  }
  // Program changes are handled too, so that setting one toggle from code keeps its partner
  // opposite.
  if ((code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange) &&
      (sender == aToggle_ || sender == bToggle_)) {
    return HandleABToggle(code, sender);
  }
  if (code == kZqNotifyUserValueChange && sender == learnToggle_) {
    return Post(kQvEventLearnMode, QvVariant(sender->GetValue() > 0));
  }
  if (code == kZqNotifyMouseEnter) return PostTooltip(sender);
  if (sender == selector_ && (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange)) {
    const int32_t index = selector_->GetValue();
    // Only a user's choice is written to the parameter; a program change just shows the page.
    if (code == kZqNotifyUserValueChange) {
      if (QvVarnholtPluginEditor* editor = Editor()) {
        TorsaCore_Param_Value v{};
        // Type 2 marks the integer member of the value as the one in use, as ReadInt expects.
        v.type = 2;
        v.value.i = index;
        editor->SetParameter(kQvGestureSingle, kQvIdLayout, &v);
      }
    }
    ShowPage(index);
    RefreshBypassToggle(index);
    return;
  }
  if (sender == bypassToggle_ && selector_) {
    // Stays -1 for codes that are no part of a value gesture, and nothing is written then. Begin,
    // perform and end are passed on separately, for the page the selector stands on.
    int32_t gesture = -1;
    if (code == kZqNotifyValueChangeBegin) gesture = kQvGestureBegin;
    if (code == kZqNotifyValueChangeEnd) gesture = kQvGestureEnd;
    if (code == kZqNotifyUserValueChange) gesture = kQvGesturePerform;
    if (gesture >= 0) SetPageBypass(gesture, selector_->GetValue(), sender->GetValue() != 0);
  }
  if (code == YqBasicTimer::kDefaultMessage && sender == pollTimer_) {
    if (QvVarnholtPluginEditor* editor = Editor()) editor->PollExternalNotifications();
    return;
  }
  if (code == YqBasicTimer::kDefaultMessage && sender == nameTimer_) return RefreshPresetName();
  if (code == kZqNotifyLeftPress || code == kZqNotifyLeftRelease) HandleAltClick(code, sender, modifiers);
  // The base class hears only of the window itself, not of the widgets inside it.
  if (sender == GetWidget()) QvViewController::HandleWidgetMessage(code, sender, data, context);
}

// Runs before the window's widgets go. Clearing the pointers keeps the destructor from deleting
// the timers a second time and a blink from colouring a widget that no longer exists.
void K47MainViewController::WidgetWillBeDestroyed() {
  // What stands in the window goes with it.
  pollTimer_ = nameTimer_ = nullptr;
  delete blinkTimer_;
  delete activityTimer_;
  blinkTimer_ = activityTimer_ = nullptr;
  blinkTarget_ = nullptr;
}

// While the browser is open, its layer receives presses meant for the window below. One over a
// step button still steps the preset and leaves the browser open; one elsewhere closes the layer.
void K47MainViewController::HandleOutsideClick(ZqWidget* sender, void* data) {
  ZqRootWidget* root = GetWidget() ? GetWidget()->GetRoot() : nullptr;
  ZqUILayerRootWidget* top = root ? root->GetTopLayer() : nullptr;
  if (!top || !browser_ || !browser_->IsVisible() || sender != reinterpret_cast<ZqWidget*>(top)) return;
  // Without click data the point is (-1, -1), which stands for no position.
  const ZqPoint point = data ? static_cast<const ZqClickData*>(data)->point : ZqPoint(-1, -1);
  ZqWidget* window = GetWidget();
  ZqWidget* down = FindAs<ZqWidget>(window, "psdn");
  ZqWidget* up = FindAs<ZqWidget>(window, "psup");
  if (down && down->GetRectInRoot().Contains(point)) return Post(kQvEventStepPreset, QvVariant(int32_t{0}));
  if (up && up->GetRectInRoot().Contains(point)) return Post(kQvEventStepPreset, QvVariant(int32_t{1}));
  root->PopLayer();
}

// An Alt press on the selector or the bypass toggle arms the flag, and the release acts on it.
// Pages can so be bypassed without being shown.
void K47MainViewController::HandleAltClick(ZqNotifyCode code, ZqWidget* sender, uint8_t modifiers) {
  const bool onSelector = IsSelectorItem(sender) || sender == selector_ || sender == bypassToggle_;
  if (!onSelector) return;
  if (code == kZqNotifyLeftPress) {
    // The comparison is exact: Alt together with another modifier doesn't arm it.
    if (modifiers == kZqModAlt) altPress_ = true;
    return;
  }
  if (!altPress_) return;
  altPress_ = false;
  const int32_t page = SelectorIndexOf(sender);
  if (page < 0) return;
  // For page 2 this reads parameter 0xC00 + 2 = 0xC02, and the opposite value is then set.
  const bool bypassed = ReadBool(kPageBypassBase + static_cast<uint32_t>(page));
  SetPageBypass(kQvGestureSingle, page, !bypassed);
  // The toggle shows the selected page's bypass only, so another page's change must not touch it.
  if (selector_ && page == selector_->GetValue()) RefreshBypassToggle(page);
}

// Keeps exactly one of A and B lit and selects the matching buffer. Clicking B on writes 1 and
// turns A off.
void K47MainViewController::HandleABToggle(ZqNotifyCode code, ZqWidget* sender) {
  ZqWidget* partner = sender == aToggle_ ? static_cast<ZqWidget*>(bToggle_) : aToggle_;
  if (code == kZqNotifyUserValueChange && sender->GetValue() == 1) {
    TorsaCore_Param_Value v{};
    v.type = 2;
    v.value.i = sender == aToggle_ ? 0 : 1;
    QvVarnholtPluginEditor* editor = Editor();
    if (!editor || !editor->SetParameter(kQvGestureSingle, kQvIdAbSelection, &v)) {
      // After a refused switch the sender goes back to 0, and the last line then lights the
      // partner: if B fails, B is off and A is on again.
      sender->SetValue(0, kZqNotifyProgramValueChange, true);
      PostFailure("Failed to load A/B preset buffer.");
    }
  } else if (code == kZqNotifyUserValueChange && partner) {
    // Clicking the lit toggle turns it off, which would leave no buffer chosen. The partner is
    // therefore switched on with the user code, as if it had been clicked, and so writes its own
    // selection.
    partner->SetValue(1, kZqNotifyUserValueChange, true);
  }
  if (partner) partner->SetValue(sender->GetValue() ? 0 : 1, kZqNotifyProgramValueChange, true);
}

void K47MainViewController::CopyABBuffer() {
  int32_t buffer = 0;
  // If the selection can't be read, buffer keeps its 0, which stands for A.
  ReadInt(kQvIdAbSelection, &buffer);
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = buffer;
  QvVarnholtPluginEditor* editor = Editor();
  if (!editor || !editor->SetParameter(kQvGestureSingle, kQvIdCopyPreset, &v)) {
    PostFailure("Failed to copy A/B preset buffer.");
  }
  // The toggle that blinks is the other buffer's, the one copied to: with A selected, B blinks.
  ZqWidget* target = buffer == 0 ? static_cast<ZqWidget*>(bToggle_) : aToggle_;
  if (!target || !blinkTimer_) return;
  // A copy during a blink ends the old one first, so the right colour comes back.
  if (blinkTarget_) blinkTarget_->SetFillColor(blinkSaved_, true);
  blinkTarget_ = target;
  // The colour must be saved before the next line overwrites it, since OnTimerFired restores it
  // from here.
  blinkSaved_ = target->GetFillColor();
  target->SetFillColor(ZqColor(255, 255, 255), true);
  blinkCount_ = 0;
  blinkTimer_->Start();
}

void K47MainViewController::PostTooltip(ZqWidget* sender) {
  uint32_t widgetId = static_cast<uint32_t>(sender->GetId());
  // Selector items whose id has 0xFFFF in its upper half get a readable one instead: 0xFFFF0002
  // becomes "0000" + 2, that is 0x30303032.
  if (IsSelectorItem(sender) && (widgetId & 0xFFFF0000u) == 0xFFFF0000u) {
    widgetId = ZqFourCC("0000") + (widgetId & 0xFFFFu);
  }
  ZqWidget* parent = sender->GetParent();
  // A parent with id 1 is passed over and its own parent reported; with no parent at all the
  // payload carries "null".
  if (parent && parent->GetId() == 1) parent = parent->GetParent();
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("widgetID") = QvVariant(widgetId);
  payload.Member("parentID") = QvVariant(parent ? static_cast<uint32_t>(parent->GetId()) : ZqFourCC("null"));
  Post(kQvEventTooltip, payload);
}

void K47MainViewController::ShowTuner() {
  // The tuner places itself below the button with its pointer, title and
  // shade, on a layer a press outside closes.
  auto* popup = dynamic_cast<K47PopupTunerViewController*>(tuner_);
  if (popup && tunerButton_) popup->ShowBelow(tunerButton_);
}

void K47MainViewController::OnTimerFired(YqBasicTimer2* timer) {
  if (timer == activityTimer_) return SetMidiActivityLook(false);
  if (timer != blinkTimer_ || !blinkTarget_) return;
  // Even counts paint grey and odd ones white, after the white CopyABBuffer set. With five ticks
  // of 150 ms, the counts 0 to 4 give grey, white, grey, white, grey, and the last is replaced at
  // once by the saved colour after about 750 ms.
  blinkTarget_->SetFillColor(blinkCount_ % 2 ? ZqColor(255, 255, 255) : ZqColor(208, 208, 208, 146), true);
  if (++blinkCount_ < kBlinkTicks) return;
  blinkTarget_->SetFillColor(blinkSaved_, true);
  // A null target tells CopyABBuffer that no blink is running and there is no colour to put back.
  blinkTarget_ = nullptr;
  blinkTimer_->Stop();
  blinkCount_ = 0;
}

void K47MainViewController::Post(uint32_t code, const QvVariant& payload) {
  if (GetApp()) GetApp()->PostUIEvent(QvUIEvent(code, payload));
}

void K47MainViewController::PostFailure(const char* text) {
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString(text);
  Post(kQvEventStatusMessage, payload);
}

// A negative result from GetParameter means failure; zero and above count as read.
bool K47MainViewController::Read(uint32_t id, TorsaCore_Param_Value* out) const {
  QvVarnholtPluginEditor* editor = Editor();
  return editor && editor->GetParameter(static_cast<int32_t>(id), out) >= 0;
}

// On failure, or when the value isn't an integer, *out is left untouched, so a caller's starting
// value serves as the default.
bool K47MainViewController::ReadInt(uint32_t id, int32_t* out) const {
  TorsaCore_Param_Value v{};
  if (!Read(id, &v) || v.type != 2) return false;
  *out = v.value.i;
  return true;
}

// Accepts a boolean (type 1) or an integer (type 2), where any non-zero value is true. A value
// that can't be read counts as false, so a page then passes for not bypassed.
bool K47MainViewController::ReadBool(uint32_t id) const {
  TorsaCore_Param_Value v{};
  if (!Read(id, &v)) return false;
  if (v.type == 1) return v.value.b != 0;
  return v.type == 2 && v.value.i != 0;
}
