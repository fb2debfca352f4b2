/*
 * Feeds path strings through the helpers, mostly from tables of inputs and expected results; the
 * tests create no files for them. Combine() joins what it is given, while CombineChecked() accepts
 * only a single plain name and must then agree with Combine(). The root "/" keeps coming back as a
 * special case, because its separator is the whole path and must survive trimming.
 */
#include "foundation/qv_path.h"

#include <gtest/gtest.h>

namespace {

TEST(QvPath, IsDriveRootIsTheRootAlone) {
  EXPECT_TRUE(QvPath::IsDriveRoot(QvString("/")));
  for (const char* p : {"", "//", "/a", "a", "C:\\"}) EXPECT_FALSE(QvPath::IsDriveRoot(QvString(p))) << p;
}

TEST(QvPath, Combine) {
  struct Case {
    const char* folder;
    const char* name;
    const char* result;
  };
  // One separator ends up between the parts, however many they bring: "/a/" and "/b/" give "/a/b".
  // An empty folder adds none, so "b" stays relative.
  for (const Case& c :
       {Case{"/a", "b", "/a/b"}, Case{"/a/", "/b/", "/a/b"}, Case{"/", "b", "/b"}, Case{"", "b", "b"},
        Case{"/a", "", "/a"}, Case{"/", "", "/"}, Case{"/", "/", "/"}, Case{"a/b", "c/d", "a/b/c/d"}}) {
    EXPECT_STREQ(QvPath::Combine(QvString(c.folder), QvString(c.name)).CStr(), c.result)
        << c.folder << " + " << c.name;
  }
  QvString out("old");
  QvPath::Combine(out, QvString("/x"), QvString("y"));
  EXPECT_STREQ(out.CStr(), "/x/y");
}

TEST(QvPath, CombineCheckedRefusesNamesThatLeaveTheFolder) {
  const QvString folder("/presets");
  // A backslash is refused like a slash, even though '/' is the separator used for joining.
  for (const char* bad : {"", ".", "..", "../etc", "a/b", "/etc", "a\\..\\b", "..\\x", "x/"}) {
    QvString out("untouched");
    EXPECT_FALSE(QvPath::CombineChecked(folder, QvString(bad), out)) << bad;
    EXPECT_STREQ(out.CStr(), "untouched");
  }
  // Dots are harmful only as the entire name "." or "..", so "..hidden", "a..b" and "..." pass.
  for (const char* good : {"clean.vorn", "..hidden", "a..b", "\xC3\xA9t\xC3\xA9.wav", "..."}) {
    QvString out;
    EXPECT_TRUE(QvPath::CombineChecked(folder, QvString(good), out)) << good;
    EXPECT_STREQ(out.CStr(), QvPath::Combine(folder, QvString(good)).CStr());
  }
}

TEST(QvPath, GetFileNameAndDirectory) {
  struct Case {
    const char* path;
    const char* name;
    const char* directory;
  };
  // A trailing separator is ignored when finding the name, so "/a/b/" gives "b". The directory
  // keeps its own trailing separator, or is empty if the path has none.
  for (const Case& c :
       {Case{"/a/b.txt", "b.txt", "/a/"}, Case{"/a/b/", "b", "/a/"}, Case{"/a/", "a", "/"},
        Case{"/", "", "/"}, Case{"", "", ""}, Case{"b.txt", "b.txt", ""}, Case{"/top", "top", "/"}}) {
    EXPECT_STREQ(QvPath::GetFileName(QvString(c.path)).CStr(), c.name) << c.path;
    EXPECT_STREQ(QvPath::GetDirectory(QvString(c.path)).CStr(), c.directory) << c.path;
  }
  EXPECT_STREQ(QvPath::CombineFileName(QvString("/old/place/song.wav"), QvString("/new")).CStr(),
               "/new/song.wav");
}

TEST(QvPath, SplitExtension) {
  struct Case {
    const char* path;
    uint32_t max;
    const char* base;
    const char* extension;
  };
  // The limit counts characters, not bytes: the accented extension takes four bytes but passes a
  // limit of 3. An extension that is too long or empty stays in the base, dot included, and a dot
  // in a folder name does not count.
  for (const Case& c : {Case{"/x/song.wav", 4, "song", "wav"}, Case{"/x/song.wav", 2, "song.wav", ""},
                        Case{"/x/song.", 4, "song.", ""}, Case{"/x/.cfg", 6, "", "cfg"},
                        Case{"/x/noext", 6, "noext", ""}, Case{"a.b.c", 1, "a.b", "c"},
                        Case{"/x/\xC3\xA9t\xC3\xA9.\xC3\xA9xt", 3, "\xC3\xA9t\xC3\xA9", "\xC3\xA9xt"},
                        Case{"/dir.d/file", 6, "file", ""}}) {
    // Stale contents show that both outputs are replaced, even when there is no extension.
    QvString base("stale");
    QvString extension("stale");
    QvPath::SplitExtension(QvString(c.path), base, extension, c.max);
    EXPECT_STREQ(base.CStr(), c.base) << c.path;
    EXPECT_STREQ(extension.CStr(), c.extension) << c.path;
  }
  QvString same("/p/take.aif");
  QvString extension;
  QvPath::SplitExtension(same, same, extension, 3);  // the path may be an output too
  EXPECT_STREQ(same.CStr(), "take");
  EXPECT_STREQ(extension.CStr(), "aif");
}

TEST(QvPath, EnsureSuffixIgnoresCase) {
  QvString name("Lead.IWV");
  QvPath::EnsureSuffix(name, QvString(".iwv"));
  EXPECT_STREQ(name.CStr(), "Lead.IWV");
  QvPath::EnsureSuffix(name, QvString(".txt"));
  EXPECT_STREQ(name.CStr(), "Lead.IWV.txt");
  // Here the name is shorter than the suffix, so there are not enough characters to compare.
  QvString shortName("v");
  QvPath::EnsureSuffix(shortName, QvString(".vorn"));
  EXPECT_STREQ(shortName.CStr(), "v.vorn");
}

TEST(QvPath, SetTrailingSeparator) {
  struct Case {
    const char* path;
    bool present;
    const char* result;
  };
  // Removing the separator from "/" would leave nothing, so the root stays as it is; adding one to
  // an empty path makes it the root.
  for (const Case& c :
       {Case{"/a", true, "/a/"}, Case{"/a/", true, "/a/"}, Case{"/a/", false, "/a"}, Case{"/a", false, "/a"},
        Case{"/", false, "/"}, Case{"/", true, "/"}, Case{"", true, "/"}, Case{"", false, ""}}) {
    QvString path(c.path);
    QvPath::SetTrailingSeparator(path, c.present);
    EXPECT_STREQ(path.CStr(), c.result) << c.path << ' ' << c.present;
  }
}

TEST(QvPath, StoredBackslashPathsAreConverted) {
  EXPECT_STREQ(QvPath::FromStored(QvString("IRs\\Cab\\a.wav")).CStr(), "IRs/Cab/a.wav");
  const QvString plain("/already/fine");
  const QvString converted = QvPath::FromStored(plain);
  // Without a backslash there is nothing to change, and the result shares the original's storage.
  EXPECT_TRUE(converted.SharesBlockWith(plain));
  EXPECT_STREQ(QvPath::GetFileName(QvPath::FromStored(QvString("x\\y.wav"))).CStr(), "y.wav");
}

}  // namespace
