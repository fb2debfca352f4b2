// The preferences dialog on the view rig: the shipped panel in a skinned
// dialog over the headless editor window, edited through the dialog's own
// port, with the preferences file read back after each case.
#include "ui/views/preferences/k47_pref_dialog_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_dialog.h"
#include "app/framework/qv_zq_dialog.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_registry.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "ui/testing/k47_view_rig.h"

namespace {

// The X11 keysym of the Return key, the form in which the headless port is given keys.
constexpr uint32_t kXkReturn = 0xff0d;

// The googletest framework builds a new fixture for each case, so every case has its own rig and
// no stored setting passes from one case to another through the members.
class PrefDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.IsReady());
    // The controller is fetched by its dialog id instead of being built here, so the app's own
    // wiring is under test as well. The cast gives null if another class is registered under the
    // id, and the assert below stops the case.
    controller_ = dynamic_cast<K47PrefDialogController*>(
        rig_.App().GetDialogController(K47ViewRig::kPreferencesDialogId));
    ASSERT_NE(controller_, nullptr);
  }
  void TearDown() override {
    // Most cases end with the dialog still open, so it is ended here, before rig_ is destroyed.
    // TearDown also runs after a failed SetUp, when controller_ may still be null.
    if (controller_ && controller_->GetDialog()) controller_->Abort();
  }
  void Open() {
    // The controller can be passed to itself because it also implements ICompletionDelegate; its
    // DialogControllerCompleted does nothing.
    ASSERT_TRUE(controller_->Show(controller_));
    ASSERT_TRUE(controller_->IsAttached());
  }
  // Needs an open dialog: GetDialog() is null once a close has settled. Find, Click and UserSets
  // all come through here and share that condition.
  ZqRootWidget* DialogRoot() const { return controller_->GetDialog()->GetRootWidget(); }
  ZqWindowPortHeadless* DialogPort() const {
    return dynamic_cast<ZqWindowPortHeadless*>(DialogRoot()->GetWindowPort());
  }
  // The array type takes just four characters and the closing null, so an id literal of another
  // length does not compile.
  ZqWidget* Find(const char (&id)[5]) const {
    return DialogRoot()->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)));
  }
  void Click(const char (&id)[5]) {
    const ZqRect r = Find(id)->GetRectInRoot();
    // The middle of the control in root coordinates: edges at 10 and 30 give 20. The press goes
    // through the port, so the control must really lie at that point to receive it.
    const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Apart in time: two clicks never make a double click.
    ZqHeadlessAdvanceClock(1000);
    DialogPort()->InjectButton(true, 1, at);
    DialogPort()->InjectButton(false, 1, at);
  }
  // The end command's wake-up, the collection and the app's queue.
  void Settle() {
    // Close does not finish at once, so cases look for a null GetDialog() only after these rounds.
    // Each round steps the dialogs first and the rig second.
    for (int32_t step = 0; step < 3; ++step) {
      QvDlgStepAll();
      rig_.Step();
    }
  }
  // A user change of a control's value, as its widget reports it.
  void UserSets(const char (&id)[5], int32_t value) {
    // The notify code marks the change as the user's, and user changes are what the controller
    // stores.
    Find(id)->SetValue(value, kZqNotifyUserValueChange, true);
  }
  QvVariant Stored(const char* key) {
    QvVariant value;
    // The default handed in is an empty variant, so a key that was never stored cannot pass for
    // one that holds the expected setting.
    rig_.App().GetPreference(value, key, QvVariant());
    return value;
  }
  // The preferences file as written.
  std::string FileText() {
    // The file is opened anew on every call, so the text is what has been written up to now. If it
    // cannot be opened the text is empty, and FileHas then answers false.
    std::ifstream in(rig_.Folders().PreferencesFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A plain substring search: fragments must repeat the writer's spacing, with a blank on both
  // sides of the colon, and a fragment ending in 440 would also match 4400.
  bool FileHas(const std::string& fragment) { return FileText().find(fragment) != std::string::npos; }

  K47ViewRig rig_;
  K47PrefDialogController* controller_ = nullptr;
};

// Nothing is stored beforehand, so the values seen are the defaults written back while loading.
// The dialog is not closed before the file is read, which shows that opening alone writes it.
TEST_F(PrefDialog, TheFirstOpeningStoresEverySettingWithItsType) {
  Open();
  // The type is checked beside the value, so a reference stored as a float, for example, would
  // fail here.
  EXPECT_EQ(Stored("TunerReferenceFreq").GetType(), kQvVariantInt32);
  EXPECT_EQ(Stored("TunerReferenceFreq").ToInt32(), 440);
  EXPECT_EQ(Stored("TunerType").GetType(), kQvVariantInt32);
  EXPECT_EQ(Stored("TunerType").ToInt32(), 0);
  EXPECT_EQ(Stored("TunerMute").GetType(), kQvVariantBool);
  EXPECT_TRUE(Stored("TunerMute").ToBool());
  EXPECT_EQ(Stored("UtilityDrawerOpen").GetType(), kQvVariantBool);
  EXPECT_TRUE(Stored("UtilityDrawerOpen").ToBool());
  EXPECT_EQ(Find("freq")->GetValue(), 440);
  char text[kZqValueTextSize];
  Find("freq")->FormatValue(text, true);
  EXPECT_STREQ(text, "440 Hz");
  EXPECT_EQ(Find("open")->GetValue(), 1);
  EXPECT_EQ(Find("mute")->GetValue(), 1);
  EXPECT_STREQ(controller_->GetTitle().CStr(), "Ironwake: Vorn Preferences");
  auto* title = dynamic_cast<ZqTextWidget*>(Find("titl"));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), "Vorn Preferences");
  // Written at once, as JSON integers and booleans.
  EXPECT_TRUE(FileHas("\"TunerReferenceFreq\" : 440")) << FileText();
  EXPECT_TRUE(FileHas("\"TunerMute\" : true")) << FileText();
  EXPECT_TRUE(FileHas("\"UtilityDrawerOpen\" : true")) << FileText();
  EXPECT_TRUE(FileHas("\"TunerType\" : 0")) << FileText();
}

