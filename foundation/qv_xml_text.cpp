// XML text to QvXmlNode trees and back, through libxml2's in-memory parser
// and its text writer.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlwriter.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "foundation/qv_xml_node.h"
#include "foundation/qv_xml_text.h"

namespace {

// Once per process; the library's global state is never torn down here, as
// other code in a host process may be using libxml2 at the same time.
void InitLibXml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlCheckVersion(20901);
    xmlInitParser();
  });
}

// Installs the collecting handler on this thread and puts the previous one
// back however the parse ends.
class ScopedErrorHandler {
 public:
  explicit ScopedErrorHandler(QvXmlErrorRecord* record)
      : previous_(xmlStructuredError), previousContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(record, QvXmlErrorHandler);
  }
  ~ScopedErrorHandler() { xmlSetStructuredErrorFunc(previousContext_, previous_); }
  ScopedErrorHandler(const ScopedErrorHandler&) = delete;
  ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

 private:
  xmlStructuredErrorFunc previous_;
  void* previousContext_;
};

const char* Text(const xmlChar* text) {
  return reinterpret_cast<const char*>(text);
}
const xmlChar* Xml(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// CDATA cannot hold "]]>"; the text is cut after each "]]" of one, and the
// pieces go into consecutive sections, which read back as the same text.
bool WriteCData(xmlTextWriterPtr writer, const char* text) {
  const char* rest = text;
  for (const char* end = std::strstr(rest, "]]>"); end != nullptr; end = std::strstr(rest, "]]>")) {
    const size_t length = static_cast<size_t>(end - rest) + 2;
    if (xmlTextWriterStartCDATA(writer) < 0) return false;
    if (xmlTextWriterWriteRawLen(writer, Xml(rest), static_cast<int>(length)) < 0) return false;
    if (xmlTextWriterEndCDATA(writer) < 0) return false;
    rest += length;
  }
  return xmlTextWriterWriteCDATA(writer, Xml(rest)) >= 0;
}

// XML 1.0 has no way to spell the control characters other than tab, line
// feed and carriage return, not even as references; written as they are,
// they would make the whole document unreadable. They are left out.
QvString XmlCharacters(const QvString& text) {
  const char* in = text.CStr();
  bool clean = true;
  for (const char* c = in; *c != 0; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') clean = false;
  }
  if (clean) return text;
  QvString out;
  out.AllocBuffer(text.GetByteLength() + 1);
  char* to = out.GetWritableBuffer();
  for (const char* c = in; *c != 0; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r') *to++ = *c;
  }
  *to = 0;
  out.UpdateLengths();
  return out;
}

}  // namespace

extern "C" void QvXmlErrorHandler(void* context, _xmlError* error) {
  QvXmlErrorRecord* record = static_cast<QvXmlErrorRecord*>(context);
  if (record == nullptr || error == nullptr) return;
  record->line = error->line;
  const char* message = error->message != nullptr ? error->message : "";
  std::strncpy(record->message, message, sizeof record->message - 1);
  record->message[sizeof record->message - 1] = 0;
}

bool QvXmlNode::ParseBuffer(const QvBuffer& text, QvXmlNode** root) {
  InitLibXml();
  if (root == nullptr) return false;
  *root = nullptr;
  if (text.GetLength() > static_cast<uint64_t>(INT_MAX)) return false;
  const char* data = reinterpret_cast<const char*>(text.GetBlock());
  if (data == nullptr) data = "";

  QvXmlErrorRecord record;
  ScopedErrorHandler handler(&record);
  // NONET and nothing else: no entity substitution, no DTD loading and the
  // library's size limits stay, so outside text cannot reach files, the
  // network or unbounded memory.
  xmlDocPtr document = xmlReadMemory(data, static_cast<int>(text.GetLength()), nullptr, nullptr, XML_PARSE_NONET);
  if (document == nullptr) return false;
  try {
    for (xmlNodePtr child = document->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      QvXmlNode* node = Create(QvString(Text(child->name)));
      if (node != nullptr) {
        try {
          node->ReadFromXml(child);
        } catch (...) {
          delete node;
          throw;
        }
        *root = node;
      }
      break;
    }
  } catch (...) {
    xmlFreeDoc(document);
    throw;
  }
  xmlFreeDoc(document);
  return *root != nullptr;
}

