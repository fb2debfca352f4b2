/*
 * Runs QvFileSystem against real files, folders and links that each test builds in its own
 * TempFolder. Results are checked by error code and then by looking at the disk, so that a right
 * code with a wrong effect still fails. The listing tests pass Recorder::Callback with a Recorder
 * as the user pointer, then compare the calls it kept with the tree that MakeTree built. Failing
 * calls are also checked for what they leave untouched.
 */
#include "foundation/qv_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

QvString S(const std::string& text) {
  return QvString(text.c_str());
}

// Asks the system directly rather than QvFileSystem, so it can serve as an independent check. stat
// follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(QvFileSystem, ExistenceTests) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("file", "x"));
  ASSERT_TRUE(temp.MakeFolder("folder"));
  // The relative target is resolved from the folder that holds the link, not from the working
  // directory of the test.
  ASSERT_EQ(::symlink("folder", temp.Sub("link").c_str()), 0);
  struct Case {
    std::string path;
    bool directory;
    bool file;
  };
  // A trailing slash is fine after a folder but makes a file's path name nothing: "file/" is
  // neither a directory nor a file. The link is judged by its target.
  for (const Case& c : {Case{"", false, false}, Case{"/", true, false}, Case{temp.Sub("folder"), true, false},
                        Case{temp.Sub("folder/"), true, false}, Case{temp.Sub("file"), false, true},
                        Case{temp.Sub("file/"), false, false}, Case{temp.Sub("link"), true, false},
                        Case{temp.Sub("missing"), false, false}}) {
    EXPECT_EQ(QvFileSystem::DirectoryExists(S(c.path)), c.directory) << c.path;
    EXPECT_EQ(QvFileSystem::FileExists(S(c.path)), c.file) << c.path;
  }
}

TEST(QvFileSystem, CreateDirectory) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("file", "x"));
  const QvString base = S(temp.Path());
  EXPECT_EQ(QvFileSystem::CreateDirectory(QvString(""), S("a")), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::CreateDirectory(base, QvString("")), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::CreateDirectory(S(temp.Sub("missing")), S("a")), kQvFileNotFound);
  // A parent that is a file gives the same code as a parent that is missing.
  EXPECT_EQ(QvFileSystem::CreateDirectory(S(temp.Sub("file")), S("a")), kQvFileNotFound);
  EXPECT_EQ(QvFileSystem::CreateDirectory(base, S("a")), kQvFileSuccess);
  EXPECT_TRUE(IsFolder(temp.Sub("a")));
  // The code is the same whether a folder or a file holds the name, so a caller that needs a
  // folder must still test which it is.
  EXPECT_EQ(QvFileSystem::CreateDirectory(base, S("a")), kQvFileExists);
  EXPECT_EQ(QvFileSystem::CreateDirectory(base, S("file")), kQvFileExists);
}

TEST(QvFileSystem, CreateDirectoryTree) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("x"));
  ASSERT_TRUE(temp.WriteText("x/file", "in the way"));
  struct Case {
    std::string path;
    eQvFileError result;
    std::string madeFolder;  // a folder that exists afterwards, if any
  };
  // The cases run in order on one tree: "one/two" succeeds because the first case already made it.
  // Unlike CreateDirectory, an existing folder is a success here, while a file anywhere along the
  // path gives kQvFileExists. In "x/new/file/.." the folder before the dots is really created.
  for (const Case& c : {
           Case{temp.Sub("one/two/three"), kQvFileSuccess, temp.Sub("one/two/three")},
           Case{temp.Sub("uno/dos/tres/"), kQvFileSuccess, temp.Sub("uno/dos/tres")},
           Case{temp.Sub("one/two"), kQvFileSuccess, temp.Sub("one/two")},
           Case{temp.Sub("double//sep///end"), kQvFileSuccess, temp.Sub("double/sep/end")},
           Case{temp.Sub("x/file"), kQvFileExists, ""},
           Case{temp.Sub("x/file/below/more"), kQvFileExists, ""},
           Case{temp.Sub("x/new/file/.."), kQvFileSuccess, temp.Sub("x/new/file")},
           Case{"relative/path", kQvFileBadPath, ""},
           Case{"", kQvFileBadPath, ""},
       }) {
    EXPECT_EQ(QvFileSystem::CreateDirectoryTree(S(c.path)), c.result) << c.path;
    if (!c.madeFolder.empty()) {
      EXPECT_TRUE(IsFolder(c.madeFolder)) << c.madeFolder;
    }
  }
  // Looks in the working directory, where a relative path would have ended up had it not been
  // refused.
  EXPECT_FALSE(IsFolder("relative"));
  EXPECT_EQ(temp.ReadText("x/file"), "in the way");
}

