#include "app/dialogs/qv_dialog.h"

#include "app/dialogs/qv_dlg_impl_zq.h"

QvNullCtrl* QvNullCtrl::Get() {
  static QvNullCtrl shared;
  return &shared;
}

QvDialog::QvDialog(const QvModuleRecord* module, int32_t templateId, ZqNativeWindow parent, uint32_t flags)
    : module_(module), impl_(std::make_unique<QvDlgImplZq>(this, module, templateId, parent, flags)) {}

QvDialog::~QvDialog() {
  *alive_ = false;
  DeleteAdapters();
}

int32_t QvDialog::BeginModal(bool centre, IDialogCompletionDelegate* delegate, void* context) {
  return impl_ ? impl_->BeginModal(centre, delegate, context) : kQvDlgErrNoImpl;
}

int32_t QvDialog::RunModal(bool centre) {
  return impl_ ? impl_->RunModal(centre) : kQvDlgErrNoImpl;
}

int32_t QvDialog::Create(bool centre, IDialogCompletionDelegate* delegate, void* context) {
  return impl_ ? impl_->Create(centre, delegate, context) : kQvDlgErrNoImpl;
}

void QvDialog::End(int32_t result) {
  if (impl_) impl_->End(result);
}

bool QvDialog::OnInitDialog() {
  if (impl_) impl_->BindControls(&map_);
  return true;
}

void QvDialog::OnDestroy() {
  drainStopped_ = true;
  // Other threads may still post: the queue stays, closed, until the next run.
  queue_.Close();
  if (impl_) impl_->StopTimer();
  DeleteAdapters();
}

void QvDialog::DeleteAdapters() {
  for (auto& entry : map_) delete entry.second;
  map_.clear();
}

ZqNativeWindow QvDialog::GetWindowHandle() const {
  return impl_ ? impl_->GetWindow() : nullptr;
}

int32_t QvDialog::SetTitle(const char* utf8) {
  return impl_ ? impl_->SetTitle(utf8) : kQvDlgErrNoImpl;
}

void QvDialog::Show(bool visible) {
  if (impl_) impl_->Show(visible);
}

bool QvDialog::IsVisible() const {
  return impl_ && impl_->IsVisible();
}

IQvDlgCtrl* QvDialog::GetControl(unsigned long id) const {
  auto it = map_.find(id);
  return it != map_.end() ? it->second : QvNullCtrl::Get();
}

int32_t QvDialog::EnableControl(unsigned long id, bool enabled) {
  GetControl(id)->Enable(enabled);
  return 0;
}

int32_t QvDialog::ShowControl(unsigned long id, bool visible) {
  GetControl(id)->Show(visible);
  return 0;
}

void QvDialog::PostCommand(int32_t command, int32_t a, int32_t b, int32_t c, uint64_t d, uint64_t e) {
  if (!impl_) return;
  if (queue_.Push(QvDlgCommand{command, a, b, c, d, e})) impl_->PostWake(kQvDlgWakeParam, 0);
}

void QvDialog::StartTimer(int32_t milliseconds) {
  if (impl_) impl_->StartTimer(milliseconds);
}

void QvDialog::StopTimer() {
  if (impl_) impl_->StopTimer();
}

void QvDialog::EnableCloseCommand(bool enabled) {
  if (impl_) impl_->EnableCloseCommand(enabled);
}

void QvDialog::DrainPostedCommands(uintptr_t wparam) {
  if (wparam != kQvDlgWakeParam) return;
  const std::shared_ptr<bool> alive = alive_;
  int32_t count = queue_.Count();
  drainStopped_ = false;
  while (count > 0) {
    --count;
    QvDlgCommand c{};
    if (!queue_.Pop(&c)) break;
    OnPostedCommand(c.command, c.a, c.b, c.c, c.d, c.e);
    // A command that ended the dialog ends the drain; the dialog itself
    // may be gone by now.
    if (!*alive || drainStopped_) return;
  }
}
