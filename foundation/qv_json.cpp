#include "foundation/qv_json.h"

#include <json/reader.h>
#include <json/value.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// A double as the styled layout prints reals: "%#.6g", then the zeros after
// the last non-zero fraction digit cut down to one (440 gives 440.0, 1.5
// gives 1.50); text in exponent form keeps its digits.
std::string RealText(double value) {
  // The printf forms ("nan", "inf") are not JSON, and a file holding one
  // could not be read back at all, losing every other setting in it.
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%#.6g", value);
  // Whatever the host set as its numeric locale, JSON wants a point.
  for (char* c = text; *c != 0; ++c) {
    if (*c == ',') *c = '.';
  }
  size_t length = std::strlen(text);
  if (length > 0 && text[length - 1] == '.') {
    // Six integer digits leave a bare point ("123456."), which JSON does
    // not allow; give it the one zero every other whole number gets.
    return std::string(text, length) + "0";
  }
  if (length == 0 || text[length - 1] != '0') return std::string(text, length);
  size_t lastNonZero = length - 1;
  while (lastNonZero > 0 && text[lastNonZero] == '0') --lastNonZero;
  for (size_t at = lastNonZero + 1; at-- > 0;) {
    const char c = text[at];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') return std::string(text, lastNonZero + 2);
    break;  // a sign or an exponent: leave the text whole
  }
  return std::string(text, length);
}

// Quote, backslash and control characters escaped; every other byte,
// UTF-8 included, copied as it is.
std::string QuotedText(const char* text, size_t length) {
  std::string out;
  out.reserve(length + 2);
  out += '"';
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

// The styled layout: one member or multi-line array element per line, one
// space of indentation per level, arrays of scalars on one line while they
// fit in the right margin. Indentation that ends the document in a space
// marks a value already placed after " : " or an indent.
class StyledWriter {
 public:
  std::string Write(const Json::Value& root) {
    document_.clear();
    indent_.clear();
    collecting_ = false;
    WriteValue(root);
    document_ += '\n';
    return document_;
  }

 private:
  static constexpr size_t kRightMargin = 74;
  static constexpr size_t kIndentSize = 1;

  void WriteValue(const Json::Value& value) {
    switch (value.type()) {
      case Json::nullValue: Push("null"); break;
      case Json::intValue: Push(std::to_string(value.asLargestInt())); break;
      case Json::uintValue: Push(std::to_string(value.asLargestUInt())); break;
      case Json::realValue: Push(RealText(value.asDouble())); break;
      case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        Push(value.getString(&begin, &end) ? QuotedText(begin, static_cast<size_t>(end - begin)) : "");
        break;
      }
      case Json::booleanValue: Push(value.asBool() ? "true" : "false"); break;
      case Json::arrayValue: WriteArray(value); break;
      case Json::objectValue: WriteObject(value); break;
    }
  }

  void WriteObject(const Json::Value& value) {
    const Json::Value::Members names = value.getMemberNames();  // in byte order
    if (names.empty()) {
      Push("{}");
      return;
    }
    WriteWithIndent("{");
    Indent();
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) document_ += ',';
      WriteWithIndent(QuotedText(names[i].data(), names[i].size()));
      document_ += " : ";
      WriteValue(value[names[i]]);
    }
    Unindent();
    WriteWithIndent("}");
  }

  void WriteArray(const Json::Value& value) {
    const Json::ArrayIndex size = value.size();
    if (size == 0) {
      Push("[]");
      return;
    }
    std::vector<std::string> items;
    if (FitsOnOneLine(value, items)) {
      document_ += "[ ";
      for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) document_ += ", ";
        document_ += items[i];
      }
      document_ += " ]";
      return;
    }
    WriteWithIndent("[");
    Indent();
    for (Json::ArrayIndex i = 0; i < size; ++i) {
      if (i > 0) document_ += ',';
      if (!items.empty()) {
        WriteWithIndent(items[i]);
      } else {
        WriteIndent();
        WriteValue(value[i]);
      }
    }
    Unindent();
    WriteWithIndent("]");
  }

  // True when every element is a scalar or an empty container and the line
  // "[ a, b ]" stays inside the margin. Whenever the elements are all such,
  // items receives their texts, for either layout.
  bool FitsOnOneLine(const Json::Value& value, std::vector<std::string>& items) {
    const Json::ArrayIndex size = value.size();
    if (size * 3 >= kRightMargin) return false;
    for (Json::ArrayIndex i = 0; i < size; ++i) {
      const Json::Value& item = value[i];
      if ((item.isArray() || item.isObject()) && !item.empty()) return false;
    }
    std::vector<std::string>* outer = collected_;
    const bool wasCollecting = collecting_;
    collected_ = &items;
    collecting_ = true;
    size_t lineLength = 4 + (size - 1) * 2;
    for (Json::ArrayIndex i = 0; i < size; ++i) {
      WriteValue(value[i]);
      lineLength += items.back().size();
    }
    collected_ = outer;
    collecting_ = wasCollecting;
    return lineLength < kRightMargin;
  }

  void Push(const std::string& text) {
    if (collecting_) {
      collected_->push_back(text);
    } else {
      document_ += text;
    }
  }

  void WriteIndent() {
    if (!document_.empty()) {
      const char last = document_.back();
      if (last == ' ') return;
      if (last != '\n') document_ += '\n';
    }
    document_ += indent_;
  }
  void WriteWithIndent(const std::string& text) {
    WriteIndent();
    document_ += text;
  }
  void Indent() { indent_.append(kIndentSize, ' '); }
  void Unindent() { indent_.resize(indent_.size() - kIndentSize); }

  std::string document_;
  std::string indent_;
  bool collecting_ = false;
  std::vector<std::string>* collected_ = nullptr;
};

