/*
 * Finds child elements through the XML engine and converts their text or attributes for the skin
 * records. The typed getters all go through Read, which fetches a bounded text with Text or
 * Attribute and hands it to a parser. A reader with a null node answers false everywhere, so
 * element.Child("x").Int(v) needs no check when the child is missing.
 */
#include "gui/toolkit/skin/zq_skin_reader.h"

#include <cstring>

#include "gui/toolkit/skin/zq_skin_values.h"

ZqS_XMLNode* ZqS_FindChild(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name) {
  if (!engine || !node || !name) return nullptr;
  const int32_t count = engine->GetChildCount(node);
  for (int32_t i = 0; i < count; ++i) {
    ZqS_XMLNode* child = engine->GetChild(node, i);
    if (child && std::strcmp(engine->GetNodeName(child), name) == 0) return child;
  }
  return nullptr;
}

void ZqS_CollectChildren(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name,
                         std::vector<ZqS_XMLNode*>& out) {
  if (!engine || !node || !name) return;
  const int32_t count = engine->GetChildCount(node);
  for (int32_t i = 0; i < count; ++i) {
    ZqS_XMLNode* child = engine->GetChild(node, i);
    if (child && std::strcmp(engine->GetNodeName(child), name) == 0) out.push_back(child);
  }
}

bool ZqSkinReader::Text(char* buffer, size_t size) const {
  if (!buffer || size == 0) return false;
  // Cleared before the node is tested, so a reader of nothing still leaves an empty string behind.
  buffer[0] = 0;
  if (!node_) return false;
  engine_->GetNodeText(node_, buffer, size);
  // Ends the text whatever the engine wrote. ZqS_CutToCharacter needs that, since it measures with
  // strlen and cuts only when the text fills all size - 1 bytes.
  buffer[size - 1] = 0;
  ZqS_CutToCharacter(buffer, size);
  return buffer[0] != 0;
}

bool ZqSkinReader::Attribute(const char* name, char* buffer, size_t size) const {
  if (!buffer || size == 0) return false;
  buffer[0] = 0;
  if (!node_) return false;
  engine_->GetAttribute(node_, name, buffer, size);
  buffer[size - 1] = 0;
  ZqS_CutToCharacter(buffer, size);
  return buffer[0] != 0;
}

namespace {

// A value-sized text of the element or of an attribute (null name),
// converted into out when it is not empty.
template <class T, class Convert>
void Read(const ZqSkinReader& reader, const char* attribute, T& out, Convert convert) {
  char text[kZqSkinValueSize];
  const bool found =
      attribute ? reader.Attribute(attribute, text, sizeof text) : reader.Text(text, sizeof text);
  // Only missing or empty text keeps the old value. Text that is there but does not parse
  // overwrites it: "abc" read by Int stores 0, not the record's default.
  if (found) out = static_cast<T>(convert(text));
}

}  // namespace

void ZqSkinReader::Int(int32_t& out) const {
  Read(*this, nullptr, out, ZqS_ParseInt);
}
void ZqSkinReader::UInt(uint32_t& out) const {
  Read(*this, nullptr, out, ZqS_ParseUInt);
}
void ZqSkinReader::Color(uint32_t& out) const {
  Read(*this, nullptr, out, ZqS_ParseHex);
}
// Text other than the accepted spellings of yes sets false, even where the default is true.
void ZqSkinReader::Bool(bool& out) const {
  Read(*this, nullptr, out, ZqS_ParseBool);
}
void ZqSkinReader::Keyword(KeywordSet set, int32_t& out) const {
  Read(*this, nullptr, out, set);
}

void ZqSkinReader::Int(const char* name, int32_t& out) const {
  Read(*this, name, out, ZqS_ParseInt);
}
void ZqSkinReader::UInt(const char* name, uint32_t& out) const {
  Read(*this, name, out, ZqS_ParseUInt);
}
void ZqSkinReader::Float(const char* name, float& out) const {
  Read(*this, name, out, ZqS_ParseFloat);
}
void ZqSkinReader::Bool(const char* name, bool& out) const {
  Read(*this, name, out, ZqS_ParseBool);
}
void ZqSkinReader::Keyword(const char* name, KeywordSet set, int32_t& out) const {
  Read(*this, name, out, set);
}
