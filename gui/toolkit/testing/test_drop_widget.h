// A drop-flagged widget that writes every drag call it gets as one line
// into a log ("over enter 10,20 m0 a2", "drop 10,20 e2", "file /a/b.wav",
// "end here e2"), for the window ports' drag and drop tests and probes. It
// takes files, answering each move with the effect and cursor it is set
// to; as a drag's source it logs the feedback and the end.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/core/zq_widget.h"

class ZqTestDropWidget : public ZqWidget {
 public:
  typedef std::vector<std::string> Log;

  ZqTestDropWidget(int32_t id, const ZqRect& rect, Log* log);

  bool CanAcceptDrag(ZqWidget* source, ZqDragData* payload) override;
  void OnDragOver(ZqWidget* source, bool entered, ZqPoint point, uint8_t modifiers, ZqDragData* payload,
                  uint8_t allowedEffects, ZqDropRecord* record) override;
  void OnDragLeave(ZqWidget* source, ZqDragData* payload) override;
  bool OnDrop(ZqWidget* source, ZqPoint point, ZqDragDataItem* item, ZqDropRecord* record) override;
  void OnDragFeedback(bool internal, ZqDropRecord* record) override;
  void OnDragEnd(bool droppedHere, ZqDropRecord* record) override;

  bool accepts = true;
  uint8_t effect = kZqDropCopy;
  uint8_t cursor = 0;

 private:
  void Write(std::string line, ZqWidget* source);
  Log* log_;
};
