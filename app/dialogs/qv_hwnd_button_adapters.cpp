#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_hwnd_adapters.h"

int32_t QvHWNDButtonAdapter::Command(int32_t op, intptr_t a, intptr_t, intptr_t, void*, void*) {
  QvDlgControl* control = Live();
  if (op != 1) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  QvDlgWindow* dialog = control->dialog;
  const uint32_t type = a ? kQvBsDefPushButton : kQvBsPushButton;
  control->style = (control->style & ~kQvBsTypeMask) | type;
  if (a) {
    dialog->SetDefaultId(control->id);
  } else if (dialog->GetDefaultId() == control->id) {
    dialog->SetDefaultId(0);
  }
  dialog->Redraw(control);
  SetLastError(0);
  return 0;
}

int32_t QvHWNDToggleAdapter::SetValue(int32_t value) {
  QvDlgControl* control = Live();
  if (!control) return kQvDlgErrSet;
  const int32_t check = value > 0 ? 1 : 0;
  if (control->check == check) return 0;
  control->check = check;
  control->dialog->Redraw(control);
  ReportChange();
  return 0;
}

int32_t QvHWNDToggleAdapter::GetValue() {
  QvDlgControl* control = Live();
  if (!control) {
    SetLastError(kQvDlgErrGet);
    return 0;
  }
  SetLastError(0);
  return control->check == 1 ? 1 : 0;
}

std::vector<QvDlgControl*> QvHWNDRadioAdapter::Group() {
  std::vector<QvDlgControl*> group;
  QvDlgControl* leader = Live();
  if (!leader) return group;
  const auto& controls = leader->dialog->Controls();
  size_t at = 0;
  while (at < controls.size() && controls[at].get() != leader) ++at;
  for (size_t i = at; i < controls.size(); ++i) {
    QvDlgControl* c = controls[i].get();
    if (i > at && (c->style & kQvWsGroup)) break;
    if (c->IsRadio()) group.push_back(c);
  }
  return group;
}

int32_t QvHWNDRadioAdapter::SetValue(int32_t value) {
  std::vector<QvDlgControl*> group = Group();
  if (value < 0 || value >= static_cast<int32_t>(group.size())) return kQvDlgErrSet;
  if (GetValue() == value) return 0;
  for (size_t i = 0; i < group.size(); ++i) {
    group[i]->check = static_cast<int32_t>(i) == value ? 1 : 0;
    group[i]->dialog->Redraw(group[i]);
  }
  ReportChange();
  return 0;
}

int32_t QvHWNDRadioAdapter::GetValue() {
  std::vector<QvDlgControl*> group = Group();
  for (size_t i = 0; i < group.size(); ++i) {
    if (group[i]->check == 1) {
      SetLastError(0);
      return static_cast<int32_t>(i);
    }
  }
  SetLastError(kQvDlgErrGet);
  return -1;
}

void QvHWNDRadioAdapter::Show(bool visible) {
  for (QvDlgControl* c : Group()) c->dialog->Show(c, visible);
}
