/*
 * Checks how preferences objects hold settings in memory and merge them into a JSON file when
 * saved. The fixture points XDG_CONFIG_HOME at a fresh folder, so the objects have to be created
 * in the test bodies, after SetUp(). Objects made with the same names share one file, which lets a
 * test play several programs at once. The central rule is that Save() writes the keys set since
 * the object's last save over what the file holds now, and leaves the rest of the file alone.
 * Results are mostly read back through OnDisk(), which does not depend on Load().
 */
#include "foundation/qv_preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/qv_json.h"

namespace {

// Every test gets its own application-data folder.
class QvPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Unset and empty are different states, so TearDown() needs the flag to restore the right one.
    hadOld_ = old != nullptr;
    // Copied because the setenv() below may invalidate the pointer from getenv().
    if (hadOld_) old_ = old;
    // The process id and the test name keep test runs in parallel out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_prefs_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended before TearDown() may have left under the same name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path File() const { return folder_ / "Acme" / "Amp" / "Amp.prefs"; }
  // A missing file gives an empty string.
  std::string FileText() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Works only after a QvPreferences has been constructed, because that creates the product
  // folder. Without the folder the stream fails to open and nothing is written or reported.
  void WriteFile(const std::string& text) const {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // The file's object, parsed.
  QvVariant OnDisk() const {
    const std::string text = FileText();
    QvBuffer buffer;
    buffer.Append(text.data(), text.size());
    QvVariant value;
    // A failed parse marks the test as failed but does not stop it; the caller still gets a value.
    EXPECT_TRUE(QvJson::Parse(buffer, value)) << text;
    return value;
  }

  std::filesystem::path folder_;
  bool hadOld_ = false;
  std::string old_;
};

QvVariant Int(int32_t value) {
  return QvVariant(value);
}

TEST_F(QvPreferencesTest, TheFileLiesInTheProductFolderUnderTheNameOrTheProduct) {
  QvPreferences byProduct("Acme", "Amp", "", 0);
  EXPECT_STREQ(byProduct.GetPath().CStr(), File().c_str());
  // The constructor creates the folder but not the file.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Acme" / "Amp"));
  EXPECT_FALSE(std::filesystem::exists(File()));  // nothing written before a save
  QvPreferences byName("Acme", "Amp", "Other", QvPreferences::kQvPreferencesUserScope);
  EXPECT_STREQ(byName.GetPath().CStr(), (folder_ / "Acme" / "Amp" / "Other.prefs").c_str());
  EXPECT_FALSE(byName.keyPaths);
  EXPECT_TRUE(QvPreferences("Acme", "Amp", "", QvPreferences::kQvPreferencesKeyPaths).keyPaths);
}

TEST_F(QvPreferencesTest, SettingsSurviveASaveAndALoad) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  prefs.SetValue("Tuner", Int(440));
  prefs.SetValue("Path", QvVariant::FromCString("/home/u/ir"));
  prefs.SetValue("Nothing", QvVariant());
  ASSERT_TRUE(prefs.Save());
  EXPECT_NE(FileText().find("\"Nothing\" : null"), std::string::npos) << FileText();
  QvPreferences again("Acme", "Amp", "", 0);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetValue("Tuner", Int(0)).ToInt32(), 440);
  EXPECT_STREQ(again.GetValue("Path", QvVariant()).GetString().CStr(), "/home/u/ir");
  // A stored null loads as Empty, which is not the default.
  EXPECT_EQ(again.GetValue("Nothing", Int(5)).GetType(), kQvVariantEmpty);
  // For HasValue() a stored null counts as absent, although GetValue() has just treated the key as
  // present.
  EXPECT_FALSE(again.HasValue("Nothing"));
  EXPECT_TRUE(again.HasValue("Tuner"));
}

