// K47StatusLine: the main panel's K47StatusBar as the application object
// drives it (IQvStatusLine), so that app/ needs no product widget.
#pragma once

#include "app/product/qv_product_ui.h"

class K47StatusBar;

class K47StatusLine : public IQvStatusLine {
 public:
  explicit K47StatusLine(K47StatusBar* bar) : bar_(bar) {}

  void ShowMessage(const char* text) override;
  void ClearMessage() override;
  bool IsLearnState() const override;
  void SetLearnState(bool learn) override;
  void SetPromptText(const char* text) override;
  void RestoreLearnPrompt() override;
  void ShowLearnText(const char* text) override;
  void ShowHint(const char* text) override;

  K47StatusBar* GetBar() const { return bar_; }

 private:
  K47StatusBar* bar_;
};
