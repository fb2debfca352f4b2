// Scanned trees as short text for the librarian's tests: entries in listing
// order separated by spaces, a folder with a trailing '/', and a folder's
// children in brackets after it, "sub/[x.vorn] A.vorn".
#pragma once

#include <string>

#include "plugin/core/librarian/librarian_file_node.h"

inline std::string TreeText(const FileNode* node) {
  std::string text;
  for (uint32_t i = 0; i < node->children.GetCount(); ++i) {
    const FileNode* child = node->children[i];
    if (!text.empty()) text += ' ';
    text += child->name.CStr();
    if (child->isFolder) {
      text += '/';
      if (!child->children.IsEmpty()) {
        text += '[';
        text += TreeText(child);
        text += ']';
      }
    }
  }
  return text;
}