TEST_F(QvPreferencesTest, GetValueGivesTheDefaultOnlyForAMissingKey) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  prefs.SetValue("n", QvVariant::FromCString("text"));
  EXPECT_EQ(prefs.GetValue("missing", Int(7)).ToInt32(), 7);
  const QvVariant stored = prefs.GetValue("n", Int(7));
  EXPECT_EQ(stored.GetType(), kQvVariantString);  // the stored type wins
  EXPECT_FALSE(prefs.HasValue("missing"));
  QvVariant out(int32_t{1});
  // This overload replaces the type of the output along with its value: the integer becomes a
  // bool.
  prefs.GetValue(out, "missing", QvVariant(true));
  EXPECT_EQ(out.GetType(), kQvVariantBool);
}

TEST_F(QvPreferencesTest, TwoObjectsOnOneFileKeepEachOthersMembers) {
  QvPreferences a("Acme", "Amp", "", 0);
  QvPreferences b("Acme", "Amp", "", 0);
  a.Load();
  b.Load();
  a.SetValue("fromA", Int(1));
  b.SetValue("fromB", Int(2));
  ASSERT_TRUE(a.Save());
  // b loaded before a saved and knows nothing of fromA. The member survives only because Save()
  // starts from the file's present contents.
  ASSERT_TRUE(b.Save());
  const QvVariant disk = OnDisk();
  EXPECT_EQ(disk.MemberConst("fromA").ToInt32(), 1);
  EXPECT_EQ(disk.MemberConst("fromB").ToInt32(), 2);
}

TEST_F(QvPreferencesTest, ASaveNeverRevertsANewerValueItDidNotSet) {
  QvPreferences a("Acme", "Amp", "", QvPreferences::kQvPreferencesKeyPaths);
  a.SetValue("shared", Int(1));
  a.SetValue("Vorn.dir", QvVariant::FromCString("a"));
  ASSERT_TRUE(a.Save());
  QvPreferences b("Acme", "Amp", "", QvPreferences::kQvPreferencesKeyPaths);
  ASSERT_TRUE(b.Load());
  // a changes both; b, still holding the old values, saves something else.
  a.SetValue("shared", Int(2));
  a.SetValue("Vorn.dir", QvVariant::FromCString("newer"));
  ASSERT_TRUE(a.Save());
  b.SetValue("Vorn.page", Int(3));
  b.SetValue("other", Int(4));
  // b still holds 1 and "a" in memory, and writing all it has would bring them back. The merge
  // also works inside nested objects: it sets page within Vorn and does not replace Vorn as a
  // whole, which would lose the newer dir.
  ASSERT_TRUE(b.Save());
  QvVariant disk = OnDisk();
  EXPECT_EQ(disk.MemberConst("shared").ToInt32(), 2);
  EXPECT_STREQ(disk.MemberConst("Vorn").MemberConst("dir").GetString().CStr(), "newer");
  EXPECT_EQ(disk.MemberConst("Vorn").MemberConst("page").ToInt32(), 3);
  EXPECT_EQ(disk.MemberConst("other").ToInt32(), 4);
  // What a saved once is not written again by its next save.
  b.SetValue("shared", Int(9));
  ASSERT_TRUE(b.Save());
  a.SetValue("late", Int(1));
  // a did set shared to 2, but that change was already saved, so this save writes only late and
  // b's 9 stays.
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(OnDisk().MemberConst("shared").ToInt32(), 9);
}

