// The port test for the button families: it keeps the clicks, repeats and
// value notifications their widgets send.
#pragma once

#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_button_codes.h"

class ButtonTest : public PortTest {
 protected:
  ButtonTest()
      : PortTest({kZqNotifyButtonPressed, kZqNotifyButtonRepeated, kZqNotifyValueChangeBegin,
                  kZqNotifyValueChangeEnd, kZqNotifyUserValueChange, kZqNotifyProgramValueChange}) {}
};
