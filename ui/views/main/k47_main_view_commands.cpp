// The presets and help menus, the preset file dialogs and their answers.
#include <string>

#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "app/utilities/shell_open.h"
#include "app/web/rw_web.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/tables/variant/k47_variant_descriptor.h"

namespace {

// The id is a reference to an array of five characters, so a row whose id isn't exactly four
// letters plus the terminator doesn't compile. The label is the fallback text for the key.
struct MenuRow {
  const char (&id)[5];
  const char* key;
  const char* label;
};

const MenuRow kPresetRows[] = {
    {"pssv", "presets.menu.save", "Save"},
    {"pssa", "presets.menu.saveas", "Save As..."},
    {"psrn", "presets.menu.rename", "Rename..."},
    {"psop", "presets.menu.open", "Open..."},
    {"pscf", "presets.menu.cratefactoryitem", "Save Factory Item..."},
};
const MenuRow kHelpRows[] = {
    {"abot", "status.help.help", "About"},
    {"phlo", "status.help.online", "Online Help"},
    {"qkst", "status.help.quickstart", "Ironwake Quick Start Guide"},
    {"cfup", "status.help.checkupdates", "Check For Updates"},
};

// Also decides what the presets menu allows: Save and Rename are open to this category alone.
constexpr int32_t kUserCategory = 2;
constexpr int32_t kFactoryCategory = 1;
constexpr int32_t kAboutDialog = 3;
constexpr int32_t kSupportPage = 3;
constexpr int32_t kYes = 2;
constexpr int32_t kInformationIcon = 2;
constexpr const char kGuideFile[] = "IronwakeQuickStart.pdf";

constexpr ZqColor kMenuText{230, 247, 255};
constexpr ZqColor kMenuBack{43, 37, 34};
constexpr ZqColor kMenuHiliteText{255, 255, 255};
constexpr ZqColor kMenuHiliteBack{89, 75, 68};

// After the last slash or backslash.
std::string FileName(const std::string& path) {
  // Both separators count, whichever comes last. A path without one is returned whole, and one
  // that ends in a separator gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name without an extension of at most 6 characters.
std::string BaseName(const std::string& path, std::string* extension) {
  const std::string name = FileName(path);
  const size_t dot = name.rfind('.');
  // A dot in first place starts no extension. "Lead.v2.preset" splits into "Lead.v2" and "preset",
  // which has just the 6 characters allowed, while "Mr. Clean Tone" stays whole because 11
  // characters follow its dot.
  if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 6) {
    if (extension) extension->clear();
    return name;
  }
  if (extension) *extension = name.substr(dot + 1);
  return name.substr(0, dot);
}

}  // namespace

// Without an app there is no string table to ask, and the fallback is returned as it is.
QvString K47MainViewController::Label(const char* key, const char* fallback) const {
  return GetApp() ? GetApp()->GetStrings().GetString(QvString(key), fallback) : QvString(fallback);
}

ZqPopupMenuWidget* K47MainViewController::MakeMenu(uint32_t id, int32_t width) {
  ZqFont font("Roboto");
  auto* menu = new ZqPopupMenuWidget(static_cast<int32_t>(id), width, 374, 22, 1, font, 12, kMenuText, kMenuBack,
                                     kMenuHiliteText, kMenuHiliteBack);
  menu->SetVisible(false, false);
  menu->SetItemHeight(27);
  // Equal to the item height, so one line of scrolling moves the list by one item.
  menu->SetVLineStep(27, false);
  menu->SetMargins(10, 10, false);
  return menu;
}

// The point is in root coordinates. If the view isn't in a root, the menu isn't opened.
void K47MainViewController::ShowPopupMenu(ZqPopupMenuWidget* menu, ZqPoint point) {
  ZqRootWidget* root = GetWidget() ? GetWidget()->GetRoot() : nullptr;
  if (root) menu->PopupInRoot(root, this, point, 0, 0, -1);
}