// 440.5 is exact as a float and is the telling case: half up gives 441, while cutting off or
// rounding to even would give 440.
TEST(ReferenceText, RoundsHalfUpToWholeHertz) {
  struct Case {
    float hz;
    bool unit;
    const char* text;
  } cases[] = {
      {441.6f, true, "442 Hz"}, {441.4f, true, "441 Hz"}, {440.5f, false, "441"}, {440.0f, false, "440"}};
  for (const Case& c : cases) {
    char text[kZqValueTextSize];
    K47FormatReferenceFrequency(c.hz, c.unit, text, nullptr, nullptr);
    EXPECT_STREQ(text, c.text) << c.hz;
  }
}

TEST_F(PrefDialog, AChangedReferenceIsStoredAsAnIntAndSentToTheProcessor) {
  Open();
  // Opening comes before the clearing, so the single set expected below can only stem from the
  // edit.
  rig_.Bridge().ClearRecords();
  UserSets("freq", 442);
  EXPECT_EQ(Stored("TunerReferenceFreq").GetType(), kQvVariantInt32);
  EXPECT_EQ(Stored("TunerReferenceFreq").ToInt32(), 442);
  // An assert, since the next line reads element 0.
  ASSERT_EQ(rig_.Bridge().Sets().size(), 1u);
  const K47BridgeSet& set = rig_.Bridge().Sets()[0];
  // Written out instead of using kReferenceParamId, so a change of that constant fails here.
  EXPECT_EQ(set.id, 0x20008);
  EXPECT_EQ(set.value.type, 2);
  EXPECT_EQ(set.value.value.i, 442);
  EXPECT_EQ(set.gesture, 5);
}

