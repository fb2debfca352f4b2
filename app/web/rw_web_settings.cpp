/*
 * Returns the API key compiled in through the macro IW_UPDATE_API_KEY.
 */
#include "app/web/rw_web_settings.h"

const char* RwWebBuiltApiKey() {
  return IW_UPDATE_API_KEY;
}
