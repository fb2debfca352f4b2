// The widget's value: range, setting with notification and redraw, value
// links, mapping to positions and display numbers, formatting.
#include <cstdio>

#include "gui/toolkit/core/zq_int32_clamp.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"

namespace {

float Fraction(int32_t value, int32_t minimum, int32_t maximum) {
  // An empty range would divide by zero, so it counts as fraction 0.
  if (maximum == minimum) return 0.0f;
  // Computed in double, because the span of a wide int32 range does not fit in int32. For 25 in
  // 0..100 this gives 0.25; 150 gives 1.5, held to 1.
  const double fraction =
      (static_cast<double>(value) - static_cast<double>(minimum)) / (static_cast<double>(maximum) - minimum);
  return static_cast<float>(fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction));
}

}  // namespace

// Limits the value to the range, then notifies and redraws only if it changed or was marked dirty.
// With the range 0..10 and the value at 10, setting 15 becomes 10 and sends nothing. Code 0 sets
// silently: there is no notification, and the linked widget is not told.
void ZqWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (value < data_->minimum) value = data_->minimum;
  if (value > data_->maximum) value = data_->maximum;
  if (value != data_->value || data_->valueDirty) {
    const int32_t old = data_->value;
    // Stored and marked clean before the notification, so a handler that reads the value gets the
    // new one, and one that sets the same value again causes no second notification.
    data_->value = value;
    data_->valueDirty = 0;
    if (code != 0) {
      // A value that came through a link is the program's change here.
      SendNotification(code == kZqNotifyLinkedValueChange ? kZqNotifyProgramValueChange : code, nullptr);
    }
    if (redraw) {
      if (ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
        Invalidate();
      } else {
        const ZqRect changed = GetValueRect(old, value);
        InvalidateRect(&changed);
      }
    }
  }
  // The partner follows even when this value stayed, and never passes the
  // value back: it is called with '!bvc'.
  if (data_->valueLink && code != 0 && code != kZqNotifyLinkedValueChange) {
    // The partner limits the value to its own range: 80 sent to a partner with 0..50 becomes 50
    // there, and the two then differ. The partner redraws whatever redraw says here.
    data_->valueLink->SetValue(data_->value, kZqNotifyLinkedValueChange, true);
  }
}

void ZqWidget::ChangeValue(int32_t value, bool redraw, bool byUser) {
  SetValue(value, byUser ? kZqNotifyUserValueChange : kZqNotifyProgramValueChange, redraw);
}

void ZqWidget::SetRange(int32_t minimum, int32_t maximum, bool redraw) {
  data_->minimum = minimum;
  data_->maximum = maximum;
  // Setting the current value again brings it inside the new range: 80 becomes 50 when the maximum
  // drops to 50, and a program change is sent. The partner's range stays as it is.
  SetValue(data_->value, kZqNotifyProgramValueChange, redraw);
}

int32_t ZqWidget::GetValue() const { return data_->value; }

int32_t ZqWidget::GetMinimum() const { return data_->minimum; }

int32_t ZqWidget::GetMaximum() const { return data_->maximum; }

// Makes the next SetValue notify and redraw even when the value stays the same.
void ZqWidget::InvalidateValue() { data_->valueDirty = 1; }

bool ZqWidget::IsValueDirty() const { return data_->valueDirty != 0; }

float ZqWidget::GetValueFraction() const { return Fraction(data_->value, data_->minimum, data_->maximum); }

float ZqWidget::ValueToFraction(int32_t value) const { return Fraction(value, data_->minimum, data_->maximum); }

void ZqWidget::SetNormalizedMapper(ZqValueMapper mapper, float low, float high) {
  data_->positionMapping = ZqValueMapping{mapper, nullptr, low, high};
}

float ZqWidget::ValueToNormalized(int32_t value) {
  const ZqValueMapping& m = data_->positionMapping;
  // Without a mapper the value itself is the position, not a fraction of the range. A float holds
  // whole numbers exactly only up to 16777216, so 16777217 comes back as 16777216.
  if (!m.mapper) return static_cast<float>(value);
  float result = 0.0f;
  // The mapper serves both directions: true turns the value into the float, false turns the float
  // into the value. The output starts at 0, which is what remains if the mapper writes nothing.
  m.mapper(true, &value, &result, m.low, m.high, data_->minimum, data_->maximum, this, m.userData);
  return result;
}

