/*
 * Builds a library folder into a tree of nodes, each owning its children. For every folder, Build
 * lists the entries through OnDirectoryEntry, gives them their catalog positions, sorts them and
 * only then descends into them. The chain of Ancestor records runs along the recursion and stops
 * loops made by links.
 */
#include "plugin/core/librarian/librarian_file_node.h"

#include <cstring>
#include <new>

#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "plugin/core/librarian/librarian_catalog.h"

namespace {

// Below this many children a quicksort, from it on a heapsort.
constexpr uint32_t kHeapSortFrom = 33;

}  // namespace

// The folders above the one being built, by identity, so that a link back
// up the tree ends the descent instead of repeating it without end.
struct FileNode::Ancestor {
  QvFileIdentity identity;
  const Ancestor* parent;
};

// What OnDirectoryEntry receives through its user pointer: the node to fill and the endings to
// filter by.
struct FileNode::Listing {
  FileNode* node;
  const QvLibrarianExtensions* extensions;
};

FileNode::FileNode(const QvString& folder, int32_t kind) : FileNode(QvString(""), folder, true, kind) {}

FileNode::FileNode(const QvString& name, const QvString& path, bool isFolder, int32_t kind)
    : name(name), path(path), isFolder(isFolder), kind(kind), catalogOrder(0) {}

FileNode::~FileNode() {
  DeleteChildren();
}

void FileNode::DeleteChildren() {
  for (uint32_t i = 0; i < children.GetCount(); ++i) delete children[i];
  children.RemoveAll();
}

void FileNode::Build(const QvLibrarianExtensions& extensions) {
  Build(extensions, nullptr);
}

void FileNode::Build(const QvLibrarianExtensions& extensions, const Ancestor* parent) {
  if (!isFolder) return;
  // Pointers to nodes below this one, such as those from FindByPath, dangle from here on.
  DeleteChildren();

  // Lives on the stack: the children's records point to it, and their Build calls end before this
  // one returns.
  Ancestor self{QvFileIdentity(), parent};
  if (QvFileSystem::GetIdentity(path, self.identity) != kQvFileSuccess) return;
  for (const Ancestor* above = parent; above != nullptr; above = above->parent) {
    // With a link in /a/b that leads to /a, the link keeps its node but gets no children.
    if (above->identity == self.identity) return;
  }

  Listing listing{this, &extensions};
  // A folder that cannot be listed simply has no entries.
  if (QvFileSystem::EnumerateDirectory(path, false, OnDirectoryEntry, &listing) != kQvFileSuccess) {
    DeleteChildren();
    return;
  }
  const uint32_t count = children.GetCount();
  if (count == 0) return;

  QvLibrarianCatalog catalog;
  catalog.Load(path);
  // Compare reads these positions, so they must be set before the sort.
  for (uint32_t i = 0; i < count; ++i) children[i]->catalogOrder = catalog.GetPosition(children[i]->name);

  if (count < kHeapSortFrom) {
    children.QuickSort(0, count, Compare);
  } else {
    children.HeapSort(Compare);
  }
  for (uint32_t i = 0; i < count; ++i) children[i]->Build(extensions, &self);
}

bool FileNode::OnDirectoryEntry(const QvString& folder, const QvString& entry, bool entryIsFolder,
                                void* user) {
  Listing* listing = static_cast<Listing*>(user);
  FileNode* parent = listing->node;
  if (!entryIsFolder) {
    // The catalog itself is no entry, whatever endings are accepted; a folder of that name still
    // is.
    if (std::strcmp(entry.CStr(), kQvLibrarianCatalogName) == 0) return true;
    if (!listing->extensions->Accepts(parent->kind, entry)) return true;
  }
  FileNode* child =
      new (std::nothrow) FileNode(entry, QvPath::Combine(folder, entry), entryIsFolder, parent->kind);
  // An entry the tree has no room for is left out.
  if (child != nullptr && !parent->children.Append(child)) delete child;
  return true;
}

// Position 2 sorts before 5, and both before an entry with 0. Two entries that share a position
// compare equal whatever their names, so their order is left to the sort.
int32_t FileNode::Compare(FileNode* const& a, FileNode* const& b) {
  if (a->catalogOrder != 0 && b->catalogOrder != 0) {
    if (a->catalogOrder == b->catalogOrder) return 0;
    return a->catalogOrder < b->catalogOrder ? -1 : 1;
  }
  if (a->catalogOrder != 0) return -1;
  if (b->catalogOrder != 0) return 1;
  if (a->isFolder != b->isFolder) return a->isFolder ? -1 : 1;
  return a->name.Compare(b->name, true);
}

// The node found still belongs to the tree; the caller must not delete it.
FileNode* FileNode::FindByPath(const QvString& wanted) {
  if (path.Equals(wanted)) return this;
  for (uint32_t i = 0; i < children.GetCount(); ++i) {
    FileNode* found = children[i]->FindByPath(wanted);
    if (found != nullptr) return found;
  }
  return nullptr;
}

FileNode* FileNode::ChildAt(uint32_t index) const {
  return index < children.GetCount() ? children[index] : nullptr;
}
