// The AAX GUI object's create procedure. The editor itself is not built
// yet: the procedure makes no object, and hosts show their own view of the
// effect.
#pragma once

#include "platform/aax/aax_types.h"

class K47AAXEditor {
 public:
  // -> null until the editor exists
  static AAX_IACFUnknown* Create();
};
