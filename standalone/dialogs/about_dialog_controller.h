// The standalone program's own about box ("dlg_about.xml"), built like the
// plug-in's: an about tab with the program's own name and version and a
// legal tab whose text scrolls line by line. The selected tab's button is
// the wider one.
#pragma once

#include "ui/views/about/k47_about_dialog_controller.h"

class ZqScrollablePanelWidget;

class AboutDialogController : public K47AboutDialogController {
 public:
  static constexpr const char* kPanelXml = "dlg_about.xml";
  static constexpr int32_t kContainerId = static_cast<int32_t>(ZqFourCC("abtb"));

  explicit AboutDialogController(QvApp* app);

 protected:
  QvTabViewController* MakeTabController(ZqWidget* panel) override;
};

class QdAboutTabViewController : public K47AboutTabViewController {
 public:
  static constexpr int32_t kSelectorId = static_cast<int32_t>(ZqFourCC("tabs"));

  QdAboutTabViewController(QvApp* app, ZqWidget* container);

  // The selector's first two buttons are sized by the selection, then the
  // tab handling.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

 private:
  void SizeTabButtons();
};

// The program's name and version; no second text.
class QdAboutViewController : public K47AboutViewController {
 public:
  using K47AboutViewController::K47AboutViewController;
};

// The legal text fitted into its scroll panel 'sv--', which steps by one
// text line.
class QdLegalViewController : public K47LegalViewController {
 public:
  static constexpr int32_t kScrollId = static_cast<int32_t>(ZqFourCC("sv--"));

  QdLegalViewController(QvApp* app, ZqWidget* page);

  ZqScrollablePanelWidget* GetScrollPanel() const { return scroll_; }

 private:
  void FitText();

  ZqScrollablePanelWidget* scroll_ = nullptr;
};
