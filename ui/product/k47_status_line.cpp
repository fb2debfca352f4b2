/*
 * Forwards each status call to one K47StatusBar through a pointer it neither owns nor checks, so
 * the bar must exist and outlive it.
 */
#include "ui/product/k47_status_line.h"

#include "ui/widgets/k47_status_bar.h"

void K47StatusLine::ShowMessage(const char* text) {
  bar_->ShowMessage(text);
}

void K47StatusLine::ClearMessage() {
  bar_->ClearMessage();
}

// Any state other than kLearn counts as false.
bool K47StatusLine::IsLearnState() const {
  return bar_->GetState() == K47StatusBar::kLearn;
}

void K47StatusLine::SetLearnState(bool learn) {
  bar_->SetLearnState(learn ? K47StatusBar::kLearn : K47StatusBar::kNormal);
}

void K47StatusLine::SetPromptText(const char* text) {
  bar_->SetPromptText(text);
}

void K47StatusLine::RestoreLearnPrompt() {
  bar_->RestoreLearnPrompt();
}

void K47StatusLine::ShowLearnText(const char* text) {
  bar_->ShowLearnText(text);
}

void K47StatusLine::ShowHint(const char* text) {
  bar_->ShowHint(text);
}
