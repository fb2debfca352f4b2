#include <algorithm>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_hwnd_adapters.h"
#include "app/utilities/module_record.h"
#include "gui/toolkit/draw/zq_image.h"

namespace {

constexpr uint32_t kViewMask = 0x3;
constexpr intptr_t kImageColumn = 0x1;
constexpr intptr_t kCentre = 0x100;
constexpr intptr_t kRight = 0x200;

// Resource numbers above this are the manager's own icons.
constexpr uintptr_t kSystemIconFloor = 32000;
// A resource pointer below this is a number, not a name.
constexpr uintptr_t kNumberCeiling = 0x10000;

bool ValidRow(const QvDlgControl* c, intptr_t row) {
  return row >= 0 && row < static_cast<intptr_t>(c->rows.size());
}

// The icon a cell shows: the manager's by number, else the module's image
// by number or name. False when there is no such picture.
bool LoadCellImage(const QvDlgControl* control, const void* resource, const void* module,
                   QvDlgListImage* out) {
  const auto number = reinterpret_cast<uintptr_t>(resource);
  const char* name = number < kNumberCeiling ? nullptr : static_cast<const char*>(resource);
  if (!name && number > kSystemIconFloor) {
    out->icon = static_cast<int32_t>(number);
    return true;
  }
  const auto* record = static_cast<const QvModuleRecord*>(module ? module : control->dialog->GetModule());
  const QvModuleResource* png =
      record ? QvFindModuleResource(record->images, name ? 0 : static_cast<uint32_t>(number), name) : nullptr;
  if (!png || !png->bytes) return false;
  ZqImage* image = ZqImage::CreateFromMemory(png->bytes, png->size, 1, 1);
  if (!image) return false;
  out->image = std::shared_ptr<ZqImage>(image, [](ZqImage* i) { i->Release(); });
  return true;
}

}  // namespace

QvHWNDListViewAdapter::QvHWNDListViewAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : QvHWNDCtrlAdapter(control, owner), imageColumns_(control->columns.size(), false) {
  control->style = (control->style & ~kViewMask) | kQvLvsReport;
  control->dialog->Redraw(control);
}

int32_t QvHWNDListViewAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) {
  QvDlgControl* control = Live();
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  auto& columns = control->columns;
  auto& rows = control->rows;
  const intptr_t columnCount = static_cast<intptr_t>(columns.size());
  SetLastError(0);
  int32_t answer = 0;
  switch (op) {
    case 1: {
      const size_t at = a < 0 || a > columnCount ? columns.size() : static_cast<size_t>(a);
      QvDlgListColumn column;
      column.title = p ? static_cast<const char*>(p) : "";
      column.width = static_cast<int32_t>(c);
      column.format = (b & kRight) ? 1 : (b & kCentre) ? 2 : 0;
      columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), column);
      imageColumns_.insert(imageColumns_.begin() + static_cast<std::ptrdiff_t>(at),
                           (b & 0xFF) == kImageColumn);
      for (QvDlgListRow& row : rows) {
        if (row.cellImages.size() >= at) {
          row.cellImages.insert(row.cellImages.begin() + static_cast<std::ptrdiff_t>(at), -1);
        }
        if (row.cells.size() >= at) row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(at), "");
      }
      answer = static_cast<int32_t>(at);
      break;
    }
    case 2:
      if (a < 0 || a >= columnCount) {
        SetLastError(kQvDlgErrControl);
        return -1;
      }
      columns.erase(columns.begin() + a);
      imageColumns_.erase(imageColumns_.begin() + a);
      for (QvDlgListRow& row : rows) {
        if (static_cast<intptr_t>(row.cellImages.size()) > a)
          row.cellImages.erase(row.cellImages.begin() + a);
        if (static_cast<intptr_t>(row.cells.size()) > a) row.cells.erase(row.cells.begin() + a);
      }
      break;
    case 3:
    case 4:
      if (a < 0 || a >= columnCount) {
        SetLastError(kQvDlgErrControl);
        return -1;
      }
      if (op == 3)
        columns[static_cast<size_t>(a)].width = static_cast<int32_t>(b);
      else
        columns[static_cast<size_t>(a)].title = p ? static_cast<const char*>(p) : "";
      break;
    case 5: {
      const size_t at =
          a < 0 || a > static_cast<intptr_t>(rows.size()) ? rows.size() : static_cast<size_t>(a);
      QvDlgListRow row;
      row.cells.resize(columns.size());
      row.data = static_cast<uintptr_t>(b);
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
      answer = static_cast<int32_t>(at);
      break;
    }
    case 6:
      if (a < 0) {
        rows.clear();
      } else if (ValidRow(control, a)) {
        rows.erase(rows.begin() + a);
      } else {
        SetLastError(kQvDlgErrControl);
        return -1;
      }
      control->focusRow = control->anchorRow = -1;
      control->topRow = 0;
      break;
    case 7:
      if (!ValidRow(control, a) || !p) {
        SetLastError(kQvDlgErrGet);
        return -1;
      }
      *static_cast<uintptr_t*>(p) = rows[static_cast<size_t>(a)].data;
      break;
    case 8:
      if (!ValidRow(control, a)) {
        SetLastError(kQvDlgErrSet);
        return -1;
      }
      rows[static_cast<size_t>(a)].data = static_cast<uintptr_t>(b);
      break;
    case 9:
      answer = -1;
      for (size_t i = 0; i < rows.size() && answer < 0; ++i) {
        if (rows[i].data == static_cast<uintptr_t>(a)) answer = static_cast<int32_t>(i);
      }
      break;
    case 10: {
      if (!ValidRow(control, a) || b < 0 || b >= columnCount) {
        SetLastError(kQvDlgErrSet);
        return -1;
      }
      QvDlgListRow& row = rows[static_cast<size_t>(a)];
      // Every cell up to the column is drawn, a picture with or without text.
      if (row.cells.size() < columns.size()) row.cells.resize(columns.size());
      if (imageColumns_[static_cast<size_t>(b)]) {
        QvDlgListImage picture;
        if (!LoadCellImage(control, p, q, &picture)) {
          SetLastError(kQvDlgErrSet);
          return -1;
        }
        control->listImages.push_back(picture);
        if (row.cellImages.size() < columns.size()) row.cellImages.resize(columns.size(), -1);
        row.cellImages[static_cast<size_t>(b)] = static_cast<int32_t>(control->listImages.size() - 1);
      } else {
        row.cells[static_cast<size_t>(b)] = p ? static_cast<const char*>(p) : "";
      }
      break;
    }
    case 11:
      answer = static_cast<int32_t>(rows.size());
      break;
    case 12:
      answer = static_cast<int32_t>(columnCount);
      break;
    case 13:
      if (a < 0 || a >= columnCount) {
        SetLastError(kQvDlgErrControl);
        return -1;
      }
      answer = imageColumns_[static_cast<size_t>(a)] ? 1 : 0;
      break;
    case 14:
    case 15: {
      int32_t n = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].selected) continue;
        if (op == 15 && p) static_cast<int32_t*>(p)[n] = static_cast<int32_t>(i);
        ++n;
      }
      answer = n;
      break;
    }
    default:
      return QvHWNDCtrlAdapter::Command(op, a, b, c, p, nullptr);
  }
  control->dialog->Redraw(control);
  return answer;
}
