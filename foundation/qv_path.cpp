/*
 * Joins, splits and adjusts path strings purely as text, without looking at the file system. The
 * root is tested for before a trailing separator is dropped, because stripping it would leave an
 * empty path. Splitting removes one trailing separator first, so a folder path yields the folder's
 * own name. Separators are found by byte, while extensions and suffixes are measured in
 * characters.
 */
#include "foundation/qv_path.h"

#include <cstring>

#include "foundation/qv_utf8.h"

namespace {

// length bytes of text as a string of its own.
QvString Bytes(const char* text, size_t length) {
  QvString result;
  result.AllocBuffer(static_cast<uint32_t>(length + 1));
  std::memcpy(result.GetWritableBuffer(), text, length);
  result.UpdateLengths();
  return result;
}

bool EndsWithSeparator(const QvString& path) {
  const uint32_t length = path.GetByteLength();
  return length > 0 && path.CStr()[length - 1] == kQvPathSeparator;
}

void RemoveLastByte(QvString& path) {
  char* text = path.GetWritableBuffer();
  // The path must not be empty, or the index wraps; callers check EndsWithSeparator first.
  text[path.GetByteLength() - 1] = 0;
  path.UpdateLengths();
}

// The path without one trailing separator, unless it is the root.
QvString WithoutTrailingSeparator(const QvString& path) {
  if (QvPath::IsDriveRoot(path) || !EndsWithSeparator(path)) return path;
  return Bytes(path.CStr(), path.GetByteLength() - 1);
}

}  // namespace

bool QvPath::IsDriveRoot(const QvString& path) {
  return path.GetByteLength() == 1 && path.CStr()[0] == kQvPathSeparator;
}

QvString QvPath::Combine(const QvString& folder, const QvString& name) {
  QvString result(folder);
  // An empty folder gets no separator, so the name stays relative instead of landing under the
  // root. "/a/" with "/b/" gives "/a/b", and "/a" with an empty name gives "/a".
  if (!result.IsEmpty() && !IsDriveRoot(result) && !EndsWithSeparator(result)) result.AppendPathSeparator();
  const char* tail = name.CStr();
  if (*tail == kQvPathSeparator) ++tail;
  result.Append(tail);
  if (!IsDriveRoot(result) && EndsWithSeparator(result)) RemoveLastByte(result);
  return result;
}

void QvPath::Combine(QvString& out, const QvString& folder, const QvString& name) {
  // The result is complete before out is assigned, so out may be folder or name itself.
  out.AssignString(Combine(folder, name));
}

bool QvPath::IsSafeName(const QvString& name) {
  const char* text = name.CStr();
  if (text[0] == 0 || std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) return false;
  return std::strchr(text, '/') == nullptr && std::strchr(text, '\\') == nullptr;
}

bool QvPath::CombineChecked(const QvString& folder, const QvString& name, QvString& out) {
  // Only name is checked; folder is used as given.
  if (!IsSafeName(name)) return false;
  out.AssignString(Combine(folder, name));
  return true;
}

QvString QvPath::CombineFileName(const QvString& path, const QvString& folder) {
  // When path is empty or the root there is no file name, and the result is the folder.
  return Combine(folder, GetFileName(path));
}

QvString QvPath::GetFileName(const QvString& path) {
  if (path.IsEmpty() || IsDriveRoot(path)) return QvString("");
  const QvString trimmed = WithoutTrailingSeparator(path);
  const char* last = std::strrchr(trimmed.CStr(), kQvPathSeparator);
  if (last == nullptr) return trimmed;
  return QvString(last + 1);
}

QvString QvPath::GetDirectory(const QvString& path) {
  if (path.IsEmpty() || IsDriveRoot(path)) return path;
  const QvString trimmed = WithoutTrailingSeparator(path);
  const char* text = trimmed.CStr();
  const char* last = std::strrchr(text, kQvPathSeparator);
  if (last == nullptr) return QvString("");
  // The extra byte keeps the separator: "/a/b/" gives "/a/", and "/b" gives "/".
  return Bytes(text, static_cast<size_t>(last - text) + 1);
}

void QvPath::SplitExtension(const QvString& path, QvString& base, QvString& extension,
                            uint32_t maxExtension) {
  // The name first: base or extension may be path itself.
  const QvString name = GetFileName(path);
  base.Assign("");
  extension.Assign("");
  const int32_t dot = name.ReverseFindChar('.');
  const uint32_t count = name.GetCharCount();
  // For "/x/tune.wav" the dot is at 4 of 8 characters, so the extension has 3. With maxExtension 3
  // or more this gives "tune" and "wav", with 2 it gives "tune.wav" and an empty extension. A
  // final dot also leaves the name whole.
  if (dot < 0 || static_cast<uint32_t>(dot) + 1 == count ||
      count - static_cast<uint32_t>(dot) - 1 > maxExtension) {
    base.AssignString(name);
    return;
  }
  base.AssignString(name.Left(static_cast<uint32_t>(dot)));
  extension.Assign(QvUtf8CharAt(name.CStr(), static_cast<uint32_t>(dot) + 1));
}

void QvPath::EnsureSuffix(QvString& text, const QvString& suffix) {
  const uint32_t count = text.GetCharCount();
  const uint32_t suffixCount = suffix.GetCharCount();
  // Keeps the subtraction from wrapping; a suffix longer than the text is simply appended.
  // "Take.WAV" with ".wav" compares the last 4 characters and stays unchanged.
  if (suffixCount <= count) {
    const QvString tail(QvUtf8CharAt(text.CStr(), count - suffixCount));
    if (tail.Compare(suffix, true) == 0) return;
  }
  text.AppendString(suffix);
}

void QvPath::SetTrailingSeparator(QvString& path, bool present) {
  if (IsDriveRoot(path)) return;
  if (present) {
    if (!EndsWithSeparator(path)) path.AppendPathSeparator();
  } else if (EndsWithSeparator(path)) {
    RemoveLastByte(path);
  }
}

QvString QvPath::FromStored(const QvString& stored) {
  QvString result(stored);
  if (std::strchr(result.CStr(), '\\') == nullptr) return result;
  char* text = result.GetWritableBuffer();
  // Replacing single bytes cannot damage UTF-8 text, since no multi-byte character contains a
  // backslash byte. Parts such as ".." pass through unchanged.
  for (char* p = text; *p != 0; ++p) {
    if (*p == '\\') *p = kQvPathSeparator;
  }
  result.UpdateLengths();
  return result;
}