void K47MainViewController::OpenPresetsMenu() {
  QvVariant factory;
  GetApp()->GetPreference(factory, QvString("FactoryPresetCreation"), QvVariant(false));
  const bool withFactory = factory.ToBool();
  // The menu object is made once and kept; the wider size leaves room for the longer factory
  // label.
  if (!presetsMenu_) presetsMenu_ = MakeMenu(ZqFourCC("psmn"), withFactory ? 150 : 100);
  // Refilled at every opening, because which items are enabled depends on the preset loaded at
  // that moment.
  presetsMenu_->RemoveAllItems();

  QvString path;
  QvString name;
  int32_t category = 0;
  int32_t words[3] = {};
  QvVarnholtPluginEditor* editor = Editor();
  // Without preset information the category becomes 0, which is not the user category, so Save and
  // Rename are greyed out while the other items stay usable.
  if (!editor || editor->GetPresetInfo(&path, &name, &category, words) < 0) category = 0;
  const bool store = words[1] == 1;
  const bool user = category == kUserCategory;
  const bool modified = ReadBool(kQvIdModified);
  for (const MenuRow& row : kPresetRows) {
    const uint32_t id = ZqFourCC(row.id);
    if (id == ZqFourCC("pscf") && !withFactory) continue;
    bool enabled = true;
    // A user preset with changes can be saved, and the same preset without changes can't. A store
    // preset can be neither saved over nor renamed, whatever its category.
    if (id == ZqFourCC("pssv")) enabled = user && modified && !store;
    if (id == ZqFourCC("psrn")) enabled = user && !store;
    presetsMenu_->InsertItem(-1, Label(row.key, row.label).CStr(), nullptr, 0, static_cast<int32_t>(id),
                             enabled ? 0u : static_cast<uint32_t>(ZqPopupMenuWidget::kItemDisabled));
  }
  if (!presetsButton_) return;
  // A button whose top left is at (300, 10) opens the menu at (300, 35).
  const ZqRect button = presetsButton_->GetRectInRoot();
  ShowPopupMenu(presetsMenu_, ZqPoint(button.left, button.top + 25));
}

void K47MainViewController::RunPresetCommand(int32_t id) {
  const uint32_t command = static_cast<uint32_t>(id);
  if (command == ZqFourCC("pssv")) {
    QvString path;
    QvString name;
    int32_t category = 0;
    int32_t words[3] = {};
    QvVarnholtPluginEditor* editor = Editor();
    // The preset is asked for again here instead of being remembered from the menu's opening, so
    // the save goes to what is loaded now, under its present path, name and category. If the query
    // fails, nothing is saved.
    if (librarian_ && editor && editor->GetPresetInfo(&path, &name, &category, words) >= 0) {
      librarian_->SavePreset(path, name, category);
    }
  } else if (command == ZqFourCC("pssa")) {
    SavePresetAs(2);
  } else if (command == ZqFourCC("pscf")) {
    SavePresetAs(1);
  } else if (command == ZqFourCC("psrn")) {
    RenamePresetFile();
  } else if (command == ZqFourCC("psop")) {
    OpenPresetFile();
  }
}

void K47MainViewController::BeginFileDialog(const RwDialog::FileDlgParams& params, int32_t dlgID) {
  RunFileDialog(params, dlgID);
}

void K47MainViewController::OpenPresetFile() {
  QvVariant folder;
  GetApp()->GetPreference(folder, QvString("LastFileDir"), QvVariant::FromCString(""));
  // Held in a named local, so the text behind CStr() lives until the dialog has been started.
  const QvString initial = folder.GetString();
  const K47VariantDescriptor& variant = K47Variant();
  RwDialog::FileDlgParams params;
  params.owner = GetApp()->GetDialogParentWindow();
  params.mode = RwDialog::kOpen;
  params.title = "Open Preset File";
  params.initialFolder = initial.CStr();
  params.filter = variant.openFilter.CStr();
  GetApp()->DismissPopupsAndEditing();
  BeginFileDialog(params, kOpenDialog);
}

