/*
 * Turns an XML element into a tree of nodes by recursion: a recognised element makes a node, fills
 * its record through the element table and adopts the nodes its children return.
 */
#include "gui/toolkit/skin/zq_skin_node.h"

#include "gui/toolkit/skin/zq_skin_elements.h"
#include "gui/toolkit/skin/zq_skin_reader.h"

ZqSkinNode::ZqSkinNode(ZqWidgetType nodeType) : type(nodeType) {}

ZqSkinNode::~ZqSkinNode() {
  delete attributes;
  for (ZqSkinNode* child : children) delete child;
}

ZqSkinNode* ZqS_ParseTree(IZqS_XMLEngine* engine, ZqS_XMLNode* element) {
  if (!engine || !element) return nullptr;
  const ZqWidgetType type = ZqS_ElementType(engine->GetNodeName(element));
  if (type == 0) return nullptr;
  auto* node = new ZqSkinNode(type);
  // A type without a table entry keeps a null record, yet its children are still parsed below.
  const ZqSkinElement* kind = ZqS_FindElement(type);
  if (kind) {
    node->attributes = ZqS_NewAttributes(type);
    const ZqSkinReader reader(engine, element);
    ZqS_ReadCommonAttributes(reader, node->attributes->common);
    if (kind->readOwn) kind->readOwn(reader, *node->attributes);
  }
  const int32_t count = engine->GetChildCount(element);
  for (int32_t i = 0; i < count; ++i) {
    // A child of an unknown name answers null and is passed over, so children can be shorter than
    // count.
    if (ZqSkinNode* child = ZqS_ParseTree(engine, engine->GetChild(element, i))) {
      child->parent = node;
      node->children.push_back(child);
    }
  }
  return node;
}