struct Seen {
  std::string folder;
  std::string name;
  bool isFolder;
  std::string Path() const { return folder + "/" + name; }
};

// Keeps the calls of one listing in order and can answer one of them with false. With the defaults
// it never stops: no listing reaches index SIZE_MAX, and no entry has an empty name.
struct Recorder {
  std::vector<Seen> seen;
  size_t stopAt = SIZE_MAX;  // the index of the call that answers false
  std::string stopName;      // or the name that does

  static bool Callback(const QvString& folder, const QvString& name, bool isFolder, void* user) {
    Recorder* self = static_cast<Recorder*>(user);
    // Recorded before the answer is worked out, so the entry that stops the listing is the last
    // one in seen.
    self->seen.push_back(Seen{folder.CStr(), name.CStr(), isFolder});
    // After the push, size() - 1 is the index of this call. With stopAt = 1 the first call
    // compares 0 and goes on, the second compares 1 and answers false.
    return self->seen.size() - 1 != self->stopAt && self->stopName != name.CStr();
  }
};

// A small tree with hidden entries at several levels.
void MakeTree(const TempFolder& temp) {
  // Parents stand before their children, so each folder is there before something is put into it.
  for (const char* folder : {"t", "t/a", "t/a/deep", "t/b", "t/.hidden", "t/a/.cache"})
    ASSERT_TRUE(temp.MakeFolder(folder));
  for (const char* file : {"t/one.txt", "t/a/two.txt", "t/a/deep/three.txt", "t/b/four.txt", "t/.dot",
                           "t/.hidden/secret.txt", "t/a/.cache/x", "t/a/.swap"})
    ASSERT_TRUE(temp.WriteText(file, file));
}

TEST(QvFileSystem, EnumerateListsPreOrderAndSkipsHidden) {
  TempFolder temp;
  MakeTree(temp);
  const std::string root = temp.Sub("t");
  Recorder all;
  // The root is given with a trailing slash, yet the expected paths hold single slashes, so the
  // folder passed to the callback must come without it.
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(root + "/"), true, Recorder::Callback, &all), kQvFileSuccess);

  std::set<std::string> paths;
  for (const Seen& s : all.seen) {
    paths.insert(s.Path());
    // The flag is compared with what the system says about the same path.
    EXPECT_EQ(s.isFolder, IsFolder(s.Path())) << s.Path();
  }
  // Nothing below a hidden folder appears, even when its own name has no dot: "secret.txt" and "x"
  // are left out along with their folders.
  const std::set<std::string> expected = {
      root + "/one.txt",          root + "/a", root + "/a/two.txt", root + "/a/deep",
      root + "/a/deep/three.txt", root + "/b", root + "/b/four.txt"};
  EXPECT_EQ(paths, expected);
  // The set drops repeats and order, so the count is what shows an entry reported twice.
  EXPECT_EQ(all.seen.size(), expected.size());
  // Pre-order: a folder's contents come right after it, before anything
  // outside it.
  for (size_t i = 0; i < all.seen.size(); ++i) {
    if (!all.seen[i].isFolder) continue;
    // The slash keeps a sibling whose name merely begins the same from counting as a child.
    const std::string inside = all.seen[i].Path() + "/";
    // j runs over the entries directly after the folder that lie under it. For "t/a" these are
    // "two.txt", "deep" and "three.txt" in some valid order, so j - i - 1 is 3. If one of them
    // came later, the run would be shorter than the count over the whole list.
    size_t j = i + 1;
    while (j < all.seen.size() && all.seen[j].folder.rfind(all.seen[i].Path(), 0) == 0) ++j;
    const size_t children = static_cast<size_t>(std::count_if(
        all.seen.begin(), all.seen.end(), [&](const Seen& s) { return s.Path().rfind(inside, 0) == 0; }));
    EXPECT_EQ(j - i - 1, children) << all.seen[i].Path();
  }

  Recorder top;
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(root), false, Recorder::Callback, &top), kQvFileSuccess);
  // "one.txt", "a" and "b"; the two dot entries are hidden and nothing deeper is visited.
  EXPECT_EQ(top.seen.size(), 3u);
  for (const Seen& s : top.seen) EXPECT_EQ(s.folder, root);
}

