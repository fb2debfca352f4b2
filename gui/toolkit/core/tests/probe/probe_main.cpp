// zqcore_probe: lets checks in python read what the widget core computes and
// draws.
#include <cstdio>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "tools/probe/probe_main.h"

namespace {

// One row of the codes listing; the name points at a string literal, so nothing has to free it.
struct NamedCode {
  const char* name;
  uint32_t value;
};

// The printed name is made from the identifier itself, so name and value cannot drift apart. The
// explicit cast keeps the braces from rejecting a constant of a signed type as a narrowing
// conversion.
#define IW_CODE(name) {#name, static_cast<uint32_t>(name)}

// The rows are printed in this order. A constant reaches the listing only through a row here, so a
// new one has to be added by hand.
const NamedCode kCodes[] = {
    IW_CODE(kZqTypeRoot),
    IW_CODE(kZqTypeUILayerRoot),
    IW_CODE(kZqTypePanel),
    IW_CODE(kZqTypeScrollablePanel),
    IW_CODE(kZqTypeScrollContainer),
    IW_CODE(kZqTypeScrollBar),
    IW_CODE(kZqTypeScrollButton),
    IW_CODE(kZqTypeImage),
    IW_CODE(kZqTypeImageMenu),
    IW_CODE(kZqTypeKnob),
    IW_CODE(kZqTypeSlider),
    IW_CODE(kZqTypeXY),
    IW_CODE(kZqTypePushButton),
    IW_CODE(kZqTypeToggle),
    IW_CODE(kZqTypeRadioButton),
    IW_CODE(kZqTypeRadio),
    IW_CODE(kZqTypeUpDown),
    IW_CODE(kZqTypeStatusBar),
    IW_CODE(kZqTypeText),
    IW_CODE(kZqTypeTextEdit),
    IW_CODE(kZqTypeNumberTextEdit),
    IW_CODE(kZqTypeTextMenu),
    IW_CODE(kZqTypePopupMenu),
    IW_CODE(kZqTypeListBox),
    IW_CODE(kZqTypeTree),
    IW_CODE(kZqTypeTable),
    IW_CODE(kZqTypeGrid),
    IW_CODE(kZqIdScrollContainer),
    IW_CODE(kZqIdHScrollBar),
    IW_CODE(kZqIdChevron),
    IW_CODE(kZqIdUILayer),
    IW_CODE(kZqNotifyTimer),
    IW_CODE(kZqNotifyUserValueChange),
    IW_CODE(kZqNotifyProgramValueChange),
    IW_CODE(kZqNotifyLinkedValueChange),
    IW_CODE(kZqNotifyRootWidgetDetached),
    IW_CODE(kZqNotifyWindowClosed),
    IW_CODE(kZqNotifyLayerEnded),
    IW_CODE(kZqNotifyAnimationStart),
    IW_CODE(kZqNotifyAnimationEnd),
    IW_CODE(kZqNotifyDoubleClick),
    IW_CODE(kZqNotifyLeftPress),
    IW_CODE(kZqNotifyLeftRelease),
    IW_CODE(kZqNotifyRightPress),
    IW_CODE(kZqNotifyRightRelease),
    IW_CODE(kZqNotifyFocusChanged),
    IW_CODE(kZqNotifyMouseEnter),
    IW_CODE(kZqNotifyMouseLeave),
    IW_CODE(kZqNotifyKeyDown),
    IW_CODE(kZqNotifyKeyUp),
    IW_CODE(kZqNotifyKeyRepeat),
    IW_CODE(kZqNotifyRootResized),
    IW_CODE(kZqNotifyResizeStart),
    IW_CODE(kZqNotifyResizeEnd),
    IW_CODE(kZqNotifyLayerRemoved),
    IW_CODE(kZqDragTypeFiles),
};

// Takes no arguments and needs no graphics runtime. Values are padded to eight hex digits, so
// leading zeros stay visible and every line has the same form.
int probe_codes(int, char**) {
  for (const NamedCode& code : kCodes) std::printf("%s 0x%08X\n", code.name, code.value);
  return 0;
}

// Each row holds the word that selects the subcommand, its help text and its handler. Handlers
// with an OUT_DIR expect argc to be 2 and the directory in argv[1]; they return 2 for a wrong
// count and 1 when the work fails. The help texts repeat the file names and output formats of the
// handlers, so a change to either belongs in both.
const IwProbeCommand kCommands[] = {
    {"codes", "codes: every four-character constant of the widget core as 'NAME 0xVALUE' lines", probe_codes},
    {"composite", "composite OUT_DIR: root.png, overlay.png and composite.png; prints 'opacity N'", probe_composite},
    {"easing", "easing: every easing curve at 101 points as 'CURVE X VALUE' lines", probe_easing},
    {"offset", "offset OUT_DIR: source.png and shifted.png (presented at +0.5, 0); prints 'position X Y' and "
               "'presented L T R B'",
     probe_offset},
    {"root", "root OUT_DIR: a 300 x 200 root repainted through its window port as root.png (see probe_root.cpp)",
     probe_root},
    {"tree", "tree OUT_DIR: widget trees drawn as fitted.png, border.png, gradient0.png, gradient135.png and "
             "siblings.png (see probe_tree.cpp)",
     probe_tree},
    {"values", "values < CASES: the value arithmetic on each case line (see probe_values.cpp)", probe_values},
};

}  // namespace

// The exit status is whatever iw_probeMain returns.
int main(int argc, char** argv) { return iw_probeMain("zqcore_probe", kCommands, argc, argv); }
