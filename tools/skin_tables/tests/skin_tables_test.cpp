// The generator over the shipped model panels and variants: the tables it
// makes equal the ones the editor needs, word for word, and each refusal
// stops it with the file, the key and the reason and nothing made.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tools/skin_tables/generator.h"
#include "tools/skin_tables/table_writer.h"
#include "tools/skin_tables/tests/expected_tables.h"

namespace {

namespace fs = std::filesystem;
using iw::skin::fourCC;

Json::Value readJson(const std::string& path) {
  std::ifstream in(path);
  Json::Value v;
  in >> v;
  return v;
}

Json::Value shippedModels() {
  return readJson(std::string(IW_BUNDLE_DIR) + "/models.json");
}

std::string variantDir(const std::string& name) {
  return std::string(IW_VARIANTS_DIR) + "/" + name;
}

iw::skin::ArtIds art() {
  iw::skin::ArtIds ids;
  std::string error;
  EXPECT_TRUE(iw::skin::readArt(std::string(IW_SKIN_TABLES_FIXTURES) + "/art.json", ids, error)) << error;
  return ids;
}

// The model of models.json with that display name.
Json::Value& model(Json::Value& models, const std::string& name) {
  for (Json::Value& m : models["models"]) {
    if (m["name"].asString() == name) return m;
  }
  ADD_FAILURE() << "no model " << name;
  static Json::Value none;
  return none;
}

void expectEntries(const std::vector<iw::skin::SkinEntry>& got, const std::vector<expected::Entry>& want,
                   const char* page) {
  std::vector<const expected::Entry*> mine;
  for (const expected::Entry& e : want) {
    if (std::string(e.page) == page) mine.push_back(&e);
  }
  ASSERT_EQ(got.size(), mine.size()) << page;
  for (size_t i = 0; i < got.size(); ++i) {
    const iw::skin::SkinEntry& g = got[i];
    const expected::Entry& w = *mine[i];
    SCOPED_TRACE(std::string(page) + " entry " + std::to_string(i) + " (" + w.placeholder + ")");
    EXPECT_EQ(g.selector, w.selector);
    EXPECT_EQ(g.second, w.second);
    EXPECT_EQ(g.placeholder, fourCC(w.placeholder));
    ASSERT_EQ(g.rows.size(), w.rows.size());
    for (size_t r = 0; r < g.rows.size(); ++r) {
      const iw::skin::ControlRow& a = g.rows[r];
      const expected::Row& b = w.rows[r];
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ(a.param, b.param);
      EXPECT_EQ(a.control, fourCC(b.control));
      EXPECT_EQ(a.field, fourCC(b.field));
      EXPECT_EQ(a.flags, b.flags);
      EXPECT_EQ(a.second, *b.second == 0 ? 0u : fourCC(b.second));
      EXPECT_EQ(a.display, b.display);
      EXPECT_EQ(a.learn, fourCC(b.learn));
    }
  }
}

struct VariantCase {
  const char* name;
  const std::vector<expected::Entry>* entries;
};

const VariantCase kVariants[] = {
    {"vorn", &expected::kVorn},
    {"kesh", &expected::kKesh},
    {"ulvo", &expected::kUlvo},
};

void PrintTo(const VariantCase& c, std::ostream* os) {
  *os << c.name;
}

class VariantTables : public testing::TestWithParam<VariantCase> {};

TEST_P(VariantTables, EqualTheEditorsTables) {
  iw::skin::VariantTables t;
  std::string error;
  ASSERT_TRUE(iw::skin::buildTables(shippedModels(), variantDir(GetParam().name), t, error)) << error;
  expectEntries(t.pedals, *GetParam().entries, "pedal");
  expectEntries(t.posts, *GetParam().entries, "post");
  expectEntries(t.amps, *GetParam().entries, "amp");
}

INSTANTIATE_TEST_SUITE_P(Shipped, VariantTables, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<VariantCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SkinTables, TheVornOutputsAreTheTablesPanelsAndPages) {
  iw::skin::FolderPages pages(std::string(IW_SKIN_TABLES_FIXTURES) + "/pages");
  iw::skin::Outputs out;
  std::string error;
  ASSERT_TRUE(iw::skin::generate(shippedModels(), variantDir("vorn"), pages, art(), out, error)) << error;
  for (const char* name :
       {"ui_tables_vorn.json", "ui_tables_vorn.cpp", "app-view-stompboxes.xml", "app-view-postfx.xml",
        "app-view-amp.xml", "pedal-woolgather-fuzz.xml", "post-echo-spool.xml", "amp-brightwater-c.xml"}) {
    EXPECT_EQ(out.count(name), 1u) << name;
  }
  EXPECT_EQ(out.size(), 16u) << "ten panels, three pages, two tables, the tooltips";
  // The amp rows' names and the panels' titles: the variant's shortest name
  // among the models of the group.
  EXPECT_NE(out["app-view-amp.xml"].find("<label>Brightwater</label>"), std::string::npos);
  EXPECT_NE(out["amp-brightwater-c.xml"].find("<label>Brightwater</label>"), std::string::npos);
  EXPECT_NE(out["post-twin-deck-adt.xml"].find("<label>ADT</label>"), std::string::npos);
  // An on/off switch whose field has no text of its own gets an LED; the
  // three-way channel switch and a labelled field keep their text.
  EXPECT_NE(out["amp-brightwater-c.xml"].find("<image_widget height=\"14\" id=\"LED1\""), std::string::npos)
      << out["amp-brightwater-c.xml"];
  EXPECT_NE(out["amp-brightwater-c.xml"].find("<text_widget height=\"18\" id=\"CHN2\""), std::string::npos);
  EXPECT_NE(out["post-echo-spool.xml"].find("<text_widget height=\"18\" id=\"LED2\""), std::string::npos);
  EXPECT_EQ(out["post-echo-spool.xml"].find("<text_widget height=\"18\" id=\"LED1\""), std::string::npos);
  // Four pedal placeholders side by side.
  EXPECT_NE(out["app-view-stompboxes.xml"].find("id=\"fx04\" left=\"900\" top=\"0\" width=\"300\""),
            std::string::npos)
      << out["app-view-stompboxes.xml"];
  // Each control's hover hint names its panel and its label.
  EXPECT_NE(out["tooltips.json"].find("\"fx01.SUST\" : \"Woolgather Fuzz: Sustain\""), std::string::npos)
      << out["tooltips.json"];
  EXPECT_NE(out["tooltips.json"].find("\"fx01.BYPS\" : \"Woolgather Fuzz: On/Off\""), std::string::npos);
  // The row words go in as numbers, spelt beside: 0x1003 'SUST' 'PSUS' 1 0 12 'ML01'.
  EXPECT_NE(out["ui_tables_vorn.cpp"].find("{0x00001003u, 0x53555354u, 0x50535553u, 1, 0, 12, 0x4d4c3031u}"),
            std::string::npos);
}

// A fault put into the shipped inputs, and the refusal it must give.
struct Fault {
  const char* name;
  std::function<void(Json::Value& models, Json::Value& variant)> put;
  const char* file;
  const char* key;
  const char* reason;
};

Json::Value& control(Json::Value& models, const char* name, int index) {
  return model(models, name)["ui"]["controls"][index];
}

const Fault kFaults[] = {
    {"AParameterTheModelLacks",
     [](Json::Value& m, Json::Value&) { control(m, "Woolgather Fuzz", 1)["param"] = "Fuzz Face"; },
     "models.json", "Woolgather Fuzz.ui.controls[1].param",
     "\"Fuzz Face\" is not a parameter of Woolgather Fuzz"},
    {"AFloatWithADiscreteDisplayType",
     [](Json::Value& m, Json::Value&) { control(m, "Woolgather Fuzz", 1)["display"] = 18; }, "models.json",
     "Woolgather Fuzz.ui.controls[1].display", "display type 18 needs an int or bool, and 0x1003 is a float"},
    {"ALearnSlotOutsideTheOverlay",
     [](Json::Value& m, Json::Value&) { control(m, "Woolgather Fuzz", 1)["learn"] = "ML26"; }, "models.json",
     "Woolgather Fuzz.ui.controls[1].learn", "\"ML26\" is no learn slot 'ML01' to 'ML25'"},
    {"ALearnSlotTwice",
     [](Json::Value& m, Json::Value&) { control(m, "Woolgather Fuzz", 2)["learn"] = "ML01"; }, "models.json",
     "Woolgather Fuzz.ui.controls[2].learn", "'ML01' stands twice in the panel"},
    {"AControlIdTwice",
     [](Json::Value& m, Json::Value&) { control(m, "Woolgather Fuzz", 3)["control"] = "SUST"; },
     "models.json", "Woolgather Fuzz.ui.controls[3].control", "'SUST' stands twice in the panel"},
    {"AGroupWhoseModelsDifferInKind",
     [](Json::Value& m, Json::Value&) {
       for (Json::Value& p : model(m, "Brightwater B")["interface"]["parameters"]) {
         const Json::Value& hosts = p["host"];
         if (!hosts.empty() && hosts[0].asString() == "0x2001") p["kind"] = "int";
       }
     },
     "models.json", "Brightwater C.ui.controls[2]",
     "0x2001 is float in Brightwater C but int in Brightwater B"},
    {"ARowThatBindsNothing",
     [](Json::Value& m, Json::Value&) {
       Json::Value& c = control(m, "Woolgather Fuzz", 0);
       c.removeMember("param");
       c["id"] = "0x10ff";
     },
     "models.json", "Woolgather Fuzz.ui.controls[0]", "0x10ff binds nothing"},
    {"AnAmpGroupTheListsLack", [](Json::Value&, Json::Value& v) { v["ui"]["amps"][1]["group"] = "0x2b00"; },
     "variant.json", "ui.amps[1].group", "0x2b00 is a group ampGroups lacks"},
    {"APanelBindingOtherIdsThanItsEntry",
     [](Json::Value& m, Json::Value&) {
       Json::Value& controls = model(m, "Woolgather Fuzz")["ui"]["controls"];
       std::swap(controls[1], controls[2]);
     },
     "variant.json", "panelIds",
     "the generated panel fx01 of Woolgather Fuzz binds other ids than its entry"},
    {"ASecondDescriptionOfAGroupsPanel",
     [](Json::Value& m, Json::Value&) { model(m, "Brightwater B")["ui"] = model(m, "Brightwater C")["ui"]; },
     "models.json", "Brightwater B.ui", "which Brightwater C (the group's lowest model id) describes"},
};

void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

class SkinTableFaults : public testing::TestWithParam<Fault> {};

TEST_P(SkinTableFaults, StopTheGeneratorWithFileKeyAndReason) {
  char pattern[] = "/tmp/iw_skin_tables_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  fs::copy(variantDir("vorn"), dir + "/vorn");
  Json::Value models = shippedModels();
  Json::Value variant = readJson(dir + "/vorn/variant.json");
  GetParam().put(models, variant);
  std::ofstream(dir + "/vorn/variant.json") << variant;

  iw::skin::FolderPages pages(std::string(IW_SKIN_TABLES_FIXTURES) + "/pages");
  iw::skin::Outputs out;
  std::string error;
  EXPECT_FALSE(iw::skin::generate(models, dir + "/vorn", pages, art(), out, error));
  EXPECT_TRUE(out.empty()) << "a refused variant makes nothing";
  EXPECT_EQ(error.rfind(std::string(GetParam().file) + ": " + GetParam().key + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Vorn, SkinTableFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return std::string(info.param.name);
                         });

// A page source that hands out the fixture pages with one change.
class EditedPages : public iw::skin::PageSource {
 public:
  EditedPages(std::string page, std::string from, std::string to)
      : page_(std::move(page)), from_(std::move(from)), to_(std::move(to)) {}
  bool Read(const std::string& page, std::string& text) override {
    if (!folder_.Read(page, text)) return false;
    if (page == page_) text.replace(text.find(from_), from_.size(), to_);
    return true;
  }

 private:
  iw::skin::FolderPages folder_{std::string(IW_SKIN_TABLES_FIXTURES) + "/pages"};
  std::string page_, from_, to_;
};

struct PageFault {
  const char* name;
  const char* page;
  const char* from;
  const char* to;
  const char* error;
};

const PageFault kPageFaults[] = {
    {"APlaceholderMissingFromItsPage", "app-view-postfx.xml", "id=\"pfx2\"", "id=\"pfx9\"",
     "app-view-postfx.xml: placeholder 'pfx2' of Echo Spool is missing from the page"},
    {"ATokenWithoutAValue", "app-view-amp.xml", "@AMP_NAME_1@", "@AMP_NAME_9@",
     "app-view-amp.xml: token @AMP_NAME_9@ has no value"},
    {"ARepeatWithoutACount", "app-view-stompboxes.xml", "PEDAL_COUNT", "AMP_COUNT",
     "app-view-stompboxes.xml: the repeated block AMP_COUNT has no count"},
};

void PrintTo(const PageFault& f, std::ostream* os) {
  *os << f.name;
}

class SkinPageFaults : public testing::TestWithParam<PageFault> {};

TEST_P(SkinPageFaults, StopTheGenerator) {
  EditedPages pages(GetParam().page, GetParam().from, GetParam().to);
  iw::skin::Outputs out;
  std::string error;
  EXPECT_FALSE(iw::skin::generate(shippedModels(), variantDir("vorn"), pages, art(), out, error));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Vorn, SkinPageFaults, testing::ValuesIn(kPageFaults),
                         [](const testing::TestParamInfo<PageFault>& info) {
                           return std::string(info.param.name);
                         });

TEST(SkinTables, AFaceWithoutAnImageIsRefused) {
  iw::skin::FolderPages pages(std::string(IW_SKIN_TABLES_FIXTURES) + "/pages");
  iw::skin::ArtIds ids = art();
  ids.erase("knob_face_small");
  iw::skin::Outputs out;
  std::string error;
  EXPECT_FALSE(iw::skin::generate(shippedModels(), variantDir("vorn"), pages, ids, out, error));
  EXPECT_EQ(error, "art: \"knob_face_small\" is no image of the product art");
}

// Kesh builds every 'POSI' as its wah treadle: the wah panel must give it
// an element the treadle's picture fits in.
struct TreadleSize {
  const char* name;
  Json::Value size;  // null: a plain knob's element
  bool made;
  const char* reason;
};

Json::Value sizeOf(int width, int height) {
  Json::Value v(Json::arrayValue);
  v.append(width);
  v.append(height);
  return v;
}

void PrintTo(const TreadleSize& c, std::ostream* os) {
  *os << c.name;
}

class KeshTreadleSize : public testing::TestWithParam<TreadleSize> {};

TEST_P(KeshTreadleSize, DecidesWhetherTheWahPanelIsMade) {
  Json::Value models = shippedModels();
  Json::Value& posi = control(models, "Quill Envelope", 5);
  ASSERT_EQ(posi["control"].asString(), "POSI");
  if (GetParam().size.isNull()) {
    posi.removeMember("size");
    posi.removeMember("face");
  } else {
    posi["size"] = GetParam().size;
  }
  iw::skin::FolderPages pages(std::string(IW_SKIN_TABLES_FIXTURES) + "/pages");
  iw::skin::Outputs out;
  std::string error;
  EXPECT_EQ(iw::skin::generate(models, variantDir("kesh"), pages, art(), out, error), GetParam().made)
      << error;
  if (GetParam().made) return;
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(error, std::string("models.json: Quill Envelope.ui.controls[5].size: ") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Kesh, KeshTreadleSize,
    testing::Values(TreadleSize{"TheTreadlesOwnSize", sizeOf(225, 398), true, ""},
                    TreadleSize{"TheShippedSize", sizeOf(400, 398), true, ""},
                    TreadleSize{"OnePixelTooNarrow", sizeOf(224, 398), false,
                                "the Kesh wah treadle's element is 224 x 398, smaller than 225 x 398"},
                    TreadleSize{"OnePixelTooShort", sizeOf(400, 397), false,
                                "the Kesh wah treadle's element is 400 x 397, smaller than 225 x 398"},
                    TreadleSize{"APlainKnob", Json::Value(), false,
                                "the Kesh wah treadle's element is 44 x 44, smaller than 225 x 398"}),
    [](const testing::TestParamInfo<TreadleSize>& info) { return std::string(info.param.name); });

// Where the element of that id starts.
size_t elementAt(const std::string& xml, const std::string& id) {
  const size_t at = xml.find(" id=\"" + id + "\"");
  return at == std::string::npos ? at : xml.rfind('<', at);
}

// The attribute of the element of that id as a number, or -1 when the panel lacks it.
int attributeOf(const std::string& xml, const std::string& id, const std::string& name) {
  const size_t at = elementAt(xml, id);
  if (at == std::string::npos) return -1;
  const size_t end = xml.find('>', at);
  const size_t attr = xml.find(" " + name + "=\"", at);
  if (attr == std::string::npos || attr > end) return -1;
  return std::stoi(xml.substr(attr + name.size() + 3));
}

TEST(SkinTables, KeshWahPanelPutsTheTreadleOverItsControls) {
  iw::skin::FolderPages pages(std::string(IW_SKIN_TABLES_FIXTURES) + "/pages");
  iw::skin::Outputs out;
  std::string error;
  ASSERT_TRUE(iw::skin::generate(shippedModels(), variantDir("kesh"), pages, art(), out, error)) << error;
  const std::string& xml = out["pedal-quill-envelope.xml"];
  const std::string posi = "POSI";
  ASSERT_EQ(xml.compare(elementAt(xml, posi), 12, "<knob_widget"), 0) << xml;
  EXPECT_EQ(attributeOf(xml, posi, "left"), 0);
  EXPECT_EQ(attributeOf(xml, posi, "top"), 0);
  EXPECT_EQ(attributeOf(xml, posi, "width"), 400);
  EXPECT_EQ(attributeOf(xml, posi, "height"), 398);
  EXPECT_EQ(xml.find("<image>740</image>", elementAt(xml, posi)), xml.find('>', elementAt(xml, posi)) + 8)
      << "the treadle strip";
  // Presses the treadle leaves out go to earlier siblings: the switch lies
  // behind it, inside its element and beside its picture.
  const std::string byps = "BYPS";
  ASSERT_EQ(xml.compare(elementAt(xml, byps), 14, "<toggle_widget"), 0);
  EXPECT_LT(elementAt(xml, byps), elementAt(xml, posi));
  EXPECT_GT(attributeOf(xml, byps, "left"), 224);
  EXPECT_LT(attributeOf(xml, byps, "left") + attributeOf(xml, byps, "width"), 400);
  EXPECT_LT(attributeOf(xml, byps, "top") + attributeOf(xml, byps, "height"), 370);
}

}  // namespace
