/*
 * Builds and frees a tree of heap nodes: Create makes a root, AddChild hangs a new node below an
 * existing one, and the destructor recurses through the children.
 */
#include "foundation/qv_xml_node.h"

#include <new>

QvXmlNode* QvXmlNode::Create(const QvString& name) {
  if (name.IsEmpty()) return nullptr;
  QvXmlNode* node = new (std::nothrow) QvXmlNode(name, nullptr);
  if (node == nullptr) throw kQvExceptionNoMemory;
  return node;
}

QvXmlNode::QvXmlNode(const QvString& name, QvXmlNode* parent) : parent(parent), name(name) {}

// The parent's children array is not updated here, so deleting a node that is still attached
// leaves a dangling pointer there, which the parent would delete again.
QvXmlNode::~QvXmlNode() {
  for (uint32_t i = 0; i < children.GetCount(); ++i) delete children[i];
}

QvXmlNode* QvXmlNode::AddChild(const QvString& childName) {
  if (childName.IsEmpty()) return nullptr;
  QvXmlNode* child = new (std::nothrow) QvXmlNode(childName, this);
  if (child == nullptr) throw kQvExceptionNoMemory;
  if (!children.Append(child)) {
    delete child;
    return nullptr;
  }
  return child;
}

QvXmlNode* QvXmlNode::GetChild(uint32_t index) const {
  if (index >= children.GetCount()) return nullptr;
  return children[index];
}

QvString QvXmlNode::GetAttribute(const QvString& attributeName) const {
  const QvString* value = attributes.Find(attributeName);
  return value != nullptr ? *value : QvString("");
}

void QvXmlNode::SetAttribute(const QvString& attributeName, const QvString& value) {
  // An empty value does not remove an attribute: one set earlier keeps its old value.
  if (attributeName.IsEmpty() || value.IsEmpty()) return;
  // The empty string is only a placeholder for a new name; new and existing entries both take
  // value through the same assignment.
  attributes.FindOrAdd(attributeName, QvString("")).AssignString(value);
}

void QvXmlNode::GetAttributeNames(QvArray<QvString>& out) const {
  out.RemoveAll();
  for (auto* node = attributes.First(); node != nullptr; node = attributes.Next(node)) {
    out.Append(node->key);  // a name that cannot be appended is skipped
  }
}