TEST(QvFileSystem, EnumerateStops) {
  TempFolder temp;
  MakeTree(temp);
  const std::string root = temp.Sub("t");
  Recorder second;
  second.stopAt = 1;
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(root), true, Recorder::Callback, &second),
            kQvFileEnumerationStopped);
  EXPECT_EQ(second.seen.size(), 2u);

  // A stop deep inside ends the whole listing.
  Recorder inside;
  inside.stopName = "three.txt";
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(root), true, Recorder::Callback, &inside),
            kQvFileEnumerationStopped);
  // Must end the test on an empty list, since back() below would be undefined.
  ASSERT_FALSE(inside.seen.empty());
  EXPECT_EQ(inside.seen.back().name, "three.txt");
  EXPECT_EQ(inside.seen.back().folder, root + "/a/deep");

  // A folder answered with false is not entered either.
  Recorder atFolder;
  atFolder.stopName = "deep";
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(root), true, Recorder::Callback, &atFolder),
            kQvFileEnumerationStopped);
  // The order among siblings is not fixed, so the test only asks that the one file inside "deep"
  // was never reported.
  for (const Seen& s : atFolder.seen) EXPECT_NE(s.name, "three.txt");
}

TEST(QvFileSystem, EnumerateEdgeCases) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("empty"));
  ASSERT_TRUE(temp.WriteText("file", "x"));
  // One recorder serves all four calls, so its empty list at the end shows that neither an empty
  // folder nor a failed listing calls back.
  Recorder none;
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(temp.Sub("empty")), true, Recorder::Callback, &none),
            kQvFileSuccess);
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(QvString(""), true, Recorder::Callback, &none), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(temp.Sub("missing")), true, Recorder::Callback, &none),
            kQvFileNotFound);
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(temp.Sub("file")), true, Recorder::Callback, &none),
            kQvFileNotFound);
  EXPECT_TRUE(none.seen.empty());
}

TEST(QvFileSystem, EnumerateDoesNotFollowLinks) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("t"));
  ASSERT_TRUE(temp.MakeFolder("t/sub"));
  ASSERT_TRUE(temp.WriteText("t/sub/f", "x"));
  // "up" leads from t/sub back to t. A listing that entered it would meet "sub" again and go
  // round.
  ASSERT_EQ(::symlink("..", temp.Sub("t/sub/up").c_str()), 0);  // a cycle
  ASSERT_EQ(::symlink("f", temp.Sub("t/sub/to-file").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", temp.Sub("t/dangling").c_str()), 0);
  Recorder all;
  EXPECT_EQ(QvFileSystem::EnumerateDirectory(S(temp.Sub("t")), true, Recorder::Callback, &all),
            kQvFileSuccess);
  std::set<std::string> seen;
  for (const Seen& s : all.seen) seen.insert(s.name + (s.isFolder ? "/" : ""));
  // A link carries the folder flag of its target, hence "up/" with a slash, but is not entered.
  // The dangling link is still listed, as a non-folder.
  EXPECT_EQ(seen, (std::set<std::string>{"sub/", "f", "up/", "to-file", "dangling"}));
  // Entering "up" would only bring names that the set already holds, so just the count can reveal
  // it.
  EXPECT_EQ(all.seen.size(), 5u);
}

TEST(QvFileSystem, IdentityFollowsLinks) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("a"));
  ASSERT_TRUE(temp.MakeFolder("b"));
  ASSERT_TRUE(temp.WriteText("a/f", "x"));
  ASSERT_EQ(::symlink("a", temp.Sub("to-a").c_str()), 0);
  ASSERT_EQ(::symlink("a/f", temp.Sub("to-f").c_str()), 0);
  QvFileIdentity a, b, toA, f, toF;
  ASSERT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("a")), a), kQvFileSuccess);
  ASSERT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("b")), b), kQvFileSuccess);
  ASSERT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("to-a/")), toA), kQvFileSuccess);
  ASSERT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("a/f")), f), kQvFileSuccess);
  ASSERT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("to-f")), toF), kQvFileSuccess);
  // Different paths to the same object compare equal, while a folder and the file in it do not.
  EXPECT_EQ(a, toA);
  EXPECT_EQ(f, toF);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == f);
  QvFileIdentity none;
  EXPECT_EQ(QvFileSystem::GetIdentity(S(temp.Sub("missing")), none), kQvFileNotFound);
  EXPECT_EQ(QvFileSystem::GetIdentity(QvString(""), none), kQvFileBadPath);
}

