/*
 * Decides by its ending whether a library lists a file name. Both constructors take the preset
 * endings from the caller and add the fixed impulse-response ones; Accepts picks the list by kind
 * and searches it.
 */
#include "plugin/core/librarian/librarian_extensions.h"

#include <cstring>

namespace {

// WAV and AIFF files, the asset-container form under both of its names.
const char* const kImpulseResponseEndings[] = {".wav", ".yqir", ".yir", ".aif", ".aiff"};

bool Contains(const QvArray<QvString>& endings, const char* ending) {
  for (uint32_t i = 0; i < endings.GetCount(); ++i) {
    if (std::strcmp(endings[i].CStr(), ending) == 0) return true;
  }
  return false;
}

}  // namespace

QvLibrarianExtensions::QvLibrarianExtensions(std::initializer_list<const char*> presetEndings) {
  for (const char* ending : presetEndings) presets_.Append(QvString(ending));
  AddImpulseResponseEndings();
}

QvLibrarianExtensions::QvLibrarianExtensions(const QvArray<QvString>& presetEndings)
    : presets_(presetEndings) {
  AddImpulseResponseEndings();
}

void QvLibrarianExtensions::AddImpulseResponseEndings() {
  for (const char* ending : kImpulseResponseEndings) impulseResponses_.Append(QvString(ending));
}

bool QvLibrarianExtensions::Accepts(int32_t kind, const QvString& name) const {
  // The dot stays in the compared text: "a.b.wav" is looked up as ".wav". Case counts, so "a.WAV"
  // is no impulse response.
  const char* dot = std::strrchr(name.CStr(), '.');
  if (dot == nullptr) return false;
  if (kind == kQvLibraryPresets) return Contains(presets_, dot);
  if (kind == kQvLibraryImpulseResponses) return Contains(impulseResponses_, dot);
  // An unknown kind accepts nothing.
  return false;
}