// One row of the table: stored is put into the preferences before the dialog opens, shown is
// expected both in the control and in the preferences afterwards.
struct StoredReference {
  const char* name;
  int32_t stored;
  int32_t shown;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class PrefDialogReference : public PrefDialog, public ::testing::WithParamInterface<StoredReference> {};

TEST_P(PrefDialogReference, OutsideTheControlsRangeTheDefaultIsShownAndWrittenBack) {
  // Must come before Open, because the range is checked while the controls are loaded.
  rig_.App().SetPreference("TunerReferenceFreq", QvVariant(GetParam().stored));
  rig_.Bridge().ClearRecords();
  Open();
  EXPECT_EQ(Find("freq")->GetValue(), GetParam().shown);
  EXPECT_EQ(Stored("TunerReferenceFreq").GetType(), kQvVariantInt32);
  EXPECT_EQ(Stored("TunerReferenceFreq").ToInt32(), GetParam().shown);
  // Loading sends nothing to the processor.
  EXPECT_TRUE(rig_.Bridge().Sets().empty());
}

// -1 and 9000 fall outside the range and become 440. 432 lies inside and stays, which shows that
// loading does not simply reset every value.
INSTANTIATE_TEST_SUITE_P(Cases, PrefDialogReference,
                         ::testing::Values(StoredReference{"MinusOne", -1, 440},
                                           StoredReference{"High", 9000, 440},
                                           StoredReference{"InRange", 432, 432}),
                         [](const ::testing::TestParamInfo<StoredReference>& info) {
                           // This becomes part of the test's name, so googletest needs it to be
                           // unique and made of letters, digits and underscores.
                           return info.param.name;
                         });

// Each value set here differs from its default of 0, true and true, so a setting that was lost or
// reset cannot pass.
TEST_F(PrefDialog, CancelKeepsTheChangedTunerTypeAndClosingSavesTheFile) {
  Open();
  UserSets("mode", 1);
  UserSets("mute", 0);
  UserSets("open", 0);
  EXPECT_EQ(Stored("TunerType").ToInt32(), 1);
  controller_->Close(2);
  Settle();
  EXPECT_EQ(controller_->GetDialog(), nullptr);
  EXPECT_FALSE(controller_->IsAttached());
  EXPECT_EQ(Stored("TunerType").ToInt32(), 1);
  EXPECT_TRUE(FileHas("\"TunerType\" : 1")) << FileText();
  EXPECT_TRUE(FileHas("\"TunerMute\" : false")) << FileText();
  EXPECT_TRUE(FileHas("\"UtilityDrawerOpen\" : false")) << FileText();
  // The next opening shows what was kept.
  Open();
  EXPECT_EQ(Find("mode")->GetValue(), 1);
  EXPECT_EQ(Find("mute")->GetValue(), 0);
}

// The same key is sent twice and only the focus differs, so it is the focused path field that
// keeps the dialog open the first time.
TEST_F(PrefDialog, ReturnInThePathFieldKeepsTheDialogOpenAndElsewhereAcceptsIt) {
  Open();
  DialogRoot()->SetFocus(Find("ipth"), false);
  DialogPort()->InjectKey(true, kXkReturn);
  Settle();
  // An assert, because DialogRoot below goes through GetDialog().
  ASSERT_NE(controller_->GetDialog(), nullptr);
  DialogRoot()->SetFocus(nullptr, false);
  DialogPort()->InjectKey(true, kXkReturn);
  Settle();
  EXPECT_EQ(controller_->GetDialog(), nullptr);
}

TEST_F(PrefDialog, ATypedPathIsStored) {
  Open();
  auto* path = dynamic_cast<ZqTextEditWidget*>(Find("ipth"));
  ASSERT_NE(path, nullptr);
  path->SetText("/data/irs", false);
  // The user change is reported with the control's own value, so the stored path has to come from
  // the text and not from the number.
  path->SetValue(path->GetValue(), kZqNotifyUserValueChange, false);
  EXPECT_STREQ(Stored("UserIRPath").GetString().CStr(), "/data/irs");
  EXPECT_TRUE(FileHas("\"UserIRPath\" : \"/data/irs\"")) << FileText();
}

// The open folder picker: the one dialog window not built from a module's
// template.
QvDlgWindow* Picker() {
  // Destroyed windows are passed over, so a picker that has been answered is not returned while it
  // is still registered. The result is null when none is open, and ClickPicker does not check for
  // that.
  for (ZqNativeWindow window : ZqRegisteredWindows()) {
    QvDlgWindow* dialog = QvDlgFromWindow(window);
    if (dialog && !dialog->IsDestroyed() && dialog->GetTemplate().id == 0) return dialog;
  }
  return nullptr;
}

void ClickPicker(int32_t id) {
  QvDlgWindow* picker = Picker();
  const ZqRect r = picker->GetControl(id)->rect;
  const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  auto* port = static_cast<ZqWindowPortHeadless*>(picker->GetPort());
  ZqHeadlessAdvanceClock(1000);
  port->InjectButton(true, 1, at);
  // The press alone may end the picker, so the release is sent only while the window still stands.
  if (!picker->IsDestroyed()) port->InjectButton(false, 1, at, 0x100);
}

TEST_F(PrefDialog, AChosenFolderReplacesThePathAndACancelledPickerChangesNothing) {
  const std::string old = rig_.Folders().Documents() + "/old";
  const std::string chosen = old + "/chosen";
  // Creates both levels. The old folder then holds just one sub-folder, which is why the picker's
  // list has a single row further down.
  std::filesystem::create_directories(chosen);
  rig_.App().SetPreference("UserIRPath", QvVariant::FromCString(old.c_str()));
  Open();
  EXPECT_EQ(dynamic_cast<ZqTextEditWidget*>(Find("ipth"))->GetText(), old);
  Click("irpb");
  EXPECT_EQ(controller_->GetPendingFileDialog(), K47PrefDialogController::kFolderPickerPending);
  ASSERT_NE(Picker(), nullptr);
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(Picker()->GetWindow(), &info));
  EXPECT_EQ(info.title, "Set IR Path");
  ClickPicker(2);
  // Checked before Settle: cancelling clears the mark at once, without waiting for the queue.
  EXPECT_EQ(controller_->GetPendingFileDialog(), 0);
  Settle();
  EXPECT_EQ(Stored("UserIRPath").GetString().CStr(), old);
  EXPECT_EQ(dynamic_cast<ZqTextEditWidget*>(Find("ipth"))->GetText(), old);

