// A product user interface of the test's own: the framework's plain
// factory over a skin folder the test writes, a status bar that writes
// down what it is told, a main controller over the panel, and the pages
// and notices asked for.
#pragma once

#include <string>
#include <vector>

#include "app/framework/qv_view_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "app/product/qv_product_ui.h"

struct FakeUiLog {
  std::vector<std::string> lines;  // status bar calls, "call:text"
  bool learn = false;
  std::vector<int32_t> pages;
  std::vector<std::pair<uint32_t, std::string>> notices;
  bool noticeOpen = false;
  bool createController = true;
  bool hasStatusBar = true;
};

class FakeStatusLine : public IQvStatusLine {
 public:
  explicit FakeStatusLine(FakeUiLog* log) : log_(log) {}
  void ShowMessage(const char* text) override { Write("message", text); }
  void ClearMessage() override { Write("clear", ""); }
  bool IsLearnState() const override { return log_->learn; }
  void SetLearnState(bool learn) override {
    log_->learn = learn;
    Write("learn", learn ? "on" : "off");
  }
  void SetPromptText(const char* text) override { Write("prompt", text); }
  void RestoreLearnPrompt() override { Write("restore", ""); }
  void ShowLearnText(const char* text) override { Write("learnText", text); }
  void ShowHint(const char* text) override { Write("hint", text); }

 private:
  void Write(const char* call, const char* text) { log_->lines.push_back(std::string(call) + ":" + text); }
  FakeUiLog* log_;
};

class FakeProductUi : public IQvProductUi {
 public:
  explicit FakeProductUi(FakeUiLog* log) : log_(log), bar_(log) {}
  QvZqWidgetFactory* CreateWidgetFactory(const QvString& skinFolder) override {
    return new QvRecordingFactory(skinFolder, false);
  }
  void RegisterDialogs(QvVarnholtApp&) override {}
  IQvStatusLine* FindStatusBar(ZqWidget*) override { return log_->hasStatusBar ? &bar_ : nullptr; }
  QvViewController* CreateMainViewController(QvVarnholtApp& app, ZqWidget* panel) override;
  void ShowInitialView(QvViewController*, int32_t page) override { log_->pages.push_back(page); }
  bool OpenUpdateNotice(QvVarnholtApp&, uint32_t releaseId, const QvString& versionText) override {
    if (log_->noticeOpen) return false;
    log_->noticeOpen = true;
    log_->notices.emplace_back(releaseId, versionText.CStr());
    return true;
  }

 private:
  FakeUiLog* log_;
  FakeStatusLine bar_;
};
