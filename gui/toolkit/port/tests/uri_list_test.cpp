// The text/uri-list reader other programs' file drops go through, and the
// writer of the window's own file items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/port/uri_list.h"

namespace {

// The payload hands its items out newest first, so each path goes in at the front to bring back
// the order of the text. An item's size counts its closing NUL, hence the size - 1.
std::vector<std::string> Parse(const std::string& text) {
  ZqDragData payload;
  const int32_t added = ZqParseUriList(text.data(), text.size(), &payload);
  std::vector<std::string> paths;
  for (const ZqDragDataItem* i = payload.GetFileItems(); i; i = i->next) {
    EXPECT_EQ(static_cast<const char*>(i->data)[i->size - 1], '\0');
    paths.insert(paths.begin(), std::string(static_cast<const char*>(i->data), i->size - 1));
  }
  EXPECT_EQ(added, static_cast<int32_t>(paths.size()));
  return paths;
}

struct UriCase {
  const char* name;
  std::string text;
  std::vector<std::string> paths;
};

class ZqUriList : public ::testing::TestWithParam<UriCase> {};

TEST_P(ZqUriList, TakesLocalFilesOnly) { EXPECT_EQ(Parse(GetParam().text), GetParam().paths); }

// A bad line costs only itself: "%zz" has no hex digits, "localhostx" is one character longer than
// the host allowed, and "%2" is cut before its second digit, while "%41" gives 4 * 16 + 1 = 65,
// 'A'. The written NUL needs the explicit length 25 (13 + 12 bytes), or the string would end at
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqUriList,
    ::testing::Values(
        UriCase{"OnlyTheGoodLine", "file:///srv/a%20b.wav\r\nhttp://x/y\r\nfile://host/z\r\nfile:///bad%zz\r\n",
                {"/srv/a b.wav"}},
        UriCase{"LfAndNoFinalNewline", "file:///a\nfile:///b", {"/a", "/b"}},
        UriCase{"CommentsAndBlankLines", "# a comment file:///x\r\n\r\nfile:///c\r\n", {"/c"}},
        UriCase{"LocalhostAndCase", "FILE://LocalHost/l%C3%BC\r\nfile://localhostx/n\r\n", {"/l\xc3\xbc"}},
        UriCase{"EscapedNulSkipsTheLine", "file:///a%00b\r\nfile:///ok\r\n", {"/ok"}},
        UriCase{"WrittenNulSkipsTheLine", std::string("file:///a\0b\r\nfile:///ok\r\n", 25), {"/ok"}},
        UriCase{"CutEscapes", "file:///a%2\r\nfile:///b%\r\nfile:///c%41\r\n", {"/cA"}},
        UriCase{"NoPath", "file://\r\nfile:\r\nfile:/x\r\n", {}}),
    [](const ::testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

TEST(ZqUriListBounds, ReadsNoFurtherThanTheSize) {
  const char text[] = "file:///abcdef";
  ZqDragData payload;
  EXPECT_EQ(ZqParseUriList(text, 11, &payload), 1);
  EXPECT_STREQ(static_cast<const char*>(payload.GetFileItems()->data), "/abc");
}

TEST(ZqUriListWrite, WritesExportableFilesThatReadBack) {
  ZqDragData payload;
  const char a[] = "/srv/dnd/b file.wav";
  // The literal is split because the 'e' would otherwise be read as another hex digit of \x9f.
  const char b[] = "/srv/dnd/Gr\xc3\xbc\xc3\x9f" "e.wav";
  payload.AddItem(kZqDragTypeFiles, a, sizeof a)->exportable = 1;
  // Left without the exportable mark, so it must not show up in the text.
  payload.AddItem(kZqDragTypeFiles, "/hidden", 8);
  payload.AddItem(kZqDragTypeFiles, b, sizeof b)->exportable = 1;
  std::string text;
  ASSERT_TRUE(ZqWriteUriList(payload, &text));
  // The item added last is written first.
  EXPECT_EQ(text, "file:///srv/dnd/Gr%C3%BC%C3%9Fe.wav\r\nfile:///srv/dnd/b%20file.wav\r\n");
  EXPECT_EQ(Parse(text), (std::vector<std::string>{b, a}));
}

TEST(ZqUriListWrite, NoExportableFilesNoList) {
  ZqDragData payload;
  payload.AddItem(kZqDragTypeFiles, "/a", 3);
  // Exportable, but not of the file type, so it does not count as a file.
  payload.AddItem(ZqFourCC("tstA"), "x", 1)->exportable = 1;
  // Old content shows that the output is emptied even when the answer is false.
  std::string text = "old";
  EXPECT_FALSE(ZqWriteUriList(payload, &text));
  EXPECT_TRUE(text.empty());
}

}  // namespace
