// An XML engine for the skin engine's tests and benchmarks, over the
// foundation's XML tree: files from disk, or documents registered under a
// path beforehand. It answers 156 for a file it cannot read and 155 for
// text without an element, and counts loads.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gui/toolkit/skin/zq_skin_engine.h"

class ZqTestXmlEngine : public IZqS_XMLEngine {
 public:
  static constexpr int32_t kUnreadable = 156;
  static constexpr int32_t kNoElement = 155;

  // Served for path instead of a file.
  void AddDocument(const std::string& path, const std::string& text) { documents_[path] = text; }

  int32_t loads = 0;
  std::string lastPath;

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

 private:
  std::map<std::string, std::string> documents_;
};
