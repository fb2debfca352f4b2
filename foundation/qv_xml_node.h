// QvXmlNode: one element of an in-memory XML document, with its name,
// attributes (in key order), text and child elements (in document order).
// A node owns its children: deleting a root frees the whole tree. The XML
// text reader and writer fill and walk these fields directly.
#pragma once

#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_string.h"

class QvXmlNode {
 public:
  // A new root, or null for an empty name.
  static QvXmlNode* Create(const QvString& name);

  // Shares name; no children (room for 8), no attributes, null text.
  // kQvExceptionNoMemory when the children array cannot be allocated.
  QvXmlNode(const QvString& name, QvXmlNode* parent);
  QvXmlNode(const QvXmlNode&) = delete;
  QvXmlNode& operator=(const QvXmlNode&) = delete;
  // Deletes each child in order.
  virtual ~QvXmlNode();

  // A new last child, or null for an empty name. Null as well when the
  // children array cannot grow: the new node is freed rather than handed
  // out unattached, where nobody would know to free it.
  QvXmlNode* AddChild(const QvString& name);
  // Null when index is not below the child count.
  QvXmlNode* GetChild(uint32_t index) const;
  uint32_t GetChildCount() const { return children.GetCount(); }

  // A copy of the value; an allocated empty string when it is missing (the
  // lookup inserts nothing).
  QvString GetAttribute(const QvString& name) const;
  // Sets or replaces; nothing when name or value is empty.
  void SetAttribute(const QvString& name, const QvString& value);
  // Empties out, then appends the names in key order.
  void GetAttributeNames(QvArray<QvString>& out) const;

  QvXmlNode* parent;  // not owned; null for a root
  QvArray<QvXmlNode*> children;
  QvString name;
  QvDictionary<QvString, QvString> attributes;
  QvString text;  // null until set
  bool textIsCData = false;
};
