// The checks the build tools' description readers share: each failure names
// the file, the key and the reason, and the first one is kept.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace iw::json {

struct FieldReader {
  std::string file;
  std::string error;

  bool fail(const std::string& key, const std::string& why) {
    if (error.empty()) error = file + ": " + key + ": " + why;
    return false;
  }

  bool keys(const Json::Value& v, const std::string& at, std::initializer_list<const char*> allowed) {
    if (!v.isObject()) return fail(at, "must be an object");
    for (const std::string& name : v.getMemberNames()) {
      bool known = false;
      for (const char* k : allowed) known = known || name == k;
      if (!known) return fail(at.empty() ? name : at + "." + name, "unknown key");
    }
    return true;
  }

  bool string(const Json::Value& v, const std::string& at, std::string& out, bool required) {
    if (v.isNull()) return !required || fail(at, "is required");
    if (!v.isString()) return fail(at, "must be a string");
    out = v.asString();
    return true;
  }

  bool integer(const Json::Value& v, const std::string& at, int32_t& out, bool required) {
    if (v.isNull()) return !required || fail(at, "is required");
    if (!v.isInt()) return fail(at, "must be a 32-bit integer");
    out = v.asInt();
    return true;
  }

  bool boolean(const Json::Value& v, const std::string& at, bool& out) {
    if (v.isNull()) return true;
    if (!v.isBool()) return fail(at, "must be true or false");
    out = v.asBool();
    return true;
  }

  // An id as an integer or a hexadecimal text such as "0x2105"; `why` is the
  // failure's reason, naming the kind of id the reader wants.
  bool hexId(const Json::Value& v, const std::string& at, uint32_t& out, const char* why) {
    if (v.isUInt()) {
      out = v.asUInt();
      return true;
    }
    if (v.isString()) {
      const std::string s = v.asString();
      if (s.size() > 2 && s.size() <= 10 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        char* end = nullptr;
        const unsigned long x = std::strtoul(s.c_str() + 2, &end, 16);
        if (end != nullptr && *end == '\0') {
          out = static_cast<uint32_t>(x);
          return true;
        }
      }
    }
    return fail(at, why);
  }
};

}  // namespace iw::json
