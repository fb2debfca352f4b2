// QvHWNDStaticImageAdapter: a bitmap or icon static showing an image of
// the module: a PNG cut into rows x columns frames (command 1), the value
// being the frame shown, drawn over the control (or at its own frame size
// with the real-size style) and faded to a third while disabled; command
// 2 puts one of the manager's icons (numbers above 32000) or a module
// image as the whole picture.
#pragma once

#include "app/dialogs/qv_hwnd_ctrl_adapter.h"

class ZqImage;

class QvHWNDStaticImageAdapter : public QvHWNDCtrlAdapter {
 public:
  QvHWNDStaticImageAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  ~QvHWNDStaticImageAdapter() override;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  // 1: (rows a, columns b, name p or number c, module q: null the
  // dialog's); 2: (number a or name p, module q).
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
  const ZqImage* GetImage() const { return image_; }

 private:
  static bool Paint(const QvDlgControl& control, ZqDrawContext& context, void* userData);
  int32_t Load(QvDlgControl* control, uint32_t rows, uint32_t columns, const char* name, uint32_t number,
               const void* module);

  ZqImage* image_ = nullptr;
  int32_t frame_ = 0;
  uint32_t rows_ = 1;
  uint32_t columns_ = 1;
  bool realSize_;
};