TEST_F(QvPreferencesTest, TwoProcessesSavingAtOnceLoseNothing) {
  constexpr int kRounds = 30;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // The children use different keys but the same file. Reading, merging and writing must be one
    // exclusive step across processes, or a save based on an older read would drop the other
    // child's latest key.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      QvPreferences prefs("Acme", "Amp", "", 0);
      bool ok = true;
      for (int i = 0; i < kRounds; ++i) {
        prefs.SetValue(QvString(("p" + std::to_string(c) + "_" + std::to_string(i)).c_str()), QvVariant(i));
        // Save() stands first so that it still runs after an earlier failure.
        ok = prefs.Save() && ok;
      }
      // Ends the child without returning to the test runner, which would run TearDown() and delete
      // the folder the other child is using. It also avoids flushing output buffered by the parent
      // a second time.
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only if the child exited normally, so a crash is ruled out
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QvPreferences prefs("Acme", "Amp", "", 0);
  ASSERT_TRUE(prefs.Load());
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kRounds; ++i) {
      const std::string key = "p" + std::to_string(c) + "_" + std::to_string(i);
      // The default -1 is never a stored value, so a lost key cannot pass for a saved one.
      EXPECT_EQ(prefs.GetValue(QvString(key.c_str()), Int(-1)).ToInt32(), i) << key;
    }
  }
}

TEST_F(QvPreferencesTest, WithoutKeyPathsADottedKeyIsOneTopLevelMember) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  prefs.SetValue("Vorn.LastFileDir", QvVariant::FromCString("/p"));
  ASSERT_TRUE(prefs.Save());
  const QvVariant disk = OnDisk();
  EXPECT_STREQ(disk.MemberConst("Vorn.LastFileDir").GetString().CStr(), "/p");
  EXPECT_EQ(disk.MemberConst("Vorn").GetType(), kQvVariantEmpty);
}

TEST_F(QvPreferencesTest, KeyPathsWalkAndCreateNestedObjects) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  prefs.EnableKeyPaths();
  prefs.SetValue("x.y.z", Int(1));
  const QvVariant& x = prefs.GetRoot().MemberConst("x");
  ASSERT_EQ(x.GetType(), kQvVariantDictionary);
  ASSERT_EQ(x.MemberConst("y").GetType(), kQvVariantDictionary);
  EXPECT_EQ(prefs.GetValue("x.y.z", Int(0)).ToInt32(), 1);
  // A missing object on the way gives the default, just as a missing last member does.
  EXPECT_EQ(prefs.GetValue("x.q.z", Int(8)).ToInt32(), 8);
  EXPECT_EQ(prefs.GetRoot().MemberConst("x").MemberConst("q").GetType(), kQvVariantEmpty);  // nothing inserted
  EXPECT_EQ(prefs.GetValue("x.y", Int(0)).GetType(), kQvVariantDictionary);
  // Keys that do not split address the whole key at the top.
  prefs.SetValue(".odd", Int(2));
  EXPECT_EQ(prefs.GetRoot().MemberConst(".odd").ToInt32(), 2);
  EXPECT_EQ(prefs.GetValue(".odd", Int(0)).ToInt32(), 2);
  // A member on the way that is not an object becomes one.
  prefs.SetValue("n", Int(5));
  // The stored 5 is lost here: n turns into an object to hold m.
  prefs.SetValue("n.m", Int(6));
  EXPECT_EQ(prefs.GetValue("n.m", Int(0)).ToInt32(), 6);
  ASSERT_TRUE(prefs.Save());
  const QvVariant disk = OnDisk();
  EXPECT_EQ(disk.MemberConst("x").MemberConst("y").MemberConst("z").ToInt32(), 1);
  EXPECT_EQ(disk.MemberConst("n").MemberConst("m").ToInt32(), 6);
  // A key without a dot is the same member as with key paths off.
  QvPreferences flat("Acme", "Amp", "", 0);
  ASSERT_TRUE(flat.Load());
  EXPECT_EQ(flat.GetValue(".odd", Int(0)).ToInt32(), 2);
}

