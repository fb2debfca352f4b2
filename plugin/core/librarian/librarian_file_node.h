// FileNode: one entry of a scanned library folder. A folder node lists the
// entries it accepts, in listing order: catalogued entries first by their
// catalog position, then the other folders, then the other files, each
// group by name ignoring case.
#pragma once

#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "plugin/core/librarian/librarian_extensions.h"

class FileNode {
 public:
  // A root: the scanned folder itself, with an empty name.
  FileNode(const QvString& folder, int32_t kind);
  FileNode(const QvString& name, const QvString& path, bool isFolder, int32_t kind);
  // Deletes the whole subtree.
  virtual ~FileNode();
  FileNode(const FileNode&) = delete;
  FileNode& operator=(const FileNode&) = delete;

  // Lists the folder at path, depth first, into children, replacing what
  // was there. A file node stays as it is. A folder that cannot be listed,
  // or that is one of its own ancestors reached again through a link, is
  // left without children.
  void Build(const QvLibrarianExtensions& extensions);

  // Listing order: -1, 0 or 1.
  static int32_t Compare(FileNode* const& a, FileNode* const& b);

  // This node when its path is byte for byte path, else the first match
  // among the children, depth first; null when none matches.
  FileNode* FindByPath(const QvString& wanted);
  // Null past the end of children.
  FileNode* ChildAt(uint32_t index) const;

  QvString name;  // as the listing gives it, extension included; "" for a root
  QvString path;
  bool isFolder;
  int32_t kind;           // kQvLibraryPresets or kQvLibraryImpulseResponses
  uint32_t catalogOrder;  // 0: no catalog position
  QvArray<FileNode*> children;

 private:
  struct Ancestor;
  struct Listing;

  void Build(const QvLibrarianExtensions& extensions, const Ancestor* parent);
  void DeleteChildren();
  static bool OnDirectoryEntry(const QvString& folder, const QvString& entry, bool entryIsFolder, void* user);
};
