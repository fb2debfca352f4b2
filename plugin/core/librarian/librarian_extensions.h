// QvLibrarianExtensions: the file-name endings each kind of library lists.
// The preset endings are the variant's and are handed in; the
// impulse-response endings are the same in every variant.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/qv_array.h"
#include "foundation/qv_string.h"

// The kinds of scanned library.
constexpr int32_t kQvLibraryPresets = 1;
constexpr int32_t kQvLibraryImpulseResponses = 2;

class QvLibrarianExtensions {
 public:
  // presetEndings: each with its dot, e.g. ".vorn" and ".iwv" in Vorn.
  explicit QvLibrarianExtensions(std::initializer_list<const char*> presetEndings);
  explicit QvLibrarianExtensions(const QvArray<QvString>& presetEndings);

  // True when the text from name's last '.' to its end equals, byte for
  // byte, one of the endings of kind. A name without a '.' has none.
  bool Accepts(int32_t kind, const QvString& name) const;

  const QvArray<QvString>& GetPresetEndings() const { return presets_; }
  const QvArray<QvString>& GetImpulseResponseEndings() const { return impulseResponses_; }

 private:
  void AddImpulseResponseEndings();

  QvArray<QvString> presets_;
  QvArray<QvString> impulseResponses_;
};
