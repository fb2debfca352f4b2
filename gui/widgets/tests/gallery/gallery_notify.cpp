#include "gui/widgets/tests/gallery/gallery_notify.h"

#include <cstdio>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

// The id of the row or tree item a list or tree notification names, or
// false for every other code.
bool ItemId(ZqNotifyCode code, void* data, int32_t* id) {
  if (!data) return false;
  switch (code) {
    case kZqNotifyListActivate:
    case kZqNotifyListTextChange:
    case kZqNotifyListCheckChange:
      *id = static_cast<ZqListBoxWidget::LISTBOXITEM*>(data)->id;
      return true;
    case kZqNotifyTreeActivate:
    case kZqNotifyTreeExpanded:
    case kZqNotifyTreeCollapsed:
    case kZqNotifyTreeTextChange:
    case kZqNotifyTreeCheckChange:
      *id = static_cast<ZqTreeWidget::TREEITEM*>(data)->id;
      return true;
    default:
      return false;
  }
}

void Print(ZqNotifyCode code, ZqWidget* sender, void* data, void*) {
  if (code == kZqNotifyTimer) return;
  char name[5];
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(code >> (24 - 8 * i));
    // Codes are printable; anything else would break the JSON string.
    name[i] = c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? c : '?';
  }
  name[4] = 0;
  std::printf("{\"code\": \"%s\", \"id\": %d, \"value\": %d", name, sender ? sender->GetId() : 0,
              sender ? sender->GetValue() : 0);
  int32_t item = 0;
  if (ItemId(code, data, &item)) std::printf(", \"item\": %d", item);
  std::printf("}\n");
  std::fflush(stdout);
}

}  // namespace

void ZqPrintNotifications(ZqRootWidget* root) { root->SetNotifyCallback(&Print, nullptr); }

void ZqStopPrintingNotifications(ZqRootWidget* root) { root->SetNotifyCallback(nullptr, nullptr); }
