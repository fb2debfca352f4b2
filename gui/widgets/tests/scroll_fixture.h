// The port test for the scrolling widgets, with the scroll container
// registered: it keeps the bars' and containers' notifications.
#pragma once

#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_codes.h"
#include "gui/widgets/zq_scroll_container_widget.h"

class ScrollTest : public PortTest {
 protected:
  ScrollTest()
      : PortTest({kZqNotifyValueChangeBegin, kZqNotifyValueChangeEnd, kZqNotifyUserValueChange,
                  kZqNotifyProgramValueChange, kZqNotifyPageUp, kZqNotifyPageDown, kZqNotifyLineUp,
                  kZqNotifyLineDown, kZqNotifyBarLayoutChanged, kZqNotifyScrolled, kZqNotifyStepIndexChanged,
                  kZqNotifyPageIndexChanged}) {}
  void SetUp() override {
    PortTest::SetUp();
    ZqScrollContainerWidget::Register();
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    PortTest::TearDown();
  }
};
