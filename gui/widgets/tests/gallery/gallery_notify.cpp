#include "gui/widgets/tests/gallery/gallery_notify.h"

#include <cstdio>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"

namespace {

void Print(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  if (code == kZqNotifyTimer) return;
  char name[5];
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(code >> (24 - 8 * i));
    // Codes are printable; anything else would break the JSON string.
    name[i] = c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? c : '?';
  }
  name[4] = 0;
  std::printf("{\"code\": \"%s\", \"id\": %d, \"value\": %d}\n", name, sender ? sender->GetId() : 0,
              sender ? sender->GetValue() : 0);
  std::fflush(stdout);
}

}  // namespace

void ZqPrintNotifications(ZqRootWidget* root) { root->SetNotifyCallback(&Print, nullptr); }

void ZqStopPrintingNotifications(ZqRootWidget* root) { root->SetNotifyCallback(nullptr, nullptr); }
