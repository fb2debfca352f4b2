// Where skin files are looked for, includes of other files, and what the
// loader answers for faulty input.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/tests/skin_fixture.h"

namespace {

std::string Zq(const std::string& body) {
  std::string text = "<zq>";
  text += body;
  return text += "</zq>";
}

// Built by appending: chains of + from a literal set off a false
// -Wrestrict in optimised builds.
std::string Script(const std::string& file, const std::string& attributes = "",
                   const std::string& scriptAttributes = "") {
  // The first set of attributes lands on the outer element, where the id and bounds are read. The
  // second lands on the inner script element, which carries use_script_layout.
  std::string text = "<script_widget ";
  text += attributes;
  text += "><script ";
  text += scriptAttributes;
  text += ">";
  text += file;
  return text += "</script></script_widget>";
}

TEST_F(SkinTest, AFolderInThePathBecomesTheBaseForBareNames) {
  engine.AddDocument("/other/place/a.xml", Zq("<panel_widget/>"));
  engine.AddDocument("/other/place/b.xml", Zq("<knob_widget/>"));
  ZqWidget* out = nullptr;
  ASSERT_EQ(ZqS_LoadSkin(&engine, "/other/place/a.xml", nullptr, parent.get(), true, &out), 0);
  EXPECT_STREQ(ZqS_GetBaseFolder(), "/other/place/");
  // A bare name has no folder of its own, so it is looked up in the one the previous load left
  // behind.
  ASSERT_EQ(ZqS_LoadSkin(&engine, "b.xml", nullptr, parent.get(), true, &out), 0);
  EXPECT_EQ(engine.lastPath, "/other/place/b.xml");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetType(), kZqTypeKnob);
  // A backslash marks a folder too.
  engine.AddDocument("c:\\skins\\c.xml", Zq("<panel_widget/>"));
  ASSERT_EQ(ZqS_LoadSkin(&engine, "c:\\skins\\c.xml", nullptr, parent.get(), true, &out), 0);
  // The base folder keeps its trailing separator, so a file name can be appended as it is.
  EXPECT_STREQ(ZqS_GetBaseFolder(), "c:\\skins\\");
}

TEST_F(SkinTest, AScriptWidgetBringsInTheFirstWidgetOfTheFileBesideIt) {
  // The file holds two top-level widgets. Only the knob is brought in, together with its image;
  // the panel after it is left out.
  Add("inc.xml", Zq("<knob_widget id='knob' left='1' top='2' width='3' height='4'><anchor_pos left='9'/>"
                    "<enabled>no</enabled><image_widget/></knob_widget><panel_widget/>"));
  Add("main.xml",
      Zq("<panel_widget>" + Script("inc.xml", "id='scr1' left='10' top='20' width='30' height='40'") +
         Script("inc.xml", "id='scr2' left='10'", "use_script_layout='yes'") + "</panel_widget>"));
  ASSERT_EQ(Load("main.xml"), 0);
  ASSERT_NE(Only(), nullptr);
  ASSERT_EQ(Only()->GetChildCount(), 2);
  ZqWidget* placed = Only()->GetChild(0);
  EXPECT_EQ(placed->GetType(), kZqTypeKnob);
  // The id of the script element replaces the file's own id knob, so one file can be included
  // twice under different ids.
  EXPECT_EQ(placed->GetId(), ZqFourCC("scr1"));
  // Position and size come from the script element: 10 + 30 gives right 40, and 20 + 40 gives
  // bottom 60.
  EXPECT_EQ(placed->GetBounds(), ZqRect(10, 20, 40, 60));
  EXPECT_EQ(placed->GetLayoutValue(ZqLayout::kLeftMargin), -1);  // the element's layout replaced the file's
  EXPECT_TRUE(placed->IsEnabledInTree(false));                   // so do its enabled and visible flags
  EXPECT_EQ(placed->GetChildCount(), 1);
  ZqWidget* own = Only()->GetChild(1);
  EXPECT_EQ(own->GetId(), ZqFourCC("scr2"));
  // With use_script_layout the element's left='10' is ignored. The file's margin of 9 overrides
  // its left of 1, and its width of 3 and height of 4 give right 12 and bottom 6. The id is still
  // taken from the script element.
  EXPECT_EQ(own->GetBounds(), ZqRect(9, 2, 12, 6));  // its own margin placed it
  EXPECT_EQ(own->GetLayoutValue(ZqLayout::kLeftMargin), 9);
  EXPECT_EQ(engine.lastPath, std::string(kFolder) + "inc.xml");
}

