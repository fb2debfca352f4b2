#include "foundation/qv_string_table.h"

#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_json.h"

eQvFileError QvStringTable::Load(const QvString& path) {
  QvFile file(path);
  QvBuffer text;
  const eQvFileError error = file.ReadAll(text);
  if (error != kQvFileSuccess) return error;
  return QvJson::Parse(text, table_) ? kQvFileSuccess : kQvFileBadFormat;
}

bool QvStringTable::SplitKey(const QvString& id, QvString& head, QvString& rest) {
  const char* text = id.CStr();
  const char* dot = std::strchr(text, '.');
  if (dot == nullptr) {
    head = id;
    rest = "";
  } else {
    const size_t length = static_cast<size_t>(dot - text);
    QvString before;
    before.AllocBuffer(static_cast<uint32_t>(length + 1));
    char* buffer = before.GetWritableBuffer();
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    before.UpdateLengths();
    rest = dot + 1;  // before head changes: id may be rest itself
    head = before;
  }
  return !head.IsEmpty();
}

QvString QvStringTable::GetString(const QvString& id, const char* defaultText) const {
  QvString result;
  QvString head;
  QvString rest;
  // The product's tables keep their dotted ids as flat members
  // ("status.msg.irnotfound"); a flat member wins over a nested path.
  const QvVariant* flat = id.IsEmpty() ? nullptr : &table_.MemberConst(id.CStr());
  if (flat != nullptr && flat->GetType() == kQvVariantString) {
    result = flat->GetString();
  } else if (SplitKey(id, head, rest)) {
    const QvVariant* node = &table_;
    for (;;) {
      node = &node->MemberConst(head.CStr());
      if (node->GetType() == kQvVariantString && rest.IsEmpty()) {
        result = node->GetString();
        break;
      }
      const QvString remaining = rest;
      if (!SplitKey(remaining, head, rest)) break;
    }
  }
  if (result.IsEmpty() && defaultText != nullptr) result = defaultText;
  if (result.IsNull()) result = "";
  return result;
}
