/*
 * Turns a folder's catalog file into positions looked up by entry name. Load keeps the parsed
 * object in document_; GetPosition finds a member there and PositionOf converts it at each lookup,
 * so a bad value costs only its own entry the position.
 */
#include "plugin/core/librarian/librarian_catalog.h"

#include "foundation/qv_buffer.h"
#include "foundation/qv_decimal.h"
#include "foundation/qv_file.h"
#include "foundation/qv_json.h"
#include "foundation/qv_path.h"

namespace {

uint32_t FromSigned(int64_t value) {
  // Out of range gives 0 instead of wrapping: a bare cast would turn 4294967297 into position 1.
  return value < 0 || value > static_cast<int64_t>(UINT32_MAX) ? 0 : static_cast<uint32_t>(value);
}

uint32_t FromUnsigned(uint64_t value) {
  return value > UINT32_MAX ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

void QvLibrarianCatalog::Load(const QvString& folder) {
  // Cleared first, so that an early return below leaves no positions from a folder loaded before.
  document_ = QvVariant();
  QvFile file(QvPath::Combine(folder, QvString(kQvLibrarianCatalogName)));
  QvBuffer text;
  if (file.ReadAll(text) != kQvFileSuccess) return;
  QvVariant parsed;
  if (!QvJson::Parse(text, parsed) || parsed.GetType() != kQvVariantDictionary) return;
  document_ = parsed;
}

uint32_t QvLibrarianCatalog::GetPosition(const QvString& name) const {
  if (document_.GetType() != kQvVariantDictionary) return 0;
  return PositionOf(document_.MemberConst(name.CStr()));
}

uint32_t QvLibrarianCatalog::PositionOf(const QvVariant& value) {
  switch (value.GetType()) {
    case kQvVariantInt8:
    case kQvVariantInt16:
    case kQvVariantInt32:
    case kQvVariantInt64:
      return FromSigned(value.ToInt64());
    case kQvVariantUInt8:
    case kQvVariantUInt16:
    case kQvVariantUInt32:
    case kQvVariantUInt64:
      return FromUnsigned(value.ToUInt64());
    case kQvVariantString:
      // Text that is no decimal number reads as 0, and so does a negative one.
      return FromSigned(QvStringToInt64(value.GetString().CStr()));
    case kQvVariantBool:
      return value.ToBool() ? 1 : 0;
    default:
      return 0;
  }
}
