// What the widget base needs of the scroll container that wraps a widget,
// and the creator through which MakeScrollable builds one. The container
// class registers its creator when the toolkit starts; until then nothing
// can be wrapped.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_widget.h"

class ZqScrollContainerBase : public ZqWidget {
 public:
  using ZqWidget::ZqWidget;

  // The line steps used when a line step is 0.
  virtual int32_t GetDefaultHLineStep() const = 0;
  virtual int32_t GetDefaultVLineStep() const = 0;
  // Puts the content back in the container's entry of the parent, with the
  // container's bounds and layout values, and takes it out of the container.
  virtual void RemoveScrollContainer() = 0;
  // Takes source's border, the looks of its bars and its scroll settings
  // (steps, page sizes, snapping, bar modes), for the container of a copied
  // widget.
  virtual void CopyScrollSettings(const ZqScrollContainerBase& source) = 0;

  // The duration of animated scrolls, written and read by the content's
  // SetScrollAnimationTime and GetScrollAnimationTime.
  int32_t scrollAnimationTime = 0;
};

// Builds a container around content: it takes content's entry, bounds and
// layout values in content's parent, content's own layout values are
// cleared, and content becomes its child. Null when it cannot.
typedef ZqScrollContainerBase* (*ZqScrollContainerCreator)(ZqWidget* content, ZqPoint contentSize, uint32_t flags);

// Null unregisters.
void ZqSetScrollContainerCreator(ZqScrollContainerCreator creator);
ZqScrollContainerCreator ZqGetScrollContainerCreator();
