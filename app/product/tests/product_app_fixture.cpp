/*
 * Gives each test a temporary folder, a headless parent window and the init parameters for an app,
 * and drives that app's event queue. The environment variables point configuration, documents and
 * home into the folder, so they must be set before an app starts. Nothing is drained by itself:
 * Deliver runs pending work once, Tick does so along the headless clock, and DeliverUntil waits in
 * real time for work on other threads or from the file system.
 */
#include "app/product/tests/product_app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

void ProductAppTest::SetUp() {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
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
  // The window is missing when SetUp stopped early at its assertion.
  if (parent_) ZqHeadlessDestroyWindow(parent_);
  std::filesystem::remove_all(folder_);
}

// The returned struct holds bare pointers into names_, modules_ and resources_, so it is valid
// only as long as the fixture. The strings are allocated one by one because growing a vector of
// plain strings could move short ones and leave the pointers dangling.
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
  // Does nothing for an app without a root widget, such as one that is not started.
  if (auto* port = root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr)
    port->RunPending();
}

void ProductAppTest::Tick(const QvApp& app, uint32_t ms) {
  // Rounds up to whole steps: 150 ms takes 15 steps, and 1 ms would still advance 10.
  for (uint32_t done = 0; done < ms; done += 10) {
    ZqHeadlessAdvanceClock(10);
    Deliver(app);
  }
}

bool ProductAppTest::DeliverUntil(const QvApp& app, const std::function<bool()>& pred) {
  // 400 rounds of 5 ms make the two seconds. The predicate is tested after each delivery, so it
  // sees the events just drained.
  for (int i = 0; i < 400; ++i) {
    Deliver(app);
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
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

QvViewController* FakeProductUi::CreateMainViewController(QvVarnholtApp& app, ZqWidget* panel) {
  return log_->createController ? new QvViewController(&app, panel, true) : nullptr;
}

void ProductAppTest::WithUi(LoggingApp& app) {
  app.SetProductUi(std::make_unique<FakeProductUi>(&ui_));
}

void ProductAppTest::WriteMainPanel(const std::string& xml) {
  WriteFile("res/UI/app-main.xml", xml);
}

std::string ProductAppTest::MainPanel(int32_t width, int32_t height) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zq>\n  <panel_widget id=\"main\" left=\"0\" top=\"0\" "
         "width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\">\n    <bg_color>0xFF101010</bg_color>\n  </panel_widget>\n</zq>\n";
}