TEST_F(QvPreferencesTest, ProductKeysNestUnderTheProductInTheSharedFile) {
  QvPreferences vorn("Acme", "Amp", "", QvPreferences::kQvPreferencesKeyPaths);
  QvPreferences kesh("Acme", "Amp", "", QvPreferences::kQvPreferencesKeyPaths);
  WriteFile("{\"LastFileDir\": \"/old\"}");
  ASSERT_TRUE(kesh.Load());
  vorn.SetValue("Vorn.LastFileDir", QvVariant::FromCString("/v"));
  ASSERT_TRUE(vorn.Save());
  // vorn's save changes only the file; kesh sees it after loading again.
  ASSERT_TRUE(kesh.Load());
  // A nested key does not fall back to the top-level member of the same name, which is still
  // there.
  EXPECT_EQ(kesh.GetValue("Kesh.LastFileDir", QvVariant()).GetType(), kQvVariantEmpty);
  EXPECT_STREQ(kesh.GetValue("LastFileDir", QvVariant()).GetString().CStr(), "/old");
  EXPECT_STREQ(kesh.GetValue("Vorn.LastFileDir", QvVariant()).GetString().CStr(), "/v");
}

// A single dot at the end is dropped, so "a." gives one part. An empty part elsewhere makes the
// split fail with an empty list, and a key without a dot is a path of one part.
TEST_F(QvPreferencesTest, SplitKeyPathCases) {
  struct Case {
    const char* key;
    bool result;
    const char* parts;  // joined by '|'
  } cases[] = {
      {"a.b.c", true, "a|b|c"}, {"abc", true, "abc"}, {"a.", true, "a"},   {".a", false, ""},
      {"a..b", false, ""},      {"", false, ""},      {".", false, ""},   {"\xc3\xa9.x", true, "\xc3\xa9|x"},
  };
  for (const Case& c : cases) {
    QvArray<QvString> parts;
    // The old entry must disappear on failure as well as on success.
    parts.Append(QvString("stale"));
    EXPECT_EQ(QvPreferences::SplitKeyPath(c.key, parts), c.result) << c.key;
    std::string joined;
    for (uint32_t i = 0; i < parts.GetCount(); ++i) joined += std::string(i ? "|" : "") + parts[i].CStr();
    EXPECT_EQ(joined, c.parts) << c.key;
  }
}

TEST_F(QvPreferencesTest, AFileThatIsNotAnObjectIsNotLoadedAndIsReplacedBySaving) {
  // The second text is valid JSON but an array, so parsing alone is not enough for Load() to
  // accept it.
  for (const char* text : {"this is not json {", "[1, 2, 3]"}) {
    QvPreferences prefs("Acme", "Amp", "", 0);
    prefs.SetValue("kept", Int(1));
    WriteFile(text);
    EXPECT_FALSE(prefs.Load()) << text;
    // A failed load leaves the settings in memory untouched.
    EXPECT_EQ(prefs.GetValue("kept", Int(0)).ToInt32(), 1) << text;
    ASSERT_TRUE(prefs.Save());
    const QvVariant disk = OnDisk();
    // The count shows that nothing of the old contents was merged in.
    EXPECT_EQ(disk.GetCount(), 1u) << text;
    EXPECT_EQ(disk.MemberConst("kept").ToInt32(), 1) << text;
  }
}

TEST_F(QvPreferencesTest, AMissingFileIsNoErrorForSaveButIsForLoad) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  EXPECT_FALSE(prefs.Load());
  prefs.SetValue("k", Int(1));
  // Without a file there is nothing to merge with, so the first save creates it.
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(QvPreferencesTest, MembersOnlyOnDiskStay) {
  QvPreferences prefs("Acme", "Amp", "", 0);
  WriteFile("{\"theirs\": {\"deep\": [1, 2]}, \"mine\": 0}");
  // The object never loaded the file, so theirs can only come from the merge during the save.
  prefs.SetValue("mine", Int(5));
  ASSERT_TRUE(prefs.Save());
  // Fixes the exact layout too: one space of indent per level, the short array on one line and a
  // final newline. mine now comes before theirs, the reverse of the order in the file above.
  EXPECT_EQ(FileText(), "{\n \"mine\" : 5,\n \"theirs\" : {\n  \"deep\" : [ 1, 2 ]\n }\n}\n");
}

}  // namespace
