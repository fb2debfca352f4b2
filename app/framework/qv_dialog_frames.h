// The empty frames skinned dialogs open in, as code tables a module record
// lists: 102 the frame of every skinned dialog (caption, system menu,
// modal frame), 103 a borderless frame kept for modules that name it.
#pragma once

#include <cstdint>

#include "app/dialogs/dialog_template.h"

constexpr uint32_t kQvSkinnedDialogFrameId = 102;
constexpr uint32_t kQvBorderedDialogFrameId = 103;

extern const QvDlgTemplate kQvSkinnedDialogFrame;
extern const QvDlgTemplate kQvBorderedDialogFrame;
// Both frames, null-terminated: the template list of a module that has no
// dialogs of its own.
extern const QvDlgTemplate* const kQvDialogFrames[];