void QvXmlNode::ReadFromXml(_xmlNode* element) {
  if (element == nullptr) return;
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
    xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
    if (value != nullptr) {
      try {
        SetAttribute(QvString(Text(attribute->name)), QvString(Text(value)));
      } catch (...) {
        xmlFree(value);
        throw;
      }
      xmlFree(value);
    }
  }
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    switch (child->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE: {
        QvString piece(child->content != nullptr ? Text(child->content) : "");
        piece.Trim();
        if (!piece.IsEmpty()) text.AppendString(piece);
        if (child->type == XML_CDATA_SECTION_NODE) textIsCData = true;
        break;
      }
      case XML_ELEMENT_NODE: {
        QvXmlNode* node = AddChild(QvString(Text(child->name)));
        if (node != nullptr) node->ReadFromXml(child);
        break;
      }
      default:
        break;  // comments, processing instructions, entity references
    }
  }
}

bool QvXmlNode::WriteToBuffer(QvBuffer& out) const {
  InitLibXml();
  if (!out.IsLocked()) out.Reset();
  xmlBufferPtr memory = xmlBufferCreate();
  if (memory == nullptr) return false;
  xmlTextWriterPtr writer = xmlNewTextWriterMemory(memory, 0);
  if (writer == nullptr) {
    xmlBufferFree(memory);
    return false;
  }
  bool ok = xmlTextWriterSetIndent(writer, 1) >= 0 && xmlTextWriterSetIndentString(writer, Xml("  ")) >= 0;
  ok = ok && xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr) >= 0;
  try {
    ok = ok && WriteElement(writer, *this);
  } catch (...) {
    xmlFreeTextWriter(writer);
    xmlBufferFree(memory);
    throw;
  }
  ok = ok && xmlTextWriterEndDocument(writer) >= 0;
  xmlFreeTextWriter(writer);  // flushes into memory
  if (ok && !out.IsLocked()) {
    const int length = xmlBufferLength(memory);
    if (length > 0 && !out.Append(xmlBufferContent(memory), static_cast<uint64_t>(length))) {
      xmlBufferFree(memory);
      throw kQvExceptionNoMemory;
    }
  }
  xmlBufferFree(memory);
  return ok;
}

bool QvXmlNode::WriteElement(_xmlTextWriter* writer, const QvXmlNode& node) {
  if (xmlTextWriterStartElement(writer, Xml(node.name.CStr())) < 0) return false;
  QvArray<QvString> names;
  node.GetAttributeNames(names);
  bool ok = true;
  for (uint32_t i = 0; ok && i < names.GetCount(); ++i) {
    const QvString* value = node.attributes.Find(names[i]);
    const QvString written = XmlCharacters(value != nullptr ? *value : QvString(""));
    ok = xmlTextWriterWriteAttribute(writer, Xml(names[i].CStr()), Xml(written.CStr())) >= 0;
  }
  const bool hasChildren = node.GetChildCount() > 0;
  if (ok && !node.text.IsEmpty()) {
    if (hasChildren) ok = xmlTextWriterWriteRaw(writer, Xml("\n")) >= 0;
    if (ok) {
      const QvString text = XmlCharacters(node.text);
      ok = node.textIsCData ? WriteCData(writer, text.CStr()) : xmlTextWriterWriteString(writer, Xml(text.CStr())) >= 0;
    }
    if (ok && hasChildren) ok = xmlTextWriterWriteRaw(writer, Xml("\n")) >= 0;
  }
  for (uint32_t i = 0; ok && i < node.GetChildCount(); ++i) ok = WriteElement(writer, *node.children[i]);
  if (xmlTextWriterEndElement(writer) < 0) ok = false;
  return ok;
}
