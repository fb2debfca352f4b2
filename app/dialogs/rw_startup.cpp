#include <atomic>
#include <mutex>
#include <thread>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_dialog.h"
#include "app/dialogs/rw_registry.h"

namespace {

std::mutex gLock;
int32_t gCount = 0;
std::thread::id gUIThread;
uint32_t gFlags = 0;
RwDialog::AdapterFactory gFactory = nullptr;
void* gFactoryData = nullptr;

}  // namespace

int32_t RwDialog::Startup(uint32_t flags, AdapterFactory factory, void* userData) {
  std::lock_guard<std::mutex> hold(gLock);
  if (gCount++ > 0) return 0;
  gUIThread = std::this_thread::get_id();
  gFlags = flags;
  gFactory = factory;
  gFactoryData = userData;
  return 0;
}

int32_t RwDialog::Shutdown() {
  {
    std::lock_guard<std::mutex> hold(gLock);
    if (gCount == 0 || --gCount > 0) return 0;
  }
  // Nothing reports to a framework that is going away.
  for (ZqNativeWindow owner : RwMessageBoxes().OwnersOf(nullptr, true)) CloseMessageBox(owner, nullptr, nullptr);
  for (ZqNativeWindow owner : RwFileDialogs().OwnersOf(nullptr, true)) CloseFileDialog(owner, nullptr, nullptr);
  QvDlgCollectDestroyed();
  std::lock_guard<std::mutex> hold(gLock);
  gFactory = nullptr;
  gFactoryData = nullptr;
  gUIThread = std::thread::id();
  return 0;
}

bool RwDialog::IsUIThread() {
  std::lock_guard<std::mutex> hold(gLock);
  return gCount > 0 && gUIThread == std::this_thread::get_id();
}

uint32_t RwDialog::GetStartupFlags() {
  std::lock_guard<std::mutex> hold(gLock);
  return gFlags;
}

RwDialog::AdapterFactory RwDialog::GetAdapterFactory(void** userData) {
  std::lock_guard<std::mutex> hold(gLock);
  if (userData) *userData = gFactoryData;
  return gFactory;
}

void RwDialog::CancelForDelegate(const void* delegate) {
  if (!delegate) return;
  for (ZqNativeWindow owner : RwMessageBoxes().OwnersOf(delegate, false)) CloseMessageBox(owner, nullptr, nullptr);
  for (ZqNativeWindow owner : RwFileDialogs().OwnersOf(delegate, false)) CloseFileDialog(owner, nullptr, nullptr);
}