float ZqWidget::GetNormalizedValue() { return ValueToNormalized(data_->value); }

int32_t ZqWidget::NormalizedToValue(float normalized) {
  const ZqValueMapping& m = data_->positionMapping;
  // Only kept within int32 here, not within the widget's range; SetValueFromNormalized leaves that
  // to SetValue.
  if (!m.mapper) return ZqClampToInt32(static_cast<double>(normalized));
  int32_t value = 0;
  m.mapper(false, &value, &normalized, m.low, m.high, data_->minimum, data_->maximum, this, m.userData);
  return value;
}

void ZqWidget::SetValueFromNormalized(float normalized, bool redraw, bool byUser) {
  SetValue(NormalizedToValue(normalized), byUser ? kZqNotifyUserValueChange : kZqNotifyProgramValueChange, redraw);
}

// Independent of the position mapping: this one shapes the number FormatValue shows. A null mapper
// shows the plain value.
void ZqWidget::SetDisplayMapper(ZqValueMapper mapper, float low, float high) {
  data_->displayMapping = ZqValueMapping{mapper, nullptr, low, high};
}

float ZqWidget::ValueToDisplay(int32_t value) {
  const ZqValueMapping& m = data_->displayMapping;
  if (!m.mapper) return static_cast<float>(value);
  float result = 0.0f;
  m.mapper(true, &value, &result, m.low, m.high, data_->minimum, data_->maximum, this, m.userData);
  return result;
}

float ZqWidget::GetDisplayValue() { return ValueToDisplay(data_->value); }

int32_t ZqWidget::DisplayToValue(float display) {
  const ZqValueMapping& m = data_->displayMapping;
  if (!m.mapper) return ZqClampToInt32(static_cast<double>(display));
  int32_t value = 0;
  m.mapper(false, &value, &display, m.low, m.high, data_->minimum, data_->maximum, this, m.userData);
  return value;
}

void ZqWidget::SetValueFormatter(ZqValueFormatter formatter) {
  data_->formatter = formatter;
  data_->formatterUserData = nullptr;
}

// text must have room for kZqValueTextSize characters. A formatter is not told that size and has
// to keep to it by itself; flag matters only to the formatter. The default writes six decimals, so
// 0.5 gives "0.500000" and returns 8.
int32_t ZqWidget::FormatValue(char* text, bool flag) {
  if (!text) return 0;
  const float display = GetDisplayValue();
  if (data_->formatter) return data_->formatter(display, flag, text, this, data_->formatterUserData);
  // snprintf keeps to the buffer; a huge value is cut, never overrun.
  const int written = std::snprintf(text, kZqValueTextSize, "%f", static_cast<double>(display));
  if (written < 0) {
    text[0] = '\0';
    return 0;
  }
  // snprintf returns the length the whole text would have had. When the text was cut, the buffer
  // holds one character less than its size, before the closing zero.
  return written < kZqValueTextSize ? written : kZqValueTextSize - 1;
}

void ZqWidget::SetValueLink(ZqWidget* other) {
  if (data_->valueLink == other) return;
  // Both widgets leave their partners, and each partner its own in turn,
  // so that no half link remains.
  for (ZqWidget* w : {static_cast<ZqWidget*>(this), other}) {
    while (w) {
      // The partner is read before the link is cleared. With A linked to B, the walk clears A,
      // then B, comes back to A, finds no link and stops.
      ZqWidget* next = w->data_->valueLink;
      w->data_->valueLink = nullptr;
      w = next;
    }
  }
  // A null partner only undoes the existing link. Linking does not copy a value: the two first
  // meet at the next SetValue with a code.
  if (!other) return;
  data_->valueLink = other;
  other->data_->valueLink = this;
}

ZqWidget* ZqWidget::GetValueLink() const { return data_->valueLink; }
