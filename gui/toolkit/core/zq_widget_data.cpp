/*
 * Creates and frees the storage block behind a widget, and copies its plain values into another
 * block.
 */
#include "gui/toolkit/core/zq_widget_data.h"

#include "gui/toolkit/core/zq_backing_layer.h"

ZqWidgetData::ZqWidgetData() : children(new ZqWidgetArray()), properties(new ZqPropertyMap()) {}

ZqWidgetData::~ZqWidgetData() {
  delete backingLayer;
  delete children;
  delete properties;
}

// Pointers such as the value link, listener and user data are copied as they are, so both blocks
// then refer to the same objects. Nothing is notified or redrawn, and the dirty mark comes along
// too.
void ZqWidgetData::CopyValuesFrom(const ZqWidgetData& other) {
  id = other.id;
  bounds = other.bounds;
  value = other.value;
  minimum = other.minimum;
  maximum = other.maximum;
  positionMapping = other.positionMapping;
  displayMapping = other.displayMapping;
  formatter = other.formatter;
  formatterUserData = other.formatterUserData;
  valueLink = other.valueLink;
  valueDirty = other.valueDirty;
  enabled = other.enabled;
  visible = other.visible;
  flags = other.flags;
  notifyCallback = other.notifyCallback;
  notifyUserData = other.notifyUserData;
  listener = other.listener;
  listenerContext = other.listenerContext;
  animating = other.animating;
  layout = other.layout;
  viewport = other.viewport;
}