void K47MainViewController::SavePresetAs(int32_t mode) {
  // The dialog's answer brings an id and files but not the mode, so this flag carries the factory
  // choice over to FileDialogCompleted, which clears it after the save dialog whether or not a
  // file was chosen.
  if (mode == 1) factorySave_ = true;
  RunSaveDialog(mode == 1 ? "Save Factory Preset File" : "Save Preset File", kSaveDialog);
}

void K47MainViewController::RenamePresetFile() { RunSaveDialog("Rename Preset File", kRenameDialog); }

// Serves both saving under a new name and renaming; dlgID decides what FileDialogCompleted does
// with the answer. Missing preset information isn't an error: the dialog then opens without a
// suggested file name.
void K47MainViewController::RunSaveDialog(const char* title, int32_t dlgID) {
  QvString path;
  QvString name;
  int32_t category = 0;
  int32_t words[3] = {};
  QvVarnholtPluginEditor* editor = Editor();
  const bool haveInfo = editor && editor->GetPresetInfo(&path, &name, &category, words) >= 0;
  const bool store = haveInfo && words[1] == 1;
  std::string initialFile;
  if (haveInfo) {
    std::string extension;
    // A store preset in "Lead.abc" is offered as "Lead Copy.abc", any other under its own file
    // name. The extension is passed on by reference, so it is read after BaseName has filled it.
    initialFile = store ? BaseName(path.CStr(), &extension) + " Copy." + extension : FileName(path.CStr());
  }
  // Fixes which file is to be renamed at the moment the dialog opens, so the answer still applies
  // to it if another preset is loaded meanwhile.
  if (dlgID == kRenameDialog) renameSource_ = path;
  const K47VariantDescriptor& variant = K47Variant();
  RwDialog::FileDlgParams params;
  params.owner = GetApp()->GetDialogParentWindow();
  params.mode = RwDialog::kSave;
  params.title = title;
  params.initialFolder = userPresetFolder_.CStr();
  params.initialFile = initialFile.c_str();
  params.filter = store ? variant.storeFilter.CStr() : variant.saveFilter.CStr();
  params.defaultExtension = store ? variant.storeExtension.CStr() : variant.saveExtension.CStr();
  GetApp()->DismissPopupsAndEditing();
  BeginFileDialog(params, dlgID);
}

void K47MainViewController::FileDialogCompleted(int32_t dlgID, const QvFileList& files) {
  // A cancelled dialog is recognised by the lack of a first path. Further paths in the list are
  // not used.
  const bool chosen = files.count > 0 && files.paths && files.paths[0];
  if (dlgID == kOpenDialog) {
    if (!chosen) {
      factorySave_ = false;
      return;
    }
    // OpenPresetFile reads this back as its starting folder; a null folder is stored as empty
    // text.
    GetApp()->SetPreference(QvString("LastFileDir"), QvVariant::FromCString(files.folder ? files.folder : ""));
    if (librarian_) librarian_->LoadPreset(QvString(files.paths[0]));
  } else if (dlgID == kSaveDialog) {
    if (chosen && librarian_) {
      // The preset takes its name from the file, so "My Lead.abc" is saved with the name "My
      // Lead".
      librarian_->SavePreset(QvString(files.paths[0]), QvString(BaseName(files.paths[0], nullptr).c_str()),
                             factorySave_ ? kFactoryCategory : kUserCategory);
    }
    factorySave_ = false;
  } else if (dlgID == kRenameDialog) {
    if (chosen && librarian_) {
      // Just the new base name is passed on; the folder and extension picked in the dialog play no
      // part here.
      librarian_->RenamePreset(renameSource_, QvString(BaseName(files.paths[0], nullptr).c_str()));
    }
    renameSource_ = QvString();
  } else {
    factorySave_ = false;
  }
}

