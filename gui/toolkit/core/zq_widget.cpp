// Construction, destruction and copying of widgets.
#include "gui/toolkit/core/zq_widget.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_scroll_container_base.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_image.h"

ZqWidget::ZqWidget(int32_t id, const ZqRect& rect, ZqColor fillColor, ZqImage* image)
    : fill_(fillColor), data_(new ZqWidgetData()) {
  data_->id = id;
  data_->bounds.Set(rect.left, rect.top, rect.right, rect.bottom);
  if (image) {
    image->AddRef();
    image_ = image;
  }
}

ZqWidget::ZqWidget(ZqPoint point, ZqImage* image) : ZqWidget(kZqIdChevron, ZqRect(), ZqColor(), image) {
  int32_t width = 1;
  int32_t height = 1;
  if (image) {
    const ZqPoint size = image->Size();  // half the pixels of a double-resolution image
    width = size.x;
    height = size.y;
    const int32_t rows = static_cast<int32_t>(image->Rows());
    const int32_t columns = static_cast<int32_t>(image->Columns());
    if (rows != 0 && columns != 0) {
      width /= columns;
      height /= rows;
    }
  }
  data_->bounds.Set(point.x, point.y, point.x + width, point.y + height);
}

ZqWidget::~ZqWidget() {
  // The root is looked up while the widget still hangs in the tree.
  ZqRootWidget* root = GetRoot();
  if (ZqWidget* parent = data_->parent) {
    const int32_t index = parent->IndexOfDirectChild(this);
    if (index >= 0) {
      if (root) root->ForgetWidget(this);
      parent->data_->children->RemoveAt(index);
      data_->parent = nullptr;
    }
  }
  // A partner pointing back would be left holding a dead widget. Copies
  // may point at a partner that does not point back; nobody points at them.
  if (ZqWidget* partner = data_->valueLink; partner && partner->data_->valueLink == this) {
    partner->data_->valueLink = nullptr;
  }
  if (root) {
    root->RegisterTimerReceiver(this, false);
    if (data_->backingLayer) root->RebuildLayers();
  }
  if (image_) {
    image_->Release();
    image_ = nullptr;
  }
  DeleteChildren();
  // The backing layer, the children array and the properties go with the
  // data block; the fill releases its image as a member.
  delete data_;
  data_ = nullptr;
}

void ZqWidget::DeleteChildren() {
  ZqWidgetArray& children = *data_->children;
  while (children.Count() > 0) {
    ZqWidget* child = children[0];
    if (child && child->data_->parent == this) {
      delete child;  // its destructor takes its entry out
    } else {
      // An empty entry, or one the child would not find: take it out here,
      // so that the loop always moves on.
      children.RemoveAt(0);
      delete child;
    }
  }
}

void ZqWidget::OnTimer(uint32_t milliseconds) {
  int32_t elapsed = static_cast<int32_t>(milliseconds);
  SendNotification(kZqNotifyTimer, &elapsed);
}

ZqWidget* ZqWidget::Clone(bool) const { return nullptr; }

void ZqWidget::CopyFrom(const ZqWidget* source, bool deep) {
  // Copying the widget itself or one of its descendants would delete the
  // source on the way.
  if (!source || source->IsSelfOrAbove(this)) return;

  DeleteChildren();
  data_->properties->Clear();
  delete data_->backingLayer;
  data_->backingLayer = nullptr;
  if (data_->scrollContainer) MakeUnscrollable();

  data_->CopyValuesFrom(*source->data_);
  for (const auto& entry : *source->data_->properties) data_->properties->Insert(entry.key, entry.value);

  if (source->image_) source->image_->AddRef();
  if (image_) image_->Release();
  image_ = source->image_;
  imageFrame_ = source->imageFrame_;
  imageScaleMode_ = source->imageScaleMode_;
  fill_ = source->fill_;
  foregroundColor_ = source->foregroundColor_;
  borderColor_ = source->borderColor_;
  borderWidth_ = source->borderWidth_;
  cornerRadius_ = source->cornerRadius_;
  cornerMask_ = source->cornerMask_;

  // A copy of a scrollable widget scrolls the same way; without a
  // registered creator it stays plain, as MakeScrollable would leave it.
  if (const auto* sourceContainer = dynamic_cast<const ZqScrollContainerBase*>(source->data_->scrollContainer)) {
    if (ZqScrollContainerCreator create = ZqGetScrollContainerCreator()) {
      if (ZqScrollContainerBase* container = create(this, data_->bounds.Size(), 0)) {
        data_->scrollContainer = container;
        container->CopyScrollSettings(*sourceContainer);
      }
    }
  }

  if (!deep) return;
  const int32_t count = source->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    ZqWidget* child = source->GetChild(i);
    if (!child) continue;
    ZqWidget* copy = child->Clone(true);
    if (copy && !AddChild(copy, false)) delete copy;
  }
}

ZqWidgetType ZqWidget::GetType() const { return 0; }

void ZqWidget::SetScrollContainer(ZqWidget* container) { data_->scrollContainer = container; }

ZqWidget* ZqWidget::GetScrollContainer() const { return data_->scrollContainer; }

ZqWidget* ZqWidget::LookThrough(ZqWidget* entry) {
  // A leaf holds no content: no need to ask for its type.
  if (!entry || entry->data_->children->IsEmpty() || entry->GetType() != kZqTypeScrollContainer) return entry;
  const ZqWidgetArray& children = *entry->data_->children;
  for (ZqWidget* child : children) {
    if (child && child->data_->scrollContainer == entry) return child;
  }
  return entry;  // a container without content yet
}
