// A stand-in scroll container (type 'scrc'): it takes a widget's place in
// its parent and holds the widget as its content beside two bar children
// ('!hsb', '!vsb', both ticking like real bars), so that tests can show how
// walks look through containers. It scrolls nothing.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class ZqTestScrollContainer : public ZqWidget {
 public:
  static constexpr int32_t kBarThickness = 16;

  // content must not be wrapped yet. The container takes content's entry
  // and rectangle in content's parent (when it has one); content moves to
  // the container's origin.
  static ZqTestScrollContainer* Wrap(ZqWidget* content);

  ZqWidgetType GetType() const override;

  ZqWidget* HBar() const { return hBar_; }
  ZqWidget* VBar() const { return vBar_; }

 private:
  explicit ZqTestScrollContainer(const ZqRect& rect);

  ZqWidget* hBar_ = nullptr;
  ZqWidget* vBar_ = nullptr;
};
