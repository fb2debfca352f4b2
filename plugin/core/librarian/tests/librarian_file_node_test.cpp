/*
 * Checks FileNode against real temporary folders and against small trees built by hand. In the
 * scan tests a root node is given a folder, Build fills its children, and TreeText turns the
 * result into one line, so that filtering, order and nesting are compared as a single string. The
 * order expected is catalogued entries by position, then the other folders, then the other files,
 * both by name ignoring case. The sort tests work that order out a second time with their own
 * comparison. The look-up tests do without Build, because they need known node pointers and a
 * repeated path.
 */
#include "plugin/core/librarian/librarian_file_node.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "librarian_tree_text.h"

namespace {

const QvLibrarianExtensions kVorn{".vorn", ".iwv"};

QvString S(const std::string& text) {
  return QvString(text.c_str());
}

// The root itself does not appear in the text, so an empty string means a root without children.
std::string Scan(const std::string& folder, int32_t kind = kQvLibraryPresets) {
  FileNode root(S(folder), kind);
  root.Build(kVorn);
  return TreeText(&root);
}

class LibrarianFileNode : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
  // may report a wrong tree as well.
  void Files(std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(temp.WriteText(name, "x")) << name;
  }
  // This member hides the free Scan inside the fixture's tests, so a test that scans another
  // folder has to write ::Scan.
  std::string Scan(int32_t kind = kQvLibraryPresets) { return ::Scan(temp.Path(), kind); }
  TempFolder temp;
};

TEST_F(LibrarianFileNode, FoldersFirstThenFilesIgnoringCase) {
  Files({"b.vorn", "A.vorn", "a.wav"});
  ASSERT_TRUE(temp.MakeFolder("sub"));
  EXPECT_EQ(Scan(), "sub/ A.vorn b.vorn");
}

// A position outranks the folders-first rule: b.vorn at 1 comes before the folder sub at 2, and
// A.vorn, which has none, comes last.
TEST_F(LibrarianFileNode, CataloguedEntriesComeFirstInCatalogOrder) {
  Files({"b.vorn", "A.vorn", "a.wav"});
  ASSERT_TRUE(temp.MakeFolder("sub"));
  ASSERT_TRUE(temp.WriteText("catalog.json", R"({"b.vorn": 1, "sub": 2})"));
  EXPECT_EQ(Scan(), "b.vorn sub/ A.vorn");
}

TEST_F(LibrarianFileNode, RootAndChildrenRecords) {
  ASSERT_TRUE(temp.MakeFolder("sub"));
  ASSERT_TRUE(temp.MakeFolder("sub/deeper"));
  Files({"sub/deeper/x.iwv", "sub/y.vorn"});
  ASSERT_TRUE(temp.WriteText("sub/catalog.json", R"({"y.vorn": 5})"));
  // The root path ends in a slash here, which leaves the root's name empty; the paths of the
  // children must still equal those from temp.Sub.
  FileNode root(S(temp.Path() + "/"), kQvLibraryPresets);
  root.Build(kVorn);
  EXPECT_STREQ(root.name.CStr(), "");
  EXPECT_EQ(root.path.CStr(), temp.Path() + "/");
  EXPECT_TRUE(root.isFolder);
  // y.vorn stands before the folder deeper because the catalog inside sub gives it position 5.
  // That catalog ranks the entries of sub and not sub itself, whose own catalogOrder stays 0.
  EXPECT_EQ(TreeText(&root), "sub/[y.vorn deeper/[x.iwv]]");
  const FileNode* sub = root.children[0];
  EXPECT_EQ(sub->path.CStr(), temp.Sub("sub"));
  EXPECT_EQ(sub->kind, kQvLibraryPresets);
  EXPECT_EQ(sub->catalogOrder, 0u);
  const FileNode* y = sub->children[0];
  EXPECT_EQ(y->path.CStr(), temp.Sub("sub/y.vorn"));
  EXPECT_FALSE(y->isFolder);
  EXPECT_EQ(y->catalogOrder, 5u);
  EXPECT_EQ(sub->children[1]->children[0]->path.CStr(), temp.Sub("sub/deeper/x.iwv"));

  // A second build replaces the children rather than adding to them.
  Files({"z.vorn"});
  // The pointers sub and y belong to the first build and must not be used after this call.
  root.Build(kVorn);
  EXPECT_EQ(TreeText(&root), "sub/[y.vorn deeper/[x.iwv]] z.vorn");
}

