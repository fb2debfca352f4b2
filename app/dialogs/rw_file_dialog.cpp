// The open, save and folder pickers: one template of our own run modeless
// over a held owner, reporting to its delegate once its window is gone.
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_centring.h"
#include "app/dialogs/rw_dialog.h"
#include "app/dialogs/rw_folder_listing.h"
#include "app/dialogs/rw_registry.h"
#include "foundation/qv_file_system.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

constexpr int32_t kFolderLine = 1001;
constexpr int32_t kUpButton = 1002;
constexpr int32_t kList = 1003;
constexpr int32_t kNameEdit = 1004;
constexpr int32_t kFilterCombo = 1005;
constexpr uint32_t kShown = kQvWsChild | kQvWsVisible;

const QvDlgItemTemplate kItems[] = {
    {"Static", -1, kShown, "Look in:", 7, 9, 36, 8},
    {"Edit", kFolderLine, kShown | kQvWsBorder | kQvEsReadOnly, "", 45, 7, 219, 12},
    {"Button", kUpButton, kShown | kQvWsTabStop, "&Up", 270, 6, 43, 14},
    {"SysListView32", kList, kShown | kQvWsTabStop | kQvWsBorder | kQvLvsReport | kQvLvsShowSelAlways, "", 7, 25,
     306, 130},
    {"Static", -1, kShown, "File &name:", 7, 164, 50, 8},
    {"Edit", kNameEdit, kShown | kQvWsTabStop | kQvWsBorder, "", 60, 162, 200, 12},
    {"Static", -1, kShown, "Files of &type:", 7, 182, 50, 8},
    {"ComboBox", kFilterCombo, kShown | kQvWsTabStop | kQvCbsDropDownList, "", 60, 180, 200, 80},
    {"Button", kQvIdOk, kShown | kQvWsTabStop | kQvBsDefPushButton, "&Open", 266, 161, 47, 14},
    {"Button", kQvIdCancel, kShown | kQvWsTabStop, "Cancel", 266, 179, 47, 14},
};

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Parent(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

std::string Copy(const char* text) { return text ? text : ""; }

std::string WithoutTrailingSlashes(const std::string& folder) {
  size_t end = folder.size();
  while (end > 1 && folder[end - 1] == '/') --end;
  return folder.substr(0, end);
}

class Picker : public RwDialog::IMsgBoxCompletionDelegate {
 public:
  Picker(const RwDialog::FileDlgParams& params, int32_t dlgID, RwDialog::IFileDlgCompletionDelegate* delegate)
      : mode_(params.mode),
        title_(Copy(params.title)),
        initialFile_(Copy(params.initialFile)),
        extension_(Copy(params.defaultExtension)),
        multiple_(params.multipleSelection && params.mode == RwDialog::kOpen),
        owner_(params.owner),
        dlgID_(dlgID),
        delegate_(delegate) {
    filters_ = RwParseFilter(params.filter);
    folder_ = WithoutTrailingSlashes(Copy(params.initialFolder));
    if (folder_.empty() || folder_[0] != '/' || !IsFolder(folder_)) {
      QvString documents;
      QvFileSystem::GetSpecialFolder(kQvFolderDocuments, 0, documents);
      folder_ = WithoutTrailingSlashes(documents.CStr());
      if (!IsFolder(folder_)) folder_ = std::string(1, '/');
    }
  }

  bool Open() {
    QvDlgTemplate tpl = {0, kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame, nullptr, "MS Shell Dlg", 8,
                         320, 200, kItems, static_cast<uint32_t>(sizeof kItems / sizeof kItems[0])};
    const std::string caption = !title_.empty() ? title_ : (mode_ == RwDialog::kSave ? "Save As" : mode_ == RwDialog::kFolder ? "Select Folder" : "Open");
    tpl.caption = caption.c_str();
    window_ = QvDlgCreateIndirect(nullptr, tpl, owner_, Proc, this, 0);
    return window_ != nullptr;
  }

  const void* Delegate() const { return delegate_; }
  QvDlgWindow* Window() const { return window_; }

  // Ends the picker; report false ends it without its report.
  void Finish(bool ok, std::vector<std::string> paths, bool report) {
    ZqNativeWindow box = window_ ? window_->GetWindow() : nullptr;
    if (box) RwDialog::CloseMessageBox(box, nullptr, nullptr);
    const bool closedByProgram = RwFileDialogs().ClosedByProgram(owner_);
    RwFileDialogs().Remove(owner_);
    HoldOwner(false);
    if (window_) {
      window_->SetUserData(nullptr);
      window_->Destroy();
      window_ = nullptr;
    }
    std::unique_ptr<Picker> gone(this);
    if (!report || closedByProgram || !delegate_) return;
    RwDialog::FileDlgResult result;
    result.paths = std::move(paths);
    result.count = static_cast<uint32_t>(result.paths.size());
    result.folder = folder_;
    delegate_->FileDlgCompleted(dlgID_, ok, &result);
  }

  void HoldOwner(bool hold) {
    ZqWindowPortBase* port = owner_ ? ZqFindWindowPort(owner_) : nullptr;
    if (!port) return;
    if (hold && port->IsEnabled()) {
      port->SetEnabled(false);
      held_ = true;
    } else if (!hold && held_) {
      port->SetEnabled(true);
      held_ = false;
    }
  }

  void MsgBoxCompleted(int32_t dlgID, int32_t result, bool, void*) override {
    // The overwrite question: Yes takes the name, No goes back to the picker.
    if (dlgID == kOverwriteBox && result == RwDialog::kResultYes) Finish(true, {pending_}, true);
  }

 private:
  static constexpr int32_t kErrorBox = 1;
  static constexpr int32_t kOverwriteBox = 2;

  static intptr_t Proc(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    auto* picker = static_cast<Picker*>(dialog->GetUserData());
    return picker ? picker->Handle(dialog, message, wparam, lparam) : 0;
  }

  intptr_t Handle(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
      case kQvWmInitDialog:
        window_ = dialog;
        Init();
        return 1;
      case kQvWmCommand: {
        const int32_t id = QvDlgCommandId(wparam);
        const uint16_t code = QvDlgCommandCode(wparam);
        if (id == kQvIdOk && code == kQvBnClicked) Accept();
        if (id == kQvIdCancel && code == kQvBnClicked) Finish(false, {}, true);
        if (id == kUpButton && code == kQvBnClicked) Show(Parent(folder_));
        if (id == kFilterCombo && code == kQvCbnSelChange) Show(folder_);
        return 1;
      }
      case kQvWmNotify: {
        const auto* n = reinterpret_cast<const QvDlgNotify*>(lparam);
        if (n->id != kList) return 0;
        const auto* lv = reinterpret_cast<const QvDlgListViewNotify*>(lparam);
        if (n->code == kQvLvnItemChanged) NameFromSelection();
        if (n->code == kQvNmDblClk && lv->item >= 0 && lv->item < static_cast<int32_t>(entries_.size())) {
          const RwFolderEntry& e = entries_[static_cast<size_t>(lv->item)];
          if (e.folder) {
            Show(Join(folder_, e.name));
          } else {
            Accept();
          }
        }
        return 0;
      }
      default:
        return 0;
    }
  }

  void Init() {
    QvDlgControl* list = window_->GetControl(kList);
    list->columns = {{"Name", 250, 0}, {"Size", 80, 1}, {"Modified", 120, 0}};
    if (!multiple_) list->style |= kQvLvsSingleSel;
    QvDlgControl* combo = window_->GetControl(kFilterCombo);
    for (const RwFilterEntry& f : filters_) combo->items.push_back({f.description, 0});
    combo->selection = combo->items.empty() ? -1 : 0;
    if (mode_ == RwDialog::kFolder) {
      window_->Show(combo, false);
      window_->GetControl(kQvIdOk)->text = "&Select";
    } else if (mode_ == RwDialog::kSave) {
      window_->GetControl(kQvIdOk)->text = "&Save";
      window_->SetText(window_->GetControl(kNameEdit), initialFile_.c_str());
    }
    // Over the owner, by the centring of dialogs.
    ZqWindowPortBase* ownerPort = owner_ ? ZqFindWindowPort(owner_) : nullptr;
    const ZqRect work = ZqGetWorkArea(ownerPort ? ownerPort : window_->GetPort());
    const ZqPoint at = ZqGetWindowPosition(window_->GetWindow());
    const ZqPoint size = window_->GetClientSize();
    ZqRect reference = work;
    if (ownerPort) {
      const ZqPoint o = ZqGetWindowPosition(owner_);
      reference = ZqRect(o.x, o.y, o.x + ownerPort->GetClientSize().x, o.y + ownerPort->GetClientSize().y);
    }
    ZqMoveWindow(window_->GetWindow(),
                 RwCentreRuleA(ZqRect(at.x, at.y, at.x + size.x, at.y + size.y), reference, work).TopLeft());
    Show(folder_);
    window_->SetFocus(window_->GetControl(kNameEdit));
  }

  std::vector<std::string> Patterns() const {
    const QvDlgControl* combo = window_->GetControl(kFilterCombo);
    const int32_t at = combo ? combo->selection : -1;
    return at >= 0 && at < static_cast<int32_t>(filters_.size()) ? filters_[static_cast<size_t>(at)].patterns
                                                                 : std::vector<std::string>();
  }

  void Show(const std::string& folder) {
    if (!IsFolder(folder)) return;
    folder_ = folder;
    entries_ = RwListFolder(folder_, Patterns(), mode_ == RwDialog::kFolder);
    QvDlgControl* list = window_->GetControl(kList);
    list->rows.clear();
    list->rows.reserve(entries_.size());
    for (const RwFolderEntry& e : entries_) {
      list->rows.push_back({{e.name, e.folder ? std::string() : RwFormatSize(e.size), RwFormatTime(e.modified)}, 0, false});
    }
    list->topRow = 0;
    list->focusRow = list->anchorRow = -1;
    window_->SetText(window_->GetControl(kFolderLine), folder_.c_str());
    window_->Redraw(list);
  }

  std::vector<const RwFolderEntry*> Selected() const {
    std::vector<const RwFolderEntry*> out;
    const QvDlgControl* list = window_->GetControl(kList);
    for (size_t i = 0; i < list->rows.size() && i < entries_.size(); ++i) {
      if (list->rows[i].selected) out.push_back(&entries_[i]);
    }
    return out;
  }

  void NameFromSelection() {
    std::string names;
    const std::vector<const RwFolderEntry*> picked = Selected();
    int32_t files = 0;
    for (const RwFolderEntry* e : picked) files += e->folder ? 0 : 1;
    for (const RwFolderEntry* e : picked) {
      if (e->folder != (mode_ == RwDialog::kFolder)) continue;
      if (files > 1) {
        if (!names.empty()) names += ' ';
        names += "\"" + e->name + "\"";
      } else {
        names = e->name;
      }
    }
    if (!names.empty() || mode_ == RwDialog::kFolder) window_->SetText(window_->GetControl(kNameEdit), names.c_str());
  }

  void Accept() {
    const std::string name = window_->GetControl(kNameEdit)->text;
    if (mode_ == RwDialog::kFolder) {
      const std::vector<const RwFolderEntry*> picked = Selected();
      const std::string chosen = picked.empty() ? folder_ : Join(folder_, picked.front()->name);
      Finish(true, {chosen}, true);
      return;
    }
    std::vector<const RwFolderEntry*> files;
    for (const RwFolderEntry* e : Selected()) {
      if (!e->folder) files.push_back(e);
    }
    if (multiple_ && files.size() > 1) {
      std::vector<std::string> paths;
      for (const RwFolderEntry* e : files) paths.push_back(Join(folder_, e->name));
      Finish(true, paths, true);
      return;
    }
    if (name.empty()) return;
    std::string path = Join(folder_, name);
    if (IsFolder(path)) {
      Show(path);
      window_->SetText(window_->GetControl(kNameEdit), "");
      return;
    }
    if (mode_ == RwDialog::kOpen) {
      if (Exists(path)) {
        Finish(true, {path}, true);
      } else {
        Ask(kErrorBox, RwDialog::kOk, RwDialog::kWarning, name + "\nFile not found.\nCheck the file name and try again.");
      }
      return;
    }
    // Save: a bare name takes the default extension.
    const size_t slash = path.find_last_of('/');
    if (!extension_.empty() && path.find('.', slash + 1) == std::string::npos) {
      path += extension_[0] == '.' ? extension_ : "." + extension_;
    }
    if (!Exists(path)) {
      Finish(true, {path}, true);
      return;
    }
    pending_ = path;
    Ask(kOverwriteBox, RwDialog::kYesNo, RwDialog::kWarning,
        path.substr(slash + 1) + " already exists.\nDo you want to replace it?");
  }

  void Ask(int32_t id, int32_t buttons, int32_t icon, const std::string& text) {
    RwDialog::MsgBoxParams box;
    box.owner = window_->GetWindow();
    const std::string caption = title_.empty() ? (mode_ == RwDialog::kSave ? "Save As" : "Open") : title_;
    box.caption = caption.c_str();
    box.text = text.c_str();
    box.icon = icon;
    box.buttons = buttons;
    RwDialog::ShowMessageBoxAsync(&box, id, this, nullptr);
  }

  int32_t mode_;
  std::string title_;
  std::string initialFile_;
  std::string extension_;
  bool multiple_;
  ZqNativeWindow owner_;
  int32_t dlgID_;
  RwDialog::IFileDlgCompletionDelegate* delegate_;
  std::vector<RwFilterEntry> filters_;
  std::string folder_;
  std::vector<RwFolderEntry> entries_;
  std::string pending_;
  QvDlgWindow* window_ = nullptr;
  bool held_ = false;
};

}  // namespace

void RwDialog::RunFileDialog(const FileDlgParams* params, int32_t dlgID, IFileDlgCompletionDelegate* delegate) {
  if (!params || !IsUIThread()) return;
  if (RwFileDialogs().Has(params->owner)) {
    // The open one stays; the new request ends at once.
    if (delegate) {
      FileDlgResult none;
      delegate->FileDlgCompleted(dlgID, false, &none);
    }
    return;
  }
  auto picker = std::make_unique<Picker>(*params, dlgID, delegate);
  RwFileDialogs().Add({params->owner, picker.get(), delegate, false});
  if (!picker->Open()) {
    RwFileDialogs().Remove(params->owner);
    return;
  }
  picker->HoldOwner(true);
  picker.release();
}

bool RwDialog::IsFileDialogOpen(ZqNativeWindow owner) { return RwFileDialogs().Has(owner); }

void RwDialog::CloseFileDialog(ZqNativeWindow owner, void (*callback)(void*), void* userData) {
  if (auto* picker = static_cast<Picker*>(RwFileDialogs().Find(owner))) {
    RwFileDialogs().MarkClosedByProgram(owner);
    picker->Finish(false, {}, false);
  }
  if (callback) callback(userData);
}