  // The picker opens in the stored folder; its one sub-folder is picked.
  rig_.Bridge().ClearRecords();
  Click("irpb");
  ASSERT_NE(Picker(), nullptr);
  QvDlgControl* list = Picker()->GetControl(1003);
  ASSERT_EQ(list->rows.size(), 1u);
  Picker()->SetRowSelected(list, 0, true);
  ClickPicker(1);
  Settle();
  EXPECT_EQ(controller_->GetPendingFileDialog(), 0);
  EXPECT_EQ(Stored("UserIRPath").GetString().CStr(), chosen);
  EXPECT_EQ(dynamic_cast<ZqTextEditWidget*>(Find("ipth"))->GetText(), chosen);
  // The path goes into the fragment unescaped, which matches as long as it has no character that
  // JSON must escape.
  EXPECT_TRUE(FileHas("\"UserIRPath\" : \"" + chosen + "\"")) << FileText();
  // Storing the folder tells the other instances.
  EXPECT_FALSE(rig_.Bridge().Broadcasts().empty());
}

TEST_F(PrefDialog, APickerAnswerAfterTheDialogClosedIsDroppedWithItsMark) {
  rig_.App().SetPreference("UserIRPath", QvVariant::FromCString("/old/irs"));
  Open();
  Click("irpb");
  controller_->Close(1);
  Settle();
  ASSERT_EQ(controller_->GetDialog(), nullptr);
  // The picker's answer, as its side reports it, after the dialog went.
  RwDialog::FileDlgResult result;
  result.paths.push_back("/late/irs");
  result.count = 1;
  // The answer reports success and carries a path, so only the closed dialog can keep /late/irs
  // out of the preferences.
  controller_->FileDlgCompleted(K47PrefDialogController::kFolderPickerId, true, &result);
  Settle();
  EXPECT_STREQ(Stored("UserIRPath").GetString().CStr(), "/old/irs");
  EXPECT_EQ(controller_->GetPendingFileDialog(), 0);
}

}  // namespace
