// Reading one skin element through the XML engine: its first child of a
// name, the children of a repeated name, and its text or an attribute
// converted by the value syntaxes. Every read leaves its target alone when
// the text is absent or empty, so that records keep their defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/toolkit/skin/zq_skin_engine.h"

// The first child element named name exactly, or null (also for a null
// node).
ZqS_XMLNode* ZqS_FindChild(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name);
// Every child element named name, in document order, appended to out.
void ZqS_CollectChildren(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name,
                         std::vector<ZqS_XMLNode*>& out);

class ZqSkinReader {
 public:
  typedef int32_t (*KeywordSet)(const char* text);

  ZqSkinReader(IZqS_XMLEngine* engine, ZqS_XMLNode* node) : engine_(engine), node_(node) {}

  IZqS_XMLEngine* Engine() const { return engine_; }
  ZqS_XMLNode* Node() const { return node_; }
  bool Exists() const { return node_ != nullptr; }
  // The first child of that name; a reader of nothing when there is none.
  ZqSkinReader Child(const char* name) const { return {engine_, ZqS_FindChild(engine_, node_, name)}; }

  // The element's own text, cut to size - 1 bytes on a character edge;
  // false (buffer "") when empty.
  bool Text(char* buffer, size_t size) const;
  // The same for an attribute.
  bool Attribute(const char* name, char* buffer, size_t size) const;

  // Converted element text.
  void Int(int32_t& out) const;
  void UInt(uint32_t& out) const;
  void Color(uint32_t& out) const;
  void Bool(bool& out) const;
  void Keyword(KeywordSet set, int32_t& out) const;

  // Converted attributes.
  void Int(const char* name, int32_t& out) const;
  void UInt(const char* name, uint32_t& out) const;
  void Float(const char* name, float& out) const;
  void Bool(const char* name, bool& out) const;
  void Keyword(const char* name, KeywordSet set, int32_t& out) const;

 private:
  IZqS_XMLEngine* engine_;
  ZqS_XMLNode* node_;
};
