// Path strings. On this platform '/' is the only separator and "/" the one
// root; a path kept in stored data in the backslash form is converted with
// QvPath::FromStored when it is read.
//
// Names that come from stored data (presets, state chunks, catalogs,
// preferences, sessions) or from users (typed preset names, chosen impulse
// responses) must be joined with QvPath::CombineChecked, which refuses "..",
// "." and names with a separator, so that no such name reaches outside its
// folder. QvPath::Combine is for parts the program itself made.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

constexpr char kQvPathSeparator = '/';

class QvPath {
 public:
  // True for exactly the root "/". (The name is the one the callers know.)
  static bool IsDriveRoot(const QvString& path);
  // folder and name joined by exactly one separator; a leading separator of
  // name is left out and one final separator of the result removed.
  static QvString Combine(const QvString& folder, const QvString& name);
  static void Combine(QvString& out, const QvString& folder, const QvString& name);
  // Combine for a single file or folder name from outside; false, with out
  // left alone, for a name that is empty, "." or "..", or holds '/' or '\'.
  static bool CombineChecked(const QvString& folder, const QvString& name, QvString& out);
  static bool IsSafeName(const QvString& name);
  // The same file name in another folder.
  static QvString CombineFileName(const QvString& path, const QvString& folder);
  static QvString GetFileName(const QvString& path);
  // The folder part with its final separator; "" without a separator; an
  // empty path or the root comes back unchanged.
  static QvString GetDirectory(const QvString& path);
  static void SplitExtension(const QvString& path, QvString& base, QvString& extension,
                             uint32_t maxExtension);
  // Appends suffix unless text already ends with it, ignoring case.
  static void EnsureSuffix(QvString& text, const QvString& suffix);
  static void SetTrailingSeparator(QvString& path, bool present);
  // A stored path with every '\' turned into '/'.
  static QvString FromStored(const QvString& stored);
};