// Out-of-range doubles narrow to an infinity, as IEEE rounding gives them,
// without a conversion the language leaves undefined.
float NarrowToFloat(double value) {
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

}  // namespace

bool QvJson::Parse(const QvBuffer& text, QvVariant& out) {
  out.MakeDictionary();
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = true;
  builder["strictRoot"] = false;
  builder["failIfExtra"] = true;
  builder["skipBom"] = true;  // files saved by Windows editors start with one
  Json::Value root;
  try {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* begin = reinterpret_cast<const char*>(text.GetBlock());
    const char* end = begin != nullptr ? begin + text.GetLength() : nullptr;
    if (begin == nullptr) begin = end = "";
    std::string errors;
    if (!reader->parse(begin, end, &root, &errors)) return false;
  } catch (const std::exception&) {
    // The reader throws for nesting beyond its stack limit, and for
    // allocation failures; text from outside must not take the caller down.
    return false;
  }
  QvVariant converted;
  ValueToVariant(root, converted);
  out.Assign(converted);
  return true;
}

bool QvJson::ValueToVariant(const Json::Value& value, QvVariant& out) {
  out = QvVariant();
  switch (value.type()) {
    case Json::nullValue:
      return true;
    case Json::intValue: {
      const Json::LargestInt number = value.asLargestInt();
      if (number >= INT32_MIN && number <= INT32_MAX) {
        out = QvVariant(static_cast<int32_t>(number));
      } else if (number >= 0 && number <= static_cast<Json::LargestInt>(UINT32_MAX)) {
        out = QvVariant(static_cast<uint32_t>(number));
      } else {
        out = QvVariant(NarrowToFloat(value.asDouble()));
      }
      break;
    }
    case Json::uintValue: {
      const Json::LargestUInt number = value.asLargestUInt();
      if (number <= static_cast<Json::LargestUInt>(INT32_MAX)) {
        out = QvVariant(static_cast<int32_t>(number));
      } else if (number <= UINT32_MAX) {
        out = QvVariant(static_cast<uint32_t>(number));
      } else {
        out = QvVariant(NarrowToFloat(value.asDouble()));
      }
      break;
    }
    case Json::realValue:
      out = QvVariant(NarrowToFloat(value.asDouble()));
      break;
    case Json::stringValue:
      out = QvVariant::FromCString(value.asCString());
      break;
    case Json::booleanValue:
      out = QvVariant(value.asBool());
      break;
    case Json::arrayValue: {
      out.MakeArray();
      QvVariantArray* items = out.GetArray();
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        if (!items->Append(QvVariant())) throw kQvExceptionNoMemory;
        const uint32_t at = items->GetCount() - 1;
        if (!ValueToVariant(value[i], (*items)[at])) items->RemoveAt(at);
      }
      break;
    }
    case Json::objectValue: {
      out.MakeDictionary();
      QvVariantDictionary* members = out.GetDictionary();
      for (auto it = value.begin(); it != value.end(); ++it) {
        const QvVariant key = QvVariant::FromCString(it.name().c_str());
        if (!ValueToVariant(*it, members->GetOrInsert(key))) members->Remove(key);
      }
      break;
    }
  }
  return !out.IsEmpty();
}

bool QvJson::VariantToValue(const QvVariant& value, Json::Value& out) {
  out = Json::Value();
  switch (value.GetType()) {
    case kQvVariantEmpty:
      return true;
    case kQvVariantInt8:
    case kQvVariantInt16:
    case kQvVariantInt32:
    case kQvVariantInt64:
      out = Json::Value(static_cast<Json::Int>(value.ToInt32()));
      return true;
    case kQvVariantUInt8:
    case kQvVariantUInt16:
    case kQvVariantUInt32:
    case kQvVariantUInt64:
      out = Json::Value(static_cast<Json::UInt>(value.ToUInt32()));
      return true;
    case kQvVariantFloat:
      out = Json::Value(static_cast<double>(value.GetFloat()));
      return true;
    case kQvVariantString:
      if (value.IsEmpty()) return true;  // no text at all reads as null
      out = Json::Value(value.GetString().CStr());
      return true;
    case kQvVariantBool:
      out = Json::Value(value.ToBool());
      return true;
    case kQvVariantArray: {
      out = Json::Value(Json::arrayValue);
      const QvVariantArray* items = value.GetArray();
      for (uint32_t i = 0; i < items->GetCount(); ++i) {
        Json::Value item;
        if (VariantToValue((*items)[i], item)) out.append(std::move(item));
      }
      return true;
    }
    case kQvVariantDictionary: {
      out = Json::Value(Json::objectValue);
      const QvVariantDictionary* members = value.GetDictionary();
      for (auto* node = members->First(); node != nullptr; node = members->Next(node)) {
        Json::Value member;
        if (!VariantToValue(node->value, member)) continue;
        // A key that is not a String gets the empty name; of several keys
        // that share a name, the last in key order stays.
        out[node->key.GetString().CStr()] = std::move(member);
      }
      return true;
    }
    case kQvVariantBuffer:
      return false;
  }
  return false;
}

bool QvJson::WriteStyled(const QvVariant& value, QvBuffer& text) {
  if (!text.IsLocked()) text.Reset();
  Json::Value root;
  if (!VariantToValue(value, root)) return false;
  StyledWriter writer;
  const std::string document = writer.Write(root);
  if (text.IsLocked()) return true;
  if (!text.Append(document.data(), document.size())) throw kQvExceptionNoMemory;
  return true;
}
