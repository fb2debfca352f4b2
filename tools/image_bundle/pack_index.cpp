/*
 * Parses the index with JsonCpp and converts each element to a PackEntry, stopping at the first
 * one that does not fit. Only JSON types and 32-bit ranges are checked here; duplicate ids, copies
 * and grids are left to writeBundle. After a failure out may hold the entries read before it.
 */
#include "tools/image_bundle/pack_index.h"

#include <json/json.h>

#include <fstream>

namespace iw::image_bundle {

namespace {

// A missing field reads as null through the const lookup, so it fails the type test just as text
// or a negative number does.
bool readWord(const Json::Value& v, const char* field, uint32_t& out) {
  const Json::Value& f = v[field];
  if (!f.isUInt64() || f.asUInt64() > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(f.asUInt64());
  return true;
}

}  // namespace

bool readPackIndex(const std::string& path, std::vector<PackEntry>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  Json::Value doc;
  Json::CharReaderBuilder builder;
  std::string parseError;
  if (!in || !Json::parseFromStream(builder, in, &doc, &parseError)) {
    error = path + ": cannot be read as JSON" + (parseError.empty() ? "" : ": " + parseError);
    return false;
  }
  // isObject must be tested first, because JsonCpp treats a lookup by name in an array or a number
  // as an error.
  if (!doc.isObject() || !doc["entries"].isArray()) {
    error = path + ": no \"entries\" list";
    return false;
  }
  out.clear();
  for (Json::ArrayIndex i = 0; i < doc["entries"].size(); ++i) {
    const Json::Value& v = doc["entries"][i];
    const std::string where = path + ": entry " + std::to_string(i);
    if (!v.isObject()) {
      error = where + ": not an object";
      return false;
    }
    PackEntry e;
    if (!v["name"].isString() || !v["file"].isString()) {
      error = where + ": \"name\" and \"file\" must be strings";
      return false;
    }
    e.name = v["name"].asString();
    e.file = v["file"].asString();
    // Until the name is known to be a string, messages can give only the entry's position; from
    // here on they quote the name.
    const std::string named = path + ": entry \"" + e.name + "\"";
    if (!readWord(v, "id", e.id)) {
      error = named + ": field \"id\" is not a 32-bit number";
      return false;
    }
    if (!readWord(v, "rows", e.rows) || !readWord(v, "columns", e.columns)) {
      error = named + ": fields \"rows\" and \"columns\" must be 32-bit numbers";
      return false;
    }
    // Absence leaves hiresOf unset, which differs from a value of 0: that would declare a copy of
    // id 0.
    if (v.isMember("hires_of")) {
      uint32_t of = 0;
      if (!readWord(v, "hires_of", of)) {
        error = named + ": field \"hires_of\" is not a 32-bit number";
        return false;
      }
      e.hiresOf = of;
    }
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace iw::image_bundle
