// The product's dialog templates as the dialog manager's code tables: the
// update notice (104) beside the frames of the skinned dialogs, listed for
// a module record.
#pragma once

#include <cstdint>

#include "app/dialogs/dialog_template.h"

constexpr uint32_t kK47UpdateAvailableTemplateId = 104;
// The notice's controls.
constexpr int32_t kK47UpdateMessageId = 102;
constexpr int32_t kK47UpdateIconId = 103;
constexpr int32_t kK47UpdateRemindLaterId = 2;

extern const QvDlgTemplate kK47UpdateAvailableTemplate;
// Frames 102 and 103 and template 104, null-terminated.
extern const QvDlgTemplate* const kK47ProductDialogTemplates[];