void K47MainViewController::MsgBoxCompleted(int32_t dlgID, int32_t button, bool, void* context) {
  if (dlgID != 0) return;
  const auto* answer = static_cast<const QvVariant*>(context);
  // The context must be the address of this controller's own stored question, which ties the
  // answer to that question. The dictionary check then rules out one that was already cleared.
  if (button == kYes && answer == &overwrite_ && overwrite_.GetDictionary() && librarian_) {
    librarian_->SavePreset(overwrite_.MemberConst("path").GetString(), overwrite_.MemberConst("name").GetString(),
                           factorySave_ ? kFactoryCategory : kUserCategory);
  }
  // Any button ends the question, so neither the flag nor the stored path can leak into a later
  // save.
  factorySave_ = false;
  overwrite_ = QvVariant();
}

void K47MainViewController::OpenHelpMenu() {
  if (!helpMenu_) helpMenu_ = MakeMenu(ZqFourCC("hlpm"), 150);
  // Filled anew at each opening, so the labels come from the string table as it is then.
  helpMenu_->RemoveAllItems();
  for (const MenuRow& row : kHelpRows) {
    helpMenu_->InsertItem(-1, Label(row.key, row.label).CStr(), nullptr, 0, static_cast<int32_t>(ZqFourCC(row.id)),
                          0);
  }
  if (!helpButton_) return;
  const ZqRect button = helpButton_->GetRectInRoot();
  ShowPopupMenu(helpMenu_, ZqPoint(button.left, button.top));
}

// False covers both a missing web object and a browser that couldn't be started. RunHelpCommand
// answers either one with the offline message.
bool K47OpenWebPage(const RwWeb* web, int32_t pageKind, int32_t appId) {
  if (!web) return false;
  return RwWeb::OpenUrlInBrowser(web->BuildWebPageUrl(pageKind, appId));
}

bool K47MainViewController::OpenGuide(const QvString& path) { return QvShellOpen(path); }

// Without a product app the text is dropped silently, and ShowErrorStatus behaves the same way.
void K47MainViewController::ShowStatusText(const QvString& text) {
  if (QvVarnholtApp* app = ProductApp()) app->ShowStatusMessage(text);
}

void K47MainViewController::ShowErrorStatus(const char* message, int32_t code) {
  if (QvVarnholtApp* app = ProductApp()) app->ShowErrorMessage(QvString(message), code);
}

void K47MainViewController::RunHelpCommand(int32_t id) {
  const uint32_t command = static_cast<uint32_t>(id);
  QvApp* app = GetApp();
  if (command == ZqFourCC("abot")) {
    QvVarnholtApp* product = ProductApp();
    if (QvZqDialogController* dialog = product ? product->GetDialogController(kAboutDialog) : nullptr) {
      dialog->Show(nullptr);
    }
  } else if (command == ZqFourCC("cfup")) {
    Post(kQvEventCheckForUpdates, QvVariant(true));
  } else if (command == ZqFourCC("phlo")) {
    // A web object set on the controller takes precedence over the shared one. The page is tried
    // first, and after a failure the message appears only if no other dialog is active, so two
    // don't pile up.
    if (!K47OpenWebPage(web_ ? web_ : RwWeb::GetInstance(), kSupportPage, appId_) && !app->GetActiveDialogController()) {
      ShowMessage(kInformationIcon, Label("status.msg.offline", ""));
    }
  } else if (command == ZqFourCC("qkst")) {
    QvString path = app->GetResourceFolder();
    path.AppendPathSeparator();
    path.Append(kGuideFile);
    // The guide is looked for in the app's resource folder. If it can't be opened, the status line
    // shows the bare file name, not the full path.
    if (!OpenGuide(path)) {
      QvString text;
      app->FormatLocalizedString(text, QvString("app.err.pdf"), "The user guide %s could not be opened.",
                                 kGuideFile);
      ShowStatusText(text);
    }
  }
}
