/*
 * Lays out the update notice as constant tables and lists it with two frame templates for a module
 * record.
 */
#include "ui/views/update/k47_update_template.h"

#include "app/dialogs/dialog_styles.h"
#include "app/framework/qv_dialog_frames.h"

namespace {

constexpr uint32_t kChild = kQvWsChild | kQvWsVisible;

// Ids 1 and 2 belong to the buttons; the message's "Static" is only a placeholder that
// OnInitDialog replaces, as it does the caption "Dialog". The etched line has -1 because nothing
// looks it up.
const QvDlgItemTemplate kUpdateItems[] = {
    {"Button", 1, kChild | kQvWsTabStop | kQvBsDefPushButton, "OK", 210, 66, 50, 14},
    {"Button", kK47UpdateRemindLaterId, kChild | kQvWsTabStop | kQvBsPushButton, "Remind Me Later", 126, 66,
     68, 14},
    {"Static", kK47UpdateIconId, kChild | kQvSsIcon, "", 12, 12, 20, 20},
    {"Static", kK47UpdateMessageId, kChild | kQvSsLeft, "Static", 42, 12, 216, 42},
    {"Static", -1, kChild | kQvSsEtchedHorz, "", 12, 60, 245, 1},
};

}  // namespace

const QvDlgTemplate kK47UpdateAvailableTemplate = {
    kK47UpdateAvailableTemplateId,
    kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame | kQvDsSetFont,
    "Dialog",
    "MS Shell Dlg",
    8,
    267,
    87,
    kUpdateItems,
    sizeof(kUpdateItems) / sizeof(kUpdateItems[0])};

// Readers find the end by the null, so it must stay last.
const QvDlgTemplate* const kK47ProductDialogTemplates[] = {&kQvSkinnedDialogFrame, &kQvBorderedDialogFrame,
                                                           &kK47UpdateAvailableTemplate, nullptr};
