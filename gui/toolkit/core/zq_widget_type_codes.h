// What ZqWidget::GetType answers for each widget class, and the ids the
// toolkit gives the internal children it creates. A class that does not
// answer GetType itself reports its base class's code; the base widget
// reports 0, as do objects that derive from ZqWidget only to receive ticks.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"

constexpr ZqWidgetType kZqTypeRoot = ZqFourCC("root");               // ZqRootWidget
constexpr ZqWidgetType kZqTypeUILayerRoot = ZqFourCC("uilr");        // ZqUILayerRootWidget
constexpr ZqWidgetType kZqTypePanel = ZqFourCC("panl");              // ZqPanelWidget, ZqTableContentWidget
constexpr ZqWidgetType kZqTypeScrollablePanel = ZqFourCC("scpn");    // ZqScrollablePanelWidget
constexpr ZqWidgetType kZqTypeScrollContainer = ZqFourCC("scrc");    // ZqScrollContainerWidget
constexpr ZqWidgetType kZqTypeScrollBar = ZqFourCC("scrl");          // ZqScrollWidget
constexpr ZqWidgetType kZqTypeScrollButton = ZqFourCC("sbtn");       // ZqScrollButton
constexpr ZqWidgetType kZqTypeImage = ZqFourCC("imag");              // ZqImageWidget
constexpr ZqWidgetType kZqTypeImageMenu = ZqFourCC("imnu");          // ZqImageMenuWidget
constexpr ZqWidgetType kZqTypeKnob = ZqFourCC("knob");               // ZqKnobWidget
constexpr ZqWidgetType kZqTypeSlider = ZqFourCC("sldr");             // ZqSliderWidget
constexpr ZqWidgetType kZqTypeXY = ZqFourCC("xy__");                 // ZqXYWidget
constexpr ZqWidgetType kZqTypePushButton = ZqFourCC("pbtn");         // ZqPushButtonWidget
constexpr ZqWidgetType kZqTypeToggle = ZqFourCC("togl");             // ZqToggleWidget
constexpr ZqWidgetType kZqTypeRadioButton = ZqFourCC("rdbt");        // ZqRadioButtonWidget, column headers
constexpr ZqWidgetType kZqTypeRadio = ZqFourCC("rdio");              // ZqRadioWidget, ZqTableHeaderWidget
constexpr ZqWidgetType kZqTypeUpDown = ZqFourCC("updn");             // ZqUpDownWidget
constexpr ZqWidgetType kZqTypeStatusBar = ZqFourCC("stat");          // ZqStatusBarWidget
constexpr ZqWidgetType kZqTypeText = ZqFourCC("text");               // ZqTextWidget
constexpr ZqWidgetType kZqTypeTextEdit = ZqFourCC("tedt");           // ZqTextEditWidget
constexpr ZqWidgetType kZqTypeNumberTextEdit = ZqFourCC("nted");     // ZqNumberTextEditWidget
constexpr ZqWidgetType kZqTypeTextMenu = ZqFourCC("tmnu");           // ZqTextMenuWidget
constexpr ZqWidgetType kZqTypePopupMenu = ZqFourCC("menu");          // ZqPopupMenuWidget
constexpr ZqWidgetType kZqTypeListBox = ZqFourCC("list");            // ZqListBoxWidget
constexpr ZqWidgetType kZqTypeTree = ZqFourCC("tree");               // ZqTreeWidget
constexpr ZqWidgetType kZqTypeTable = ZqFourCC("tabl");              // ZqTableWidget
constexpr ZqWidgetType kZqTypeGrid = ZqFourCC("grid");               // ZqGridWidget

// Ids of internal children.
constexpr int32_t kZqIdScrollContainer = static_cast<int32_t>(ZqFourCC("!scc"));
constexpr int32_t kZqIdHScrollBar = static_cast<int32_t>(ZqFourCC("!hsb"));
constexpr int32_t kZqIdChevron = static_cast<int32_t>(ZqFourCC("!chv"));  // the table header's sort chevron
constexpr int32_t kZqIdUILayer = static_cast<int32_t>(ZqFourCC("!mdl"));  // every UI layer

// The id of every root widget.
constexpr int32_t kZqIdRoot = -1;