struct NameCase {
  const char* label;
  int32_t kind;
  const char* name;
  bool listed;
};

class LibrarianFileNodeNames : public ::testing::TestWithParam<NameCase> {};

// The folder holds a single file, so the text is either exactly its name or empty.
TEST_P(LibrarianFileNodeNames, ListedByExactExtension) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText(GetParam().name, "x"));
  EXPECT_EQ(Scan(temp.Path(), GetParam().kind), GetParam().listed ? GetParam().name : "");
}

// The comparison is exact and looks at the end of the name, so "a.vorn.bak" and "x.vorn." are both
// left out. Impulse-response endings do not come from the extensions passed to Build: "a.wav" is
// listed although only the preset endings are given.
INSTANTIATE_TEST_SUITE_P(
    Names, LibrarianFileNodeNames,
    ::testing::Values(NameCase{"Preset", kQvLibraryPresets, "a.vorn", true},
                      NameCase{"MarketPreset", kQvLibraryPresets, "a.iwv", true},
                      NameCase{"PresetUpperCase", kQvLibraryPresets, "PRESET.VORN", false},
                      NameCase{"MarketUpperCase", kQvLibraryPresets, "a.IWV", false},
                      NameCase{"PresetHidden", kQvLibraryPresets, ".hidden.vorn", false},
                      NameCase{"PresetBackup", kQvLibraryPresets, "a.vorn.bak", false},
                      NameCase{"PresetNoDot", kQvLibraryPresets, "vorn", false},
                      NameCase{"PresetOnlyExtension", kQvLibraryPresets, "x.vorn.", false},
                      NameCase{"OtherVariant", kQvLibraryPresets, "a.kesh", false},
                      NameCase{"WavInPresets", kQvLibraryPresets, "a.wav", false},
                      NameCase{"Catalog", kQvLibraryPresets, "catalog.json", false},
                      NameCase{"Wav", kQvLibraryImpulseResponses, "a.wav", true},
                      NameCase{"Yqir", kQvLibraryImpulseResponses, "a.yqir", true},
                      NameCase{"Yir", kQvLibraryImpulseResponses, "a.yir", true},
                      NameCase{"Aif", kQvLibraryImpulseResponses, "a.aif", true},
                      NameCase{"Aiff", kQvLibraryImpulseResponses, "a.aiff", true},
                      NameCase{"WavUpperCase", kQvLibraryImpulseResponses, "a.WAV", false},
                      NameCase{"WavBackup", kQvLibraryImpulseResponses, "x.wav.bak", false},
                      NameCase{"WavHidden", kQvLibraryImpulseResponses, ".x.wav", false},
                      NameCase{"PresetInIRs", kQvLibraryImpulseResponses, "a.vorn", false},
                      NameCase{"CatalogInIRs", kQvLibraryImpulseResponses, "catalog.json", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(LibrarianFileNodeExtensions, AreTheVariantsData) {
  const QvLibrarianExtensions kesh{".kesh", ".iwk"};
  TempFolder temp;
  for (const char* name : {"a.kesh", "b.iwk", "c.vorn", "d.iwv"}) ASSERT_TRUE(temp.WriteText(name, "x"));
  FileNode root(S(temp.Path()), kQvLibraryPresets);
  root.Build(kesh);
  EXPECT_EQ(TreeText(&root), "a.kesh b.iwk");
}

TEST_F(LibrarianFileNode, HiddenFoldersAndTheirContentsAreLeftOut) {
  ASSERT_TRUE(temp.MakeFolder(".hidden"));
  Files({".hidden/a.vorn", "b.vorn"});
  // If only the folder's name were filtered, a.vorn would still turn up somewhere in this text.
  EXPECT_EQ(Scan(), "b.vorn");
}

// A missing folder, an empty path and a path that names a file each give a root without children
// rather than a failure.
TEST_F(LibrarianFileNode, MissingOrEmptyFolderGivesNoChildren) {
  EXPECT_EQ(::Scan(temp.Sub("missing")), "");
  EXPECT_EQ(::Scan(""), "");
  Files({"file.vorn"});
  EXPECT_EQ(::Scan(temp.Sub("file.vorn")), "");
}

TEST_F(LibrarianFileNode, FileNodeIsLeftAsItIs) {
  Files({"a.vorn"});
  // The node's path is a real folder with a preset in it, so only its isFolder value of false can
  // keep Build from adding children.
  FileNode file(S("a.vorn"), S(temp.Path()), false, kQvLibraryPresets);
  file.Build(kVorn);
  EXPECT_TRUE(file.children.IsEmpty());
}

// The links up and root both lead back to the scanned folder, one by a relative and one by an
// absolute target. They are listed as folders without children; following them would lead through
// a/up/a/up without end. Folder b is not above a/to-b, so its y.vorn is listed twice, once through
// the link and once directly.
TEST_F(LibrarianFileNode, LinkBackUpTheTreeEndsTheDescent) {
  ASSERT_TRUE(temp.MakeFolder("a"));
  ASSERT_TRUE(temp.MakeFolder("b"));
  Files({"a/x.vorn", "b/y.vorn"});
  ASSERT_EQ(::symlink("..", temp.Sub("a/up").c_str()), 0);
  ASSERT_EQ(::symlink(temp.Path().c_str(), temp.Sub("a/root").c_str()), 0);
  ASSERT_EQ(::symlink("../b", temp.Sub("a/to-b").c_str()), 0);
  // Links to folders off the path above are followed.
  EXPECT_EQ(Scan(), "a/[root/ to-b/[y.vorn] up/ x.vorn] b/[y.vorn]");
}

// A folder named catalog.json cannot be read as a catalog. It is listed all the same, since the
// extension filter applies to files only.
TEST_F(LibrarianFileNode, UnreadableCatalogGivesNoPositions) {
  Files({"a.vorn", "b.vorn"});
  ASSERT_TRUE(temp.MakeFolder("catalog.json"));
  EXPECT_EQ(Scan(), "catalog.json/ a.vorn b.vorn");
}

// The sort changes from quicksort to heapsort at 33 entries; both must give
// the order the rules define.
class LibrarianFileNodeSort : public ::testing::TestWithParam<int> {};

struct Entry {
  std::string name;
  bool folder;
  uint32_t position;
};

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// States the listing rules independently of FileNode::Compare. Two entries with equal positions
// would count as equal and leave the expected order open, so the test hands out distinct
// positions.
bool ListedBefore(const Entry& a, const Entry& b) {
  if (a.position != 0 && b.position != 0) return a.position < b.position;
  if ((a.position != 0) != (b.position != 0)) return a.position != 0;
  if (a.folder != b.folder) return a.folder;
  return Lower(a.name) < Lower(b.name);
}

TEST_P(LibrarianFileNodeSort, SameRulesOnEitherSide) {
  const int count = GetParam();
  TempFolder temp;
  std::vector<Entry> entries;
  std::string catalog = "{";
  for (int i = 0; i < count; ++i) {
    // Names that differ in case from their neighbours' order, some folders,
    // every fifth entry catalogued in reverse.
    const int key = (i * 17) % count;
    // Adding 1000 keeps the numbers four digits wide, so text order and number order agree. Odd
    // keys start with a capital, so a comparison that minded case would list them all before the
    // even ones.
    Entry entry{std::string(key % 2 ? "Item" : "item") + std::to_string(1000 + key), i % 3 == 0, 0};
    // With 33 entries, i = 0 gets position 33 and i = 30 gets 3. The result cannot be 0, which
    // would mean uncatalogued, because i stays below count.
    if (i % 5 == 0) entry.position = static_cast<uint32_t>(count - i);
    // The extension must be added before the name goes into the catalog, since catalog names match
    // exactly.
    if (!entry.folder) entry.name += ".vorn";
    if (entry.folder) {
      ASSERT_TRUE(temp.MakeFolder(entry.name));
    } else {
      ASSERT_TRUE(temp.WriteText(entry.name, "x"));
    }
    if (entry.position != 0) {
      // The text starts as "{", so a length above 1 means that an entry is already there and a
      // comma is needed.
      if (catalog.size() > 1) catalog += ",";
      catalog += "\"" + entry.name + "\": " + std::to_string(entry.position);
    }
    entries.push_back(entry);
  }
  ASSERT_TRUE(temp.WriteText("catalog.json", catalog + "}"));
  std::sort(entries.begin(), entries.end(), ListedBefore);
  std::string want;
  for (const Entry& entry : entries)
    want += (want.empty() ? "" : " ") + entry.name + (entry.folder ? "/" : "");
  EXPECT_EQ(Scan(temp.Path()), want);
}

INSTANTIATE_TEST_SUITE_P(Counts, LibrarianFileNodeSort, ::testing::Values(2, 32, 33, 40, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Entries" + std::to_string(info.param);
                         });

TEST(LibrarianFileNodeCompare, EqualPositionsCompareEqual) {
  FileNode folder(S("Z"), S("/Z"), true, kQvLibraryPresets);
  FileNode file(S("a.vorn"), S("/a.vorn"), false, kQvLibraryPresets);
  FileNode* a = &folder;
  FileNode* b = &file;
  folder.catalogOrder = 4;
  file.catalogOrder = 4;
  // A tie in position is not broken by type or name, though one node is a folder and the other a
  // file.
  EXPECT_EQ(FileNode::Compare(a, b), 0);
  // Read as signed, this value would be -1 and the file would come before position 4.
  file.catalogOrder = 0xffffffffu;  // compared unsigned
  EXPECT_EQ(FileNode::Compare(a, b), -1);
  EXPECT_EQ(FileNode::Compare(b, a), 1);
  // The folder now has no position, so the catalogued file goes first; once both have none, the
  // folder does.
  folder.catalogOrder = 0;
  EXPECT_EQ(FileNode::Compare(a, b), 1);
  file.catalogOrder = 0;
  EXPECT_EQ(FileNode::Compare(a, b), -1);
  FileNode same(S("A.VORN"), S("/A.VORN"), false, kQvLibraryPresets);
  FileNode* c = &same;
  EXPECT_EQ(FileNode::Compare(b, c), 0);
}

// A tree made by hand, so that the look-ups see exactly these paths:
// /L/ [a/ [x.vorn, b/ [y.iwv]], z.vorn, again/ [/L/a/b]]; the last folder
// repeats a path seen earlier in the walk.
class LibrarianFileNodeLookup : public ::testing::Test {
 protected:
  static FileNode* Add(FileNode* parent, const char* name, const char* path, bool folder) {
    auto* child = new FileNode(S(name), S(path), folder, kQvLibraryPresets);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(parent->children.Append(child));
    return child;
  }
  // The order of the calls fixes both the walk and the child indexes: under root, a is 0, z.vorn
  // is 1 and again is 2. The second node with path /L/a/b is not kept in a member, so b stays the
  // one that the walk meets first.
  void SetUp() override {
    a = Add(&root, "a", "/L/a", true);
    x = Add(a, "x.vorn", "/L/a/x.vorn", false);
    b = Add(a, "b", "/L/a/b", true);
    y = Add(b, "y.iwv", "/L/a/b/y.iwv", false);
    z = Add(&root, "z.vorn", "/L/z.vorn", false);
    again = Add(&root, "again", "/L/again", true);
    Add(again, "b", "/L/a/b", true);
  }
  FileNode root{S("/L/"), kQvLibraryPresets};
  FileNode *a = nullptr, *x = nullptr, *b = nullptr, *y = nullptr, *z = nullptr, *again = nullptr;
};

struct LookupCase {
  const char* label;
  const char* path;
  // Which node: "root", "a", "x", "b", "y", "z", or "" for none.
  const char* node;
};

// Takes WithParamInterface instead of TestWithParam because the fixture already derives from Test,
// and a second Test base would be ambiguous.
class LibrarianFileNodeFind : public LibrarianFileNodeLookup, public ::testing::WithParamInterface<LookupCase> {
 protected:
  // The case table is built before any fixture exists, so it can hold only names, which are turned
  // into nodes here. A name without a branch, such as "again", gives null and would pass for "none
  // expected".
  FileNode* Named(const std::string& name) {
    if (name == "root") return &root;
    if (name == "a") return a;
    if (name == "x") return x;
    if (name == "b") return b;
    if (name == "y") return y;
    if (name == "z") return z;
    return nullptr;
  }
};

TEST_P(LibrarianFileNodeFind, FindsTheFirstNodeWithExactlyThatPath) {
  EXPECT_EQ(root.FindByPath(S(GetParam().path)), Named(GetParam().node));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LibrarianFileNodeFind,
    ::testing::Values(LookupCase{"TheRootItself", "/L/", "root"}, LookupCase{"AFolder", "/L/a", "a"},
                      LookupCase{"AFileInAFolder", "/L/a/x.vorn", "x"},
                      LookupCase{"TwoFoldersDown", "/L/a/b/y.iwv", "y"},
                      LookupCase{"ALaterTopLevelFile", "/L/z.vorn", "z"},
                      LookupCase{"TheFirstOfTwoEqualPaths", "/L/a/b", "b"},
                      LookupCase{"OtherCase", "/L/A/x.vorn", ""}, LookupCase{"APrefix", "/L/a/x", ""},
                      LookupCase{"ALongerPath", "/L/a/x.vorn/", ""}, LookupCase{"TheRootWithoutItsSlash", "/L", ""},
                      LookupCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

// The search covers the starting node and what lies below it: x finds itself, while a does not
// find its sibling z.vorn.
TEST_F(LibrarianFileNodeLookup, ASubtreeIsSearchedFromItsOwnNode) {
  EXPECT_EQ(a->FindByPath(S("/L/a/b/y.iwv")), y);
  EXPECT_EQ(a->FindByPath(S("/L/z.vorn")), nullptr);
  EXPECT_EQ(x->FindByPath(S("/L/a/x.vorn")), x);
}

struct ChildCase {
  uint32_t index;
  int32_t expected;  // position among root's children, -1 for null
};

class LibrarianFileNodeChildAt : public LibrarianFileNodeLookup, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(LibrarianFileNodeChildAt, AnswersTheChildOrNullPastTheEnd) {
  // The sign is checked before the cast, which would turn -1 into index 4294967295.
  FileNode* const want = GetParam().expected < 0 ? nullptr : root.children[static_cast<uint32_t>(GetParam().expected)];
  EXPECT_EQ(root.ChildAt(GetParam().index), want);
}

// The root has three children, so 3 is the first index past the end. 0xffffffff would be -1 if
// read as signed and so slip under a signed bound check.
INSTANTIATE_TEST_SUITE_P(Indexes, LibrarianFileNodeChildAt,
                         ::testing::Values(ChildCase{0, 0}, ChildCase{2, 2}, ChildCase{3, -1},
                                           ChildCase{0xffffffffu, -1}),
                         [](const ::testing::TestParamInfo<ChildCase>& info) {
                           return "Index" + std::to_string(info.param.index);
                         });

TEST_F(LibrarianFileNodeLookup, AFileHasNoChildAtAll) {
  EXPECT_EQ(x->ChildAt(0), nullptr);
  EXPECT_EQ(a->ChildAt(1), b);
}

}  // namespace
