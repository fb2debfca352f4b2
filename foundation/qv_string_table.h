// QvStringTable: the user-visible texts of one JSON string table, looked up
// by dotted ids ("menu.open" is the member "menu.open" of the top-level
// object, else the string member open of the top-level object menu), with
// the caller's default for every id the table lacks.
#pragma once

#include "foundation/qv_file_error.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

class QvStringTable {
 public:
  QvStringTable() = default;
  QvStringTable(const QvStringTable&) = delete;
  QvStringTable& operator=(const QvStringTable&) = delete;
  virtual ~QvStringTable() = default;

  // Replaces the texts with the file's. A file that cannot be read leaves
  // the table as it was and gives its error; text that is not JSON leaves
  // an empty table and gives kQvFileBadFormat.
  eQvFileError Load(const QvString& path);
  // The string at id, or a copy of defaultText (the empty string for null)
  // when a part of id is empty, names nothing, or the last part holds no
  // string or an empty one. Lookups change nothing, so a loaded table may
  // be read from several threads.
  QvString GetString(const QvString& id, const char* defaultText) const;
  void GetString(QvString& out, const QvString& id, const char* defaultText) const {
    out = GetString(id, defaultText);
  }
  void Clear() { table_ = QvVariant(); }

  // head is the text before the first '.', rest the text after it (empty
  // without a dot). -> head is not empty
  static bool SplitKey(const QvString& id, QvString& head, QvString& rest);

 private:
  QvVariant table_;
};