TEST(QvFileSystem, CanonicalPathFollowsLinksAndDots) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("real"));
  ASSERT_TRUE(temp.WriteText("real/file", "x"));
  ASSERT_EQ(::symlink("real", temp.Sub("link").c_str()), 0);
  QvString real;
  // The reference is the canonical path of the plain file, not temp.Path() with a name added, as
  // the temporary folder may itself be reached through a link.
  ASSERT_EQ(QvFileSystem::GetCanonicalPath(S(temp.Sub("real/file")), real), kQvFileSuccess);
  QvString out;
  for (const std::string& path :
       {temp.Sub("link/file"), temp.Sub("real/./../real/file"), temp.Sub("link/../real/file")}) {
    ASSERT_EQ(QvFileSystem::GetCanonicalPath(S(path), out), kQvFileSuccess) << path;
    EXPECT_STREQ(out.CStr(), real.CStr()) << path;
  }
  // On failure the output must keep its old text, so the marker has to survive both calls below.
  out.Assign("kept");
  EXPECT_EQ(QvFileSystem::GetCanonicalPath(S(temp.Sub("real/missing")), out), kQvFileNotFound);
  EXPECT_EQ(QvFileSystem::GetCanonicalPath(QvString(), out), kQvFileBadPath);
  EXPECT_STREQ(out.CStr(), "kept");
}

TEST(QvFileSystem, DeleteFile) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("readonly", "x"));
  // Removing a name needs write permission on the folder, not on the file, so a read-only file can
  // be deleted.
  ASSERT_EQ(::chmod(temp.Sub("readonly").c_str(), 0444), 0);
  ASSERT_TRUE(temp.MakeFolder("folder"));
  EXPECT_EQ(QvFileSystem::DeleteFile(QvString("")), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::DeleteFile(S(temp.Sub("missing"))), kQvFileNotFound);
  // A folder is answered as if no such file existed, and it stays.
  EXPECT_EQ(QvFileSystem::DeleteFile(S(temp.Sub("folder"))), kQvFileNotFound);
  EXPECT_TRUE(IsFolder(temp.Sub("folder")));
  EXPECT_EQ(QvFileSystem::DeleteFile(S(temp.Sub("readonly"))), kQvFileSuccess);
  EXPECT_FALSE(QvFileSystem::FileExists(S(temp.Sub("readonly"))));
}

// MoveFile takes the target folder, and the file keeps its name there. The refusals come first,
// each checked to leave both sides as they were.
TEST(QvFileSystem, MoveFileNeverReplaces) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("to"));
  ASSERT_TRUE(temp.WriteText("moving", "mover"));
  ASSERT_TRUE(temp.WriteText("taken", "mine"));
  ASSERT_TRUE(temp.WriteText("to/taken", "theirs"));
  ASSERT_TRUE(temp.MakeFolder("to/folder"));
  ASSERT_TRUE(temp.WriteText("folder", "file named like a folder there"));
  const QvString to = S(temp.Sub("to"));

  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("taken")), to), kQvFileExists);
  EXPECT_EQ(temp.ReadText("taken"), "mine");
  EXPECT_EQ(temp.ReadText("to/taken"), "theirs");
  // A folder holding the name blocks the move just as a file does.
  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("folder")), to), kQvFileExists);
  EXPECT_TRUE(IsFolder(temp.Sub("to/folder")));
  EXPECT_EQ(temp.ReadText("folder"), "file named like a folder there");

  EXPECT_EQ(QvFileSystem::MoveFile(QvString(""), to), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("moving")), QvString("")), kQvFileBadPath);
  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("missing")), to), kQvFileNotFound);
  // Only files are moved: a folder as the source counts as not found.
  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("to/folder")), S(temp.Path())), kQvFileNotFound);
  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("moving")), S(temp.Sub("nowhere"))), kQvFileNotFound);

  EXPECT_EQ(QvFileSystem::MoveFile(S(temp.Sub("moving")), S(temp.Sub("to/"))), kQvFileSuccess);
  EXPECT_EQ(temp.ReadText("to/moving"), "mover");
  EXPECT_FALSE(QvFileSystem::FileExists(S(temp.Sub("moving"))));
}

}  // namespace
