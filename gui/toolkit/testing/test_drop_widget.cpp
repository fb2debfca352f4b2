/*
 * Turns drag calls into log lines, and answers them from the public fields accepts, effect and
 * cursor, which a test may change between calls. Each handler builds its line and passes it to
 * Write, which adds the source mark and copes with a missing log.
 */
#include "gui/toolkit/testing/test_drop_widget.h"

#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

std::string Where(ZqPoint p) {
  std::string out = std::to_string(p.x);
  out.append(",");
  out.append(std::to_string(p.y));
  return out;
}

std::string Number(const char* prefix, int value) {
  std::string out = prefix;
  out.append(std::to_string(value));
  return out;
}

}  // namespace

ZqTestDropWidget::ZqTestDropWidget(int32_t id, const ZqRect& rect, Log* log)
    : ZqWidget(id, rect, ZqColor(60, 40, 40, 255), nullptr), log_(log) {
  SetFlags(kZqFlagDropTarget, true, false);
}

void ZqTestDropWidget::Write(std::string line, ZqWidget* source) {
  // The mark tells a drag that has a source widget from one that has none; the widget itself is
  // not named.
  if (source) line.append(" src");
  if (log_) log_->push_back(line);
}

bool ZqTestDropWidget::CanAcceptDrag(ZqWidget*, ZqDragData*) { return accepts; }

void ZqTestDropWidget::OnDragOver(ZqWidget* source, bool entered, ZqPoint point, uint8_t modifiers, ZqDragData*,
                                  uint8_t allowedEffects, ZqDropRecord* record) {
  std::string line = entered ? "over enter " : "over ";
  line.append(Where(point));
  line.append(Number(" m", modifiers));
  line.append(Number(" a", allowedEffects));
  Write(line, source);
  // The answer goes back through the record, which must not be null here.
  record->effect = effect;
  record->cursor = cursor;
  record->wantedType = kZqDragTypeFiles;
}

void ZqTestDropWidget::OnDragLeave(ZqWidget* source, ZqDragData*) { Write("leave", source); }

bool ZqTestDropWidget::OnDrop(ZqWidget* source, ZqPoint point, ZqDragDataItem* item, ZqDropRecord* record) {
  std::string line = "drop ";
  line.append(Where(point));
  line.append(Number(" e", record->effect));
  Write(line, source);
  // One line per item of the linked list, after the drop line; a null list logs the drop alone. An
  // item of size 9 holding "/a/b.wav" and its NUL gives the 8 characters without the NUL.
  for (; item; item = item->next) {
    // Items of the file type end in their NUL.
    const size_t length = item->data && item->size > 0 ? item->size - 1 : 0;
    std::string file = "file ";
    file.append(static_cast<const char*>(item->data ? item->data : ""), length);
    Write(file, nullptr);
  }
  // Judged by the effect in the record passed in, not by this widget's own effect field, so the
  // caller's record decides the result.
  return record->effect != kZqDropNone;
}

void ZqTestDropWidget::OnDragFeedback(bool internal, ZqDropRecord* record) {
  std::string line = internal ? "feedback internal" : "feedback";
  line.append(Number(" e", record->effect));
  Write(line, nullptr);
}

void ZqTestDropWidget::OnDragEnd(bool droppedHere, ZqDropRecord* record) {
  std::string line = droppedHere ? "end here" : "end away";
  line.append(Number(" e", record->effect));
  Write(line, nullptr);
}
