// The adapter a control of a native dialog gets: the application's factory
// (RwDialog::Startup) is asked first, then the kind and style decide.
#pragma once

#include "app/dialogs/qv_dialog.h"

class QvDlgImplZq;

// Null when the control's kind has no adapter. map and owner may be null
// (RwDialog::CreateControlAdapter).
IQvDlgCtrl* QvCreateControlAdapter(QvDlgControl* control, QvDlgMap* map, QvDlgImplZq* owner);
