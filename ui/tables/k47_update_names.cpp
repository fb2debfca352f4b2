/*
 * Fills the names by position: their order must match the header's, since nothing else ties a name
 * to its index.
 */
#include "ui/tables/k47_update_names.h"

const QvString kK47UpdateNames[kK47UpdateNameCount] = {
    "UM_ComponentSync_Started",
    "UM_ComponentSync_Completed",
    "UM_ComponentUpdate_Started",
    "UM_ComponentUpdate_Completed",
    "UM_ComponentUpdate_PrepareStateChange",
    "UM_Download_Started",
    "UM_Download_Completed",
    "UM_Download_PrepareStateChange",
};
