// ZqWidgetData: everything a widget stores apart from its appearance, in a
// block of its own that the widget owns. The block owns the children array,
// the property map and the backing layer; the parent, the value link, the
// callbacks and the listener are not owned.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_map.h"
#include "gui/toolkit/core/zq_variant.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_rect.h"

// The layout values relative to the parent; -1 (any negative value) means
// unset.
struct ZqLayout {
  enum Index : int32_t {
    kTopMargin = 0,
    kRightMargin = 1,
    kBottomMargin = 2,
    kLeftMargin = 3,
    kXPercent = 4,
    kYPercent = 5,
    kWidthPercent = 6,
    kHeightPercent = 7,
    kXAnchor = 8,  // 0 start, 1 centre, 2 end
    kYAnchor = 9,
    kCount = 10,
  };
  int32_t values[kCount] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 1};
};

// An int value to and from a float in low..high.
struct ZqValueMapping {
  ZqValueMapper mapper = nullptr;
  void* userData = nullptr;
  float low = 0.0f;
  float high = 1.0f;
};

typedef ZqArray<ZqWidget*> ZqWidgetArray;
typedef ZqMap<uint64_t, ZqVariant> ZqPropertyMap;

struct ZqWidgetData {
  ZqWidgetData();
  // Deletes the backing layer, the children array and the properties, in
  // this order; the children themselves are gone by then.
  ~ZqWidgetData();
  ZqWidgetData(const ZqWidgetData&) = delete;
  ZqWidgetData& operator=(const ZqWidgetData&) = delete;

  // Every plain field of other; the parent, children, properties, backing
  // layer and scroll container stay this block's own.
  void CopyValuesFrom(const ZqWidgetData& other);

  int32_t id = 0;
  ZqRect bounds{0, 0, 1, 1};  // in the parent's coordinates, normalised
  ZqWidget* parent = nullptr;
  ZqWidgetArray* children = nullptr;  // in drawing order: the last is drawn last and hit first
  int32_t value = 0;
  int32_t minimum = 0;
  int32_t maximum = 0x7FFF;
  ZqValueMapping positionMapping;
  ZqValueMapping displayMapping;
  ZqValueFormatter formatter = nullptr;
  void* formatterUserData = nullptr;
  ZqWidget* valueLink = nullptr;
  uint8_t valueDirty = 1;  // the next SetValue notifies even when the value stays
  uint8_t enabled = 1;
  uint8_t visible = 1;
  uint32_t flags = 0;  // ZqWidgetFlags
  ZqNotifyCallback notifyCallback = nullptr;
  void* notifyUserData = nullptr;
  ZqWidget::INotifyReceiver* listener = nullptr;
  void* listenerContext = nullptr;
  ZqPropertyMap* properties = nullptr;
  uint8_t animating = 0;
  ZqLayout layout;
  ZqRect viewport;  // empty: the whole widget is visible
  ZqBackingLayer* backingLayer = nullptr;
  ZqWidget* scrollContainer = nullptr;  // the container wrapping the widget
};
