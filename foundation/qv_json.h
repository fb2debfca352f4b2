// QvJson: the bridge between JSON text and QvVariant trees. Reading goes
// through jsoncpp with comments allowed; writing produces the styled layout
// that preferences and string tables have always had (one-space indents,
// " : " between name and value, short scalar arrays on one line, reals with
// six significant digits), by its own small writer.
#pragma once

#include "foundation/qv_buffer.h"
#include "foundation/qv_variant.h"

namespace Json {
class Value;
}

class QvJson {
 public:
  // The whole buffer (its length, not up to a NUL) as one JSON document.
  // out is an empty Dictionary first and stays one when the text is not
  // JSON, nests too deeply or has anything but comments after the value;
  // nothing is thrown and no message is kept.
  static bool Parse(const QvBuffer& text, QvVariant& out);
  // Resets an unlocked buffer and writes value as styled JSON with a final
  // newline. False only for a Buffer at the top; a locked buffer takes
  // nothing and the call still succeeds.
  static bool WriteStyled(const QvVariant& value, QvBuffer& text);

  // null to Empty; integers to Int32 or UInt32 when they fit, every other
  // number to Float; strings, booleans, arrays and objects to their kinds.
  static bool ValueToVariant(const Json::Value& value, QvVariant& out);
  // The reverse; integers go through their 32-bit views, Buffers are left
  // out of their array or object. False when value is (or is only) a Buffer.
  static bool VariantToValue(const QvVariant& value, Json::Value& out);
};
