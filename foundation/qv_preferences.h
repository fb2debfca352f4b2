// QvPreferences: the user's settings as one JSON object in a ".prefs" file,
// <application data>/<company>/<product>/<name>.prefs (name defaults to the
// product). In memory the settings are a Dictionary variant.
//
// Several objects, plug-in instances and processes may share one file. A
// save therefore takes the file as it is on disk at that moment and writes
// into it only what this object set since it last loaded or saved, so that
// nobody's newer values are reverted; everything else on disk stays. The
// file is replaced in one step, and saves of one folder are serialised
// between processes.
//
// With key paths on, a dotted key addresses nested objects (a.b.c is member
// c of object b of top-level object a); off, every key is one top-level
// member, dots and all.
#pragma once

#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

class QvPreferences {
 public:
  // Constructor flags.
  static constexpr int32_t kQvPreferencesUserScope = 1;  // folder scope 2 instead of 0 (both: the user's)
  static constexpr int32_t kQvPreferencesKeyPaths = 2;

  // Fixes the path and creates the folder; the settings stay empty until
  // Load. When the application-data folder cannot be found the path stays
  // empty, and every load and save fails.
  QvPreferences(const QvString& company, const QvString& product, const QvString& name, int32_t flags);
  QvPreferences(const QvPreferences&) = delete;
  QvPreferences& operator=(const QvPreferences&) = delete;
  virtual ~QvPreferences() = default;  // saves nothing

  // Replaces the settings with the file's object. False, with the settings
  // as they were, when the file cannot be read or holds no JSON object.
  bool Load();
  // Merges into the file (see above); a missing file is created. When the
  // file cannot be read as a JSON object, it is replaced by every setting.
  bool Save();

  // A copy of the stored value (of whatever type), or of defaultValue when
  // there is none; a stored null gives Empty. Reading changes nothing.
  QvVariant GetValue(const QvString& key, const QvVariant& defaultValue) const;
  // The same, into out, in the form the application's callers use.
  void GetValue(QvVariant& out, const QvString& key, const QvVariant& defaultValue) const {
    out.Assign(GetValue(key, defaultValue));
  }
  // Stores a copy. With key paths, missing objects on the way are created
  // and a member on the way that is not an object is replaced by one.
  void SetValue(const QvString& key, const QvVariant& value);
  // True when the stored value is neither Empty nor a String without text.
  bool HasValue(const QvString& key) const;
  void EnableKeyPaths() { keyPaths = true; }

  // a.b.c gives [a, b, c], abc gives [abc], a trailing dot adds nothing;
  // false, with parts empty, for an empty part before a dot or an empty key.
  static bool SplitKeyPath(const QvString& key, QvArray<QvString>& parts);

  const QvString& GetPath() const { return path_; }
  const QvVariant& GetRoot() const { return root_; }

  bool keyPaths = false;  // callers may also set it directly

 private:
  // The key's parts under the current key-path setting.
  void KeyParts(const QvString& key, QvArray<QvString>& parts) const;
  void MarkSet(const QvArray<QvString>& parts);

  QvString path_;
  QvVariant root_;
  // Each key set since the last load or save, as an Array of its parts, in
  // the order of their latest set.
  QvVariant setKeys_;
};
