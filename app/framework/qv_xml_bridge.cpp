/*
 * Lets the skin engine load, build, read and save XML trees through handles that are mere casts of
 * node pointers, so a handle is good only as long as its node lives. Text is read in two steps:
 * the caller asks for a size, which counts the terminator, then passes a buffer of that size.
 * Whoever loads or creates a root frees the whole tree with DeleteNode.
 */
#include "app/framework/qv_xml_bridge.h"

#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"

namespace {

// With a size of 4, "abcdef" is stored as "abc" and a zero byte. Size 0 must leave first, because
// size - 1 would wrap to a huge value.
void CopyCut(const QvString& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const size_t n = text.GetByteLength() < size - 1 ? text.GetByteLength() : size - 1;
  std::memcpy(buffer, text.CStr(), n);
  buffer[n] = 0;
}

}  // namespace

int32_t QvXmlBridge::LoadFile(const char* path, ZqS_XMLNode** root) {
  // Cleared before the first check that can fail, so a failed load leaves the caller a null root.
  if (root) *root = nullptr;
  if (!path || !root) return kUnreadable;
  QvBuffer text;
  QvFile file{QvString(path)};
  if (file.ReadAll(text) != kQvFileSuccess) return kUnreadable;
  QvXmlNode* node = nullptr;
  if (!QvXmlNode::ParseBuffer(text, &node) || !node) return kUnparsable;
  *root = ToHandle(node);
  return 0;
}

int32_t QvXmlBridge::SaveFile(const char* path, ZqS_XMLNode* root) {
  if (!path) return kUnreadable;
  QvFile file{QvString(path)};
  if (file.Open(false, kQvFileOpenOrCreate, true) != kQvFileSuccess) return kUnreadable;
  QvBuffer text;
  if (!root || !ToNode(root)->WriteToBuffer(text)) return kUnwritable;
  const uint64_t length = text.GetLength();
  if (file.Write(text.GetData(), length) != length) return kUnwritable;
  // Buffered data may fail to reach the disk as late as the close, so its result decides too.
  return file.Close() == kQvFileSuccess ? 0 : kUnwritable;
}

ZqS_XMLNode* QvXmlBridge::CreateNode(const char* name) {
  if (!name || !name[0]) return nullptr;
  return ToHandle(QvXmlNode::Create(QvString(name)));
}

ZqS_XMLNode* QvXmlBridge::AddChild(ZqS_XMLNode* parent, const char* name, const char* text) {
  if (!parent || !name || !name[0]) return nullptr;
  QvXmlNode* child = ToNode(parent)->AddChild(QvString(name));
  // A null text leaves the new child's text alone; the child is returned either way.
  if (child && text) child->text = QvString(text);
  return ToHandle(child);
}

void QvXmlBridge::DeleteNode(ZqS_XMLNode* node) {
  // A child belongs to its parent's tree, which frees it.
  if (node && ToNode(node)->parent == nullptr) delete ToNode(node);
}

// The pointer leads into the node's own string, so it must not be used after the node is deleted.
const char* QvXmlBridge::GetNodeName(ZqS_XMLNode* node) { return node ? ToNode(node)->name.CStr() : ""; }

void QvXmlBridge::SetNodeText(ZqS_XMLNode* node, const char* text) {
  // An empty string clears the text, a null one leaves it unchanged.
  if (node && text) ToNode(node)->text = QvString(text);
}

int32_t QvXmlBridge::GetNodeTextSize(ZqS_XMLNode* node) {
  // "abc" gives 4 and a null node gives 1, so a buffer of this size takes the text uncut.
  return node ? static_cast<int32_t>(ToNode(node)->text.GetByteLength()) + 1 : 1;
}

void QvXmlBridge::GetNodeText(ZqS_XMLNode* node, char* buffer, size_t size) {
  CopyCut(node ? ToNode(node)->text : QvString(), buffer, size);
}

void QvXmlBridge::SetAttribute(ZqS_XMLNode* node, const char* name, const char* value) {
  if (node && name && value) ToNode(node)->SetAttribute(QvString(name), QvString(value));
}

int32_t QvXmlBridge::GetAttributeSize(ZqS_XMLNode* node, const char* name) {
  if (!node || !name) return 1;
  return static_cast<int32_t>(ToNode(node)->GetAttribute(QvString(name)).GetByteLength()) + 1;
}

void QvXmlBridge::GetAttribute(ZqS_XMLNode* node, const char* name, char* buffer, size_t size) {
  CopyCut(node && name ? ToNode(node)->GetAttribute(QvString(name)) : QvString(), buffer, size);
}

ZqS_XMLNode* QvXmlBridge::GetParent(ZqS_XMLNode* node) { return node ? ToHandle(ToNode(node)->parent) : nullptr; }

int32_t QvXmlBridge::GetChildCount(ZqS_XMLNode* node) {
  return node ? static_cast<int32_t>(ToNode(node)->GetChildCount()) : 0;
}

ZqS_XMLNode* QvXmlBridge::GetChild(ZqS_XMLNode* node, int32_t index) {
  // Refused before the cast, which would turn -1 into 4294967295.
  if (!node || index < 0) return nullptr;
  return ToHandle(ToNode(node)->GetChild(static_cast<uint32_t>(index)));
}
