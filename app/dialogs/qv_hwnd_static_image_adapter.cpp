#include "app/dialogs/qv_hwnd_static_image_adapter.h"

#include <cstdio>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/utilities/module_record.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"

namespace {

constexpr float kDisabledAlpha = 0.33f;
constexpr intptr_t kSystemIconFloor = 32000;

}  // namespace

QvHWNDStaticImageAdapter::QvHWNDStaticImageAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : QvHWNDCtrlAdapter(control, owner), realSize_((control->style & kQvSsRealSizeImage) != 0) {
  control->paint = Paint;
}

QvHWNDStaticImageAdapter::~QvHWNDStaticImageAdapter() {
  if (QvDlgControl* control = Live()) {
    if (control->filterData == this) control->paint = nullptr;
  }
  if (image_) image_->Release();
}

bool QvHWNDStaticImageAdapter::Paint(const QvDlgControl& control, ZqDrawContext& context, void* userData) {
  auto* self = static_cast<QvHWNDStaticImageAdapter*>(userData);
  if (!self->image_) return false;
  ZqRect dest = control.rect;
  if (self->realSize_) {
    const ZqPoint frame = self->image_->FrameSize();
    dest = ZqRect::FromSize(control.rect.left, control.rect.top, frame.x, frame.y);
  }
  context.DrawImage(self->image_, dest, self->frame_, control.enabled ? 1.0f : kDisabledAlpha);
  return true;
}

int32_t QvHWNDStaticImageAdapter::SetValue(int32_t value) {
  QvDlgControl* control = Live();
  if (!control || value < 0) return kQvDlgErrSet;
  if (value == frame_) return 0;
  frame_ = value;
  control->dialog->Redraw(control);
  ReportChange();
  return 0;
}

int32_t QvHWNDStaticImageAdapter::GetValue() {
  SetLastError(Live() ? 0 : kQvDlgErrGet);
  return frame_;
}

int32_t QvHWNDStaticImageAdapter::Load(QvDlgControl* control, uint32_t rows, uint32_t columns,
                                       const char* name, uint32_t number, const void* module) {
  const auto* record = static_cast<const QvModuleRecord*>(module ? module : control->dialog->GetModule());
  const QvModuleResource* png = record ? QvFindModuleResource(record->images, number, name) : nullptr;
  if (!png || !png->bytes) return -1;
  if (image_) image_->Release();
  // Without the graphics runtime nothing shows, and the load still counts.
  image_ = ZqImage::CreateFromMemory(png->bytes, png->size, rows, columns);
  frame_ = 0;
  rows_ = rows ? rows : 1;
  columns_ = columns ? columns : 1;
  control->dialog->Redraw(control);
  return 0;
}

int32_t QvHWNDStaticImageAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) {
  QvDlgControl* control = Live();
  if (op != 1 && op != 2) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  SetLastError(0);
  const char* name = static_cast<const char*>(p);
  if (op == 1) {
    return Load(control, static_cast<uint32_t>(a > 0 ? a : 1), static_cast<uint32_t>(b > 0 ? b : 1), name,
                static_cast<uint32_t>(c), q);
  }
  if (!name && a > kSystemIconFloor && (control->style & kQvSsTypeMask) == kQvSsIcon) {
    if (image_) image_->Release();
    image_ = nullptr;
    // Formatted: the Release build's overlap warning misreads "#" + number.
    char text[24];
    std::snprintf(text, sizeof text, "#%ld", static_cast<long>(a));
    control->text = text;
    control->dialog->Redraw(control);
    return 0;
  }
  return Load(control, 1, 1, name, static_cast<uint32_t>(a), q);
}