TEST_F(SkinTest, AfterAnIncludeFromAnotherFolderTheIncludingFilesFolderHoldsAgain) {
  engine.AddDocument("/elsewhere/inc.xml", Zq("<panel_widget id='far_'/>"));
  Add("near.xml", Zq("<panel_widget id='near'/>"));
  // The order matters: the bare near.xml comes after the include from /elsewhere/, so it is found
  // only if the base folder was put back in between.
  Add("main.xml",
      Zq("<panel_widget>" + Script("/elsewhere/inc.xml") + Script("near.xml") + "</panel_widget>"));
  ASSERT_EQ(Load("main.xml"), 0);
  ASSERT_NE(Only(), nullptr);
  ASSERT_EQ(Only()->GetChildCount(), 2);
  EXPECT_EQ(engine.lastPath, std::string(kFolder) + "near.xml");
  EXPECT_STREQ(ZqS_GetBaseFolder(), kFolder);
}

TEST_F(SkinTest, AFileIncludingItselfBuildsNothingThereAndEverythingElse) {
  Add("self.xml", Zq("<panel_widget id='top_'>" + Script("self.xml") + "<knob_widget/></panel_widget>"));
  ASSERT_EQ(Load("self.xml"), 0);
  ASSERT_NE(Only(), nullptr);
  ASSERT_EQ(Only()->GetChildCount(), 1);
  EXPECT_EQ(Only()->GetChild(0)->GetType(), kZqTypeKnob);
  // The repeated file is recognised before it is read, so the engine is asked once. The knob after
  // the include shows that the rest of the panel goes on being built.
  EXPECT_EQ(engine.loads, 1);
}

TEST_F(SkinTest, IncludesNestSixteenDeepAndNoDeeper) {
  // f0 includes f1, which includes f2, ... each by another name, so only
  // the depth stops the chain.
  auto name = [](int i) { return std::string("f").append(std::to_string(i)).append(".xml"); };
  for (int i = 0; i < 30; ++i) {
    std::string panel = "<panel_widget id='";
    panel += std::to_string(i);
    panel += "'>";
    panel += Script(name(i + 1));
    panel += "</panel_widget>";
    Add(name(i), Zq(panel));
  }
  ASSERT_EQ(Load("f0.xml"), 0);
  // f0.xml itself plus sixteen includes, f1.xml to f16.xml. The include of f17.xml is refused
  // before the engine is asked for it.
  EXPECT_EQ(engine.loads, 17);
  int depth = 0;
  // Counts the panels that have a child. Those of f0 to f15 each hold the next one, which makes
  // 16; the panel of f16 is built but empty and ends the loop.
  for (ZqWidget* w = Only(); w && w->GetChildCount() == 1; w = w->GetChild(0)) ++depth;
  EXPECT_EQ(depth, 16);
}

TEST_F(SkinTest, TheEnginesLoadCodesPassThroughAndNothingIsBuilt) {
  // Starts out non-null so that the check below proves a failed load clears the out pointer.
  first = parent.get();
  EXPECT_EQ(Load("missing.xml"), ZqTestXmlEngine::kUnreadable);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(LoadText("<zq><panel_widget"), ZqTestXmlEngine::kNoElement);
  EXPECT_EQ(LoadText(""), ZqTestXmlEngine::kNoElement);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST_F(SkinTest, NoEngineOrNoOutPointerIsABadArgument) {
  Add("p.xml", Zq("<panel_widget/>"));
  // Non-null at the start, to show that the pointer is cleared even when the arguments are
  // refused.
  ZqWidget* out = parent.get();
  EXPECT_EQ(
      ZqS_LoadSkin(nullptr, (std::string(kFolder) + "p.xml").c_str(), nullptr, parent.get(), true, &out), -2);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(
      ZqS_LoadSkin(&engine, (std::string(kFolder) + "p.xml").c_str(), nullptr, parent.get(), true, nullptr),
      -2);
  EXPECT_EQ(ZqS_LoadSkin(&engine, nullptr, nullptr, parent.get(), true, &out), -2);
  // All three calls are turned down before anything is read.
  EXPECT_EQ(engine.loads, 0);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST_F(SkinTest, APathThatDoesNotFitIsRefusedAndTheBaseFolderKept) {
  ZqS_SetBaseFolder(kFolder);
  ZqWidget* out = nullptr;
  // Two ways to be too long: here the folder part alone has over 2000 characters, while further
  // down a bare name of 1100 has the base folder put in front of it.
  const std::string longFolder = "/" + std::string(2000, 'd') + "/p.xml";
  EXPECT_EQ(ZqS_LoadSkin(&engine, longFolder.c_str(), nullptr, parent.get(), true, &out), -100);
  const std::string longName(1100, 'n');
  EXPECT_EQ(ZqS_LoadSkin(&engine, longName.c_str(), nullptr, parent.get(), true, &out), -100);
  // The refused path had a folder of its own. It must not become the base, or later bare names
  // would be looked up in the wrong place.
  EXPECT_STREQ(ZqS_GetBaseFolder(), kFolder);
  EXPECT_EQ(engine.loads, 0);
}

}  // namespace
