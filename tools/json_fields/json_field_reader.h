// The checks the build tools' description readers share: each failure names
// the file, the key and the reason, and the first one is kept.
#pragma once

#include <json/json.h>

#include <cstdint>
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
};

}  // namespace iw::json
