/*
 * Gives each test a folder of its own and two headless windows, and fills in the start parameters
 * that point an app at them. SetUp has to run before the parameters are built or a file is
 * written, and an app should be shut down before TearDown takes its windows and folder away.
 */
#include "app/framework/tests/app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/toolkit/port/headless_windows.h"

const QvModuleRecord kTestModule{"Tmod", {1, 2, 3, 0}, "Ironwake Test", nullptr, nullptr, nullptr};

void AppTest::SetUp() {
  char pattern[] = "/tmp/qvframework-XXXXXX";
  // mkdtemp writes the final name into the array, so the pattern cannot be a string literal.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  std::filesystem::create_directories(folder_ + "/config");
  std::filesystem::create_directories(folder_ + "/res");
  // The environment belongs to the whole process, so this must precede an app's Init; the next
  // SetUp overwrites it.
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("HOME", folder_.c_str(), 1);
  parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(640, 480), true);
  attachable_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(300, 200), true);
}

void AppTest::TearDown() {
  if (parent_) ZqHeadlessDestroyWindow(parent_);
  if (attachable_) ZqHeadlessDestroyWindow(attachable_);
  std::filesystem::remove_all(folder_);
}

QvAppInitParams AppTest::Params(int32_t mode) const {
  QvAppInitParams params;
  params.windowMode = mode;
  params.resourceFolder = (folder_ + "/res").c_str();
  params.company = "IronwakeTest";
  params.moduleHandle = &kTestModule;
  params.parentWindow = parent_;
  // Modes 4 and 7 attach to an existing window; the others get none.
  params.window = (mode == 4 || mode == 7) ? attachable_ : nullptr;
  return params;
}

ZqWindowPortHeadless* AppTest::PortOf(const QvApp& app) {
  ZqRootWidget* root = app.GetRootWidget();
  return root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr;
}

void AppTest::Deliver(const QvApp& app) {
  if (ZqWindowPortHeadless* port = PortOf(app)) port->RunPending();
}

std::string AppTest::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = folder_ + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
  return path;
}
