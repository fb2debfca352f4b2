/*
 * Takes a controller's view to a shown window. The view is measured first, because the window is
 * created at that size, and is then shared between a new WindowController and the window that the
 * factory makes.
 */
#include "standalone/editor/host_open_editor.h"

#include "standalone/editor/platform_window_factory.h"

using namespace Steinberg;

int32_t HostOpenEditor(std::shared_ptr<WindowController>& holder, Vst::IEditController* controller,
                       const PlatformWindowDescriptor* parent, IPlatformWindowFactory* factory) {
  if (controller == nullptr) return -4;
  IPlugView* view = controller->createView(Vst::ViewType::kEditor);
  if (view == nullptr) return -6;
  ViewRect size{};
  if (view->getSize(&size) != kResultOk) {
    view->release();
    return -6;
  }
  // The run loop is the program's own even when the caller passes another factory.
  PlatformWindowFactory& programs = PlatformWindowFactory::Get();
  if (factory == nullptr) factory = &programs;
  // The old editor goes before the new one opens.
  holder.reset();
  holder = std::make_shared<WindowController>(view, &programs.RunLoop());
  std::shared_ptr<IPlatformWindow> window = factory->CreatePlatformWindow(
      "Editor", size.getWidth(), size.getHeight(), view->canResize() == kResultTrue, holder, parent);
  // Ends this function's own reference whether or not a window came; the WindowController keeps
  // one for itself.
  view->release();
  if (!window) return -6;
  window->Show();
  return 0;
}
