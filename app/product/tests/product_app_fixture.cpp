#include "app/product/tests/product_app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

void ProductAppTest::SetUp() {
  char pattern[] = "/tmp/qvvarnholtapp-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  resources_ = folder_ + "/res";
  for (const char* sub : {"/config", "/res", "/home", "/documents"})
    std::filesystem::create_directories(folder_ + sub);
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (folder_ + "/documents").c_str(), 1);
  setenv("HOME", (folder_ + "/home").c_str(), 1);
  parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
}

void ProductAppTest::TearDown() {
  if (parent_) ZqHeadlessDestroyWindow(parent_);
  std::filesystem::remove_all(folder_);
}

QvAppInitParams ProductAppTest::Params(const char* variant) {
  names_.push_back(std::make_unique<std::string>(std::string("Ironwake: ") + variant));
  names_.push_back(std::make_unique<std::string>(variant));
  modules_.push_back(std::make_unique<QvModuleRecord>(QvModuleRecord{
      names_.back()->c_str(), {1, 2, 3, 0}, names_[names_.size() - 2]->c_str(), nullptr, nullptr, nullptr}));
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = modules_.back().get();
  params.resourceFolder = resources_.c_str();
  params.company = "Vantrel";
  params.parentWindow = parent_;
  params.editor = &editor_;
  return params;
}

void ProductAppTest::Deliver(const QvApp& app) {
  ZqRootWidget* root = app.GetRootWidget();
  if (auto* port = root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr)
    port->RunPending();
}

std::string ProductAppTest::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = folder_ + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
  return path;
}

std::string ProductAppTest::PreferencesText() const {
  std::ifstream in(folder_ + "/config/Vantrel/Ironwake/Ironwake.prefs");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
