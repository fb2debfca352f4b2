// QvXmlNode: one element of an in-memory XML document, with its name,
// attributes (in key order), text and child elements (in document order).
// A node owns its children: deleting a root frees the whole tree. The XML
// text reader and writer fill and walk these fields directly.
#pragma once

#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_string.h"

struct _xmlNode;
struct _xmlTextWriter;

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

  // XML text (qv_xml_text.cpp). ParseBuffer sets *root to a new tree built
  // from the document's root element, which the caller then owns; false,
  // with *root null, for text that is not well-formed, has no root element
  // or a root with an empty name. No external entity or DTD is loaded and
  // entity references are dropped, never expanded.
  static bool ParseBuffer(const QvBuffer& text, QvXmlNode** root);
  // Adds the element's attributes (both name and value non-empty), its
  // element children, recursively, and its trimmed text and CDATA pieces,
  // joined without a separator. Comments and the like are skipped.
  void ReadFromXml(_xmlNode* element);
  // Resets an unlocked buffer and writes this subtree as a UTF-8 document
  // with two-space indents; false, with nothing written, when the writer
  // fails. A locked buffer takes nothing.
  bool WriteToBuffer(QvBuffer& text) const;
  // One element: attributes in name order, then the text (between two
  // newlines when there are children), then the children.
  static bool WriteElement(_xmlTextWriter* writer, const QvXmlNode& node);

  QvXmlNode* parent;  // not owned; null for a root
  QvArray<QvXmlNode*> children;
  QvString name;
  QvDictionary<QvString, QvString> attributes;
  QvString text;  // null until set
  bool textIsCData = false;
};
