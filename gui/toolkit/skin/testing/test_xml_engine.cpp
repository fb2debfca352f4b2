/*
 * Gives the skin loader its XML trees, parsed from documents held in memory or, failing that, from
 * files. The handles it deals in are QvXmlNode pointers under another type, which N and H cast
 * back and forth, so a handle from elsewhere must not be passed in. Texts are fetched in two
 * steps: the size call counts the terminating zero, and the copy call then fills a buffer of that
 * size.
 */
#include "gui/toolkit/skin/testing/test_xml_engine.h"

#include <algorithm>
#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_xml_node.h"

namespace {

QvXmlNode* N(ZqS_XMLNode* handle) {
  return reinterpret_cast<QvXmlNode*>(handle);
}
ZqS_XMLNode* H(QvXmlNode* node) {
  return reinterpret_cast<ZqS_XMLNode*>(node);
}

// Cuts the text to fit and terminates it in any case: "hello" into 4 bytes gives "hel" and the
// zero. Sizes are in bytes, so a cut may fall inside a UTF-8 character.
void Copy(const QvString& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const size_t n = std::min<size_t>(text.GetByteLength(), size - 1);
  std::memcpy(buffer, text.CStr(), n);
  buffer[n] = 0;
}

}  // namespace

int32_t ZqTestXmlEngine::LoadFile(const char* path, ZqS_XMLNode** root) {
  if (root) *root = nullptr;
  // Counted and recorded before anything can fail, so a test also sees the loads that did not
  // succeed.
  ++loads;
  lastPath = path ? path : "";
  QvBuffer text;
  // The path must match the registered name exactly; any other path is read from the disk.
  const auto found = documents_.find(lastPath);
  if (found != documents_.end()) {
    text.Append(found->second.data(), found->second.size());
  } else {
    QvFile file{QvString(lastPath.c_str())};
    if (file.ReadAll(text) != kQvFileSuccess) return kUnreadable;
  }
  QvXmlNode* node = nullptr;
  if (!QvXmlNode::ParseBuffer(text, &node)) return kNoElement;
  *root = H(node);
  return 0;
}

// Saving is refused whatever is passed, and nothing is written.
int32_t ZqTestXmlEngine::SaveFile(const char*, ZqS_XMLNode*) {
  return -1;
}

ZqS_XMLNode* ZqTestXmlEngine::CreateNode(const char* name) {
  return name && *name ? H(QvXmlNode::Create(QvString(name))) : nullptr;
}

ZqS_XMLNode* ZqTestXmlEngine::AddChild(ZqS_XMLNode* parent, const char* name, const char* text) {
  if (!parent || !name || !*name) return nullptr;
  QvXmlNode* child = N(parent)->AddChild(QvString(name));
  if (child && text) child->text = QvString(text);
  return H(child);
}

void ZqTestXmlEngine::DeleteNode(ZqS_XMLNode* node) {
  // Only a node without a parent is deleted. A child is still listed in its parent, which would be
  // left pointing at freed memory.
  if (node && !N(node)->parent) delete N(node);
}

const char* ZqTestXmlEngine::GetNodeName(ZqS_XMLNode* node) {
  // The pointer leads into the node's own string, so it is good only while the node lives and
  // keeps its name.
  return node ? N(node)->name.CStr() : "";
}

void ZqTestXmlEngine::SetNodeText(ZqS_XMLNode* node, const char* text) {
  if (node) N(node)->text = QvString(text ? text : "");
}

int32_t ZqTestXmlEngine::GetNodeTextSize(ZqS_XMLNode* node) {
  // "abc" gives 4. A null node gives 1, enough for the empty string that GetNodeText then writes.
  return node ? static_cast<int32_t>(N(node)->text.GetByteLength()) + 1 : 1;
}

void ZqTestXmlEngine::GetNodeText(ZqS_XMLNode* node, char* buffer, size_t size) {
  Copy(node ? N(node)->text : QvString(), buffer, size);
}

void ZqTestXmlEngine::SetAttribute(ZqS_XMLNode* node, const char* name, const char* value) {
  if (node && name && value) N(node)->SetAttribute(QvString(name), QvString(value));
}

int32_t ZqTestXmlEngine::GetAttributeSize(ZqS_XMLNode* node, const char* name) {
  return node && name ? static_cast<int32_t>(N(node)->GetAttribute(QvString(name)).GetByteLength()) + 1 : 1;
}

void ZqTestXmlEngine::GetAttribute(ZqS_XMLNode* node, const char* name, char* buffer, size_t size) {
  Copy(node && name ? N(node)->GetAttribute(QvString(name)) : QvString(), buffer, size);
}

ZqS_XMLNode* ZqTestXmlEngine::GetParent(ZqS_XMLNode* node) {
  return node ? H(N(node)->parent) : nullptr;
}

int32_t ZqTestXmlEngine::GetChildCount(ZqS_XMLNode* node) {
  return node ? static_cast<int32_t>(N(node)->GetChildCount()) : 0;
}

ZqS_XMLNode* ZqTestXmlEngine::GetChild(ZqS_XMLNode* node, int32_t index) {
  // Negative indexes are turned away before the cast, which would make 4294967295 of -1.
  return node && index >= 0 ? H(N(node)->GetChild(static_cast<uint32_t>(index))) : nullptr;
}
