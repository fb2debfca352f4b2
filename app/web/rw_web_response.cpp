/*
 * Turns a reply's bytes into the data of a successful call or into an error code and text.
 * ParseResponse checks from the outside in: bytes, JSON, the "result" dictionary, its status, then
 * the data. Each way out sets the last error, and a failure leaves the result an empty variant.
 * The two helpers read the service's own number and message, whose types and lengths are checked
 * first.
 */
#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/web/rw_web.h"
#include "foundation/qv_json.h"
#include "foundation/qv_utf8.h"

namespace {

// The longest decimal text a service number may be given as ("-2147483648").
constexpr uint32_t kMaxCodeText = 11;

// The service's number in "code": an integer cut to 32 bits, or short
// decimal text; anything else 0.
int32_t ServiceNumberOf(const QvVariant& code) {
  switch (code.GetType()) {
    case kQvVariantInt8:
    case kQvVariantInt16:
    case kQvVariantInt32:
    case kQvVariantInt64:
      return static_cast<int32_t>(code.ToInt64());
    case kQvVariantUInt8:
    case kQvVariantUInt16:
    case kQvVariantUInt32:
    case kQvVariantUInt64:
      return static_cast<int32_t>(code.ToUInt64());
    case kQvVariantString: {
      const QvString text = code.GetString();
      if (text.IsEmpty() || text.GetByteLength() > kMaxCodeText) return 0;
      char* end = nullptr;
      errno = 0;
      const long long value = std::strtoll(text.CStr(), &end, 10);
      // errno was cleared above because strtoll sets it on overflow but does not reset it. The
      // text must be a number to its end: "66" gives 66, "66x" and "abc" give 0.
      if (errno != 0 || *end != 0 || end == text.CStr()) return 0;
      return static_cast<int32_t>(value);
    }
    default:
      return 0;
  }
}

// The service's message when it is a string, cut to whole characters within
// kRwWebMaxServiceText bytes.
QvString ServiceTextOf(const QvVariant& text) {
  if (text.GetType() != kQvVariantString) return QvString("");
  const QvString whole = text.GetString();
  if (whole.GetByteLength() <= kRwWebMaxServiceText) return whole;
  const char* bytes = whole.CStr();
  uint32_t kept = 0;
  for (;;) {
    const int32_t length = QvUtf8SequenceLength(bytes + kept);
    // With 511 bytes kept, a two-byte character would make 513, so the cut falls before it.
    if (length == 0 || kept + static_cast<uint32_t>(length) > kRwWebMaxServiceText) break;
    kept += static_cast<uint32_t>(length);
  }
  return QvString(std::string(bytes, kept).c_str());
}

}  // namespace

bool RwWeb::ParseResponse(const QvString& method, QvBuffer* reply, QvVariant& result) {
  result = QvVariant();
  if (reply->GetLength() == 0) {
    SetError(method, kRwWebNoData, GetErrorText(kRwWebNoData));
    return false;
  }
  QvVariant root;
  if (!QvJson::Parse(*reply, root)) {
    SetError(method, kRwWebMalformedJson, GetErrorText(kRwWebMalformedJson));
    return false;
  }
  const QvVariant& outcome = root.MemberConst("result");
  if (root.GetType() != kQvVariantDictionary || outcome.GetType() != kQvVariantDictionary) {
    SetError(method, kRwWebUnknownServerError, GetErrorText(kRwWebUnknownServerError));
    return false;
  }
  const QvVariant& status = outcome.MemberConst("status");
  if (status.GetType() == kQvVariantString && status.GetString().Equals("OK")) {
    result = outcome.MemberConst("data");
    // An "OK" without usable data is a failure to the caller, with -2006.
    if (result.IsEmpty() || (result.GetType() == kQvVariantString && result.GetString().IsEmpty())) {
      result = QvVariant();
      SetError(method, kRwWebNoData, GetErrorText(kRwWebNoData));
      return false;
    }
    SetError(method, kRwWebOk, "");
    return true;
  }
  // Number 70 lies in the run from 66, which starts at -2104, and gives -2104 - (70 - 66) = -2108.
  // A missing or unreadable number counts as 0, which is in no run, and gives -2100.
  SetError(method, MapServerError(ServiceNumberOf(outcome.MemberConst("code"))),
           ServiceTextOf(outcome.MemberConst("string")));
  return false;
}
