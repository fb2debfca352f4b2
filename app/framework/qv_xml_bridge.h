// QvXmlBridge: the skin engine's XML interface over the foundation's XML
// node tree. Handles are QvXmlNode*; a null handle is answered with an
// empty result everywhere. Texts and attribute values are copied into the
// caller's buffer cut to size - 1 bytes and a terminator.
#pragma once

#include "foundation/qv_xml_node.h"
#include "gui/toolkit/skin/zq_skin_engine.h"

class QvXmlBridge : public IZqS_XMLEngine {
 public:
  enum Result : int32_t {
    kUnreadable = -100,  // the file cannot be read, or opened for writing
    kUnparsable = -101,  // the text does not parse or holds no element
    kUnwritable = -102,  // the tree cannot be serialised or written whole
  };

  static QvXmlNode* ToNode(ZqS_XMLNode* handle) { return reinterpret_cast<QvXmlNode*>(handle); }
  static ZqS_XMLNode* ToHandle(QvXmlNode* node) { return reinterpret_cast<ZqS_XMLNode*>(node); }

  // The parser's global state is never cleaned up: it is the host's too.
  int32_t LoadFile(const char* path, ZqS_XMLNode** root) override;
  int32_t SaveFile(const char* path, ZqS_XMLNode* root) override;
  ZqS_XMLNode* CreateNode(const char* name) override;
  ZqS_XMLNode* AddChild(ZqS_XMLNode* parent, const char* name, const char* text) override;
  void DeleteNode(ZqS_XMLNode* node) override;
  const char* GetNodeName(ZqS_XMLNode* node) override;
  void SetNodeText(ZqS_XMLNode* node, const char* text) override;
  int32_t GetNodeTextSize(ZqS_XMLNode* node) override;
  void GetNodeText(ZqS_XMLNode* node, char* buffer, size_t size) override;
  void SetAttribute(ZqS_XMLNode* node, const char* name, const char* value) override;
  int32_t GetAttributeSize(ZqS_XMLNode* node, const char* name) override;
  void GetAttribute(ZqS_XMLNode* node, const char* name, char* buffer, size_t size) override;
  ZqS_XMLNode* GetParent(ZqS_XMLNode* node) override;
  int32_t GetChildCount(ZqS_XMLNode* node) override;
  ZqS_XMLNode* GetChild(ZqS_XMLNode* node, int32_t index) override;
};
