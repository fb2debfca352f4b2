/*
 * Holds the constant templates of two empty dialog frames and the list that offers both to a
 * module.
 */
#include "app/framework/qv_dialog_frames.h"

#include "app/dialogs/dialog_styles.h"

const QvDlgTemplate kQvSkinnedDialogFrame = {
    kQvSkinnedDialogFrameId,
    kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame | kQvDsSetFont,
    "",
    "MS Shell Dlg",
    8,
    309,
    177,
    nullptr,
    0};

// Has a border but neither caption nor system menu, unlike the frame above.
const QvDlgTemplate kQvBorderedDialogFrame = {kQvBorderedDialogFrameId,
                                              kQvWsPopup | kQvWsBorder | kQvDsSetFont,
                                              "",
                                              "MS Shell Dlg",
                                              8,
                                              312,
                                              178,
                                              nullptr,
                                              0};

// The null entry marks the end, so a further frame must be placed before it.
const QvDlgTemplate* const kQvDialogFrames[] = {&kQvSkinnedDialogFrame, &kQvBorderedDialogFrame, nullptr};
