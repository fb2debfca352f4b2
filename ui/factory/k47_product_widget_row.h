// Which product widget an element of the skin becomes: one table of (kind,
// id or run of ids, required parent id) rows and a pure look-up over it.
// Elements no row matches get the skin engine's standard widget.
#pragma once

#include <cstdint>

#include "ui/factory/k47_element_kind.h"

enum class K47ProductWidget : int32_t {
  kNone = 0,
  kRenderDisableView,
  kPopupPanel,
  kStatusBar,
  kCabinet,
  kTunerNeedle,
  kTunerNote,
  kTunerStrobe,
  kDelayNoteTooltip,
  kInputMeter,
  kOutputMeter,
  kThreeWayToggle,
  kAnimation,
  kMidiLearnSlot,
  kMidiLearnToggle,
  kCyclePushButton,
  kTapTempoButton,
  kPageRadioButton,
  kViewSelector,
  kFillSliderFromZero,
  kFillSliderFromMinimum,
  kTree,
  kNoteDeviationFlat,
  kNoteDeviationSharp,
  kNeedleMiddle,
};

struct K47ProductWidgetRow {
  K47ElementKind kind;
  // The ids first..last inclusive, in FourCC order.
  uint32_t first;
  uint32_t last;
  // 0: any parent, else the id of the element it must be nested in.
  uint32_t parent;
  K47ProductWidget widget;
};

// The table, in the order it is searched; *count gets its length.
const K47ProductWidgetRow* K47ProductWidgetRows(int32_t* count);

// The first matching row's widget, or kNone.
K47ProductWidget K47SelectProductWidget(K47ElementKind kind, uint32_t id, uint32_t parentId);
