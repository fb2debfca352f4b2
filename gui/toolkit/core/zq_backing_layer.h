// A widget's off-screen store of its pixels, owned by the widget's data
// block. The widget base deletes layers through this class and asks them to
// follow their widget's visibility.
#pragma once

class ZqBackingLayer {
 public:
  virtual ~ZqBackingLayer() = default;
  virtual void SyncVisibility() {}
};
