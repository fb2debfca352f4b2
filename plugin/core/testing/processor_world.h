// The user's side of the processor tests' world: temporary folders standing
// in for the user's configuration (XDG_CONFIG_HOME, where the preferences
// live) and documents (XDG_DOCUMENTS_DIR, where the impulse responses live
// by default). The install root and the engine are the adapter world's.
#pragma once

#include <string>

namespace processorworld {

std::string ConfigFolder();
std::string DocumentsFolder();
// The preferences file: <config>/Vantrel/Ironwake/Ironwake.prefs.
std::string PreferencesPath();
// Writes (or, with an empty text, removes) the preferences file.
void WritePreferences(const std::string& json);

}  // namespace processorworld
