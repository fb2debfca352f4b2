/*
 * Owns the X connection that its windows share. Display opens it on demand and adds it to the run
 * loop; a failed attempt leaves display_ empty, so the next call tries again.
 */
#include "standalone/editor/platform_window_factory.h"

#include <cstdio>

#include "standalone/editor/platform_window.h"

PlatformWindowFactory& PlatformWindowFactory::Get() {
  static PlatformWindowFactory factory;
  return factory;
}

PlatformWindowFactory::~PlatformWindowFactory() {
  // The loop was given a raw pointer, and display_, declared after loop_, is destroyed before it,
  // so the source has to come out first.
  if (display_) loop_.RemoveSource(display_.get());
}

EditorDisplay* PlatformWindowFactory::Display() {
  if (display_) return display_.get();
  std::string error;
  display_ = EditorDisplay::Open(&error);
  if (!display_) {
    const std::string line = "The editor window cannot open: " + error;
    if (warning_) {
      warning_(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    return nullptr;
  }
  loop_.AddSource(display_.get());
  return display_.get();
}

std::shared_ptr<IPlatformWindow> PlatformWindowFactory::CreatePlatformWindow(
    const std::string& name, int32_t width, int32_t height, bool resizable,
    const std::shared_ptr<IWindowController>& controller, const PlatformWindowDescriptor* parent) {
  if (Display() == nullptr) return nullptr;
  return PlatformWindow::Make(name, width, height, resizable, controller, display_, parent);
}
