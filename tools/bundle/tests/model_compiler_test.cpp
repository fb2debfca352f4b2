// The model compiler over copies of the shipped descriptions with one fault
// put in: each fault stops the build with the file, the key and the reason.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tools/bundle/model_compiler.h"
#include "tools/bundle/resource_container.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped descriptions in a folder of its own.
class Descriptions {
 public:
  // mkdtemp makes the folder and writes its name over the X's, so the pattern has to be a writable
  // array. The recursive copy brings the templates subfolder along.
  Descriptions() {
    char pattern[] = "/tmp/iw_models_XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::copy(IW_MODELS_DIR, dir_, fs::copy_options::recursive);
  }
  // Takes everything in the folder with it, including what a test adds there, such as a second
  // description or an output folder.
  ~Descriptions() { fs::remove_all(dir_); }

  const std::string& dir() const { return dir_; }

  // The file of a model, by its id.
  std::string fileOf(int32_t id) const {
    // The dash closes the id: "40-" does not match "409-...", which a bare "40" would.
    const std::string prefix = std::to_string(id) + "-";
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) return name;
    }
    return "";
  }

  // The file is parsed whole into v before the output stream truncates it, so the order must stay
  // read, change, write.
  void edit(const std::string& name, const std::function<void(Json::Value&)>& change) {
    std::ifstream in(dir_ + "/" + name);
    Json::Value v;
    in >> v;
    change(v);
    // The temporary stream closes at the end of this statement, so the new text is in the file
    // before a compile reads it.
    std::ofstream(dir_ + "/" + name) << v;
  }

  // Drops the compiled result; the tests look only at the return value and the message.
  bool compile(std::string& error) const {
    iw::models::Compiled compiled;
    return iw::models::compileModels(dir_, {IW_TONE_STACKS}, compiled, error);
  }

 private:
  std::string dir_;
};

// The baseline for the fault cases: the unedited copy compiles, so a failure there comes from the
// fault put in.
TEST(ModelCompiler, TheShippedDescriptionsCompile) {
  Descriptions d;
  std::string error;
  EXPECT_TRUE(d.compile(error)) << error;
}

// One case of the table below. The name becomes part of the GoogleTest test name, so it must be
// unique and hold only letters, digits and underscores.
struct Fault {
  const char* name;
  std::function<std::string(Descriptions&)> put;  // puts the fault in, gives the file it is in
  const char* key;
  const char* reason;
};

// The first of an amp's own controls that takes its values from a node.
Json::ArrayIndex firstFromNode(const Json::Value& v) {
  const Json::Value& controls = v["with"]["controls"];
  for (Json::ArrayIndex i = 0; i < controls.size(); ++i) {
    if (controls[i].isMember("source")) return i;
  }
  // Index 0 also stands for "none found", so the caller needs a model that has such a control.
  return 0;
}

// Edits the one file of a model and returns its name, which a case hands on as the file the
// message must start with.
std::string inModel(Descriptions& d, int32_t id, const std::function<void(Json::Value&)>& change) {
  const std::string file = d.fileOf(id);
  d.edit(file, change);
  return file;
}

// Each key is the place the compiler reports, which can differ from the place edited: taking
// "power" out of "with" is reported at blocks[5]. Indexes and counts in the keys and reasons
// follow the shipped descriptions, so a change to those can call for new numbers here.
const Fault kFaults[] = {
    {"AnAmpShortOfItsCatalogueParameters",
     [](Descriptions& d) {
       // JsonCpp hands the removed element back through out, which has no use here. Taking the
       // last of 15 parameters leaves the 14 of the message.
       return inModel(d, 589, [](Json::Value& v) {
         Json::Value out;
         v["parameters"].removeIndex(v["parameters"].size() - 1, &out);
       });
     },
     "parameters", "the catalogue gives model 589 15 parameters, the file has 14"},
    {"CabinetsOfDifferentInterfaces",
     [](Descriptions& d) {
       std::ifstream in(d.dir() + "/templates/cabinet.json");
       Json::Value cabinet;
       in >> cabinet;
       // The model gets the template's parameter list with one default changed, so that default is
       // the difference. The change runs before inModel returns, while the cabinet it refers to is
       // still alive.
       return inModel(d, 505, [&cabinet](Json::Value& v) {
         v["parameters"] = cabinet["parameters"];
         v["parameters"][5]["default"] = -6.0;
       });
     },
     "parameters", "the interface differs from"},
    {"AHostIdOutsideItsGroup",
     [](Descriptions& d) {
       return inModel(d, 517, [](Json::Value& v) { v["parameters"][5]["host"] = "0x2109"; });
     },
     "parameters[5].host", "host id 0x2109 lies outside its group 0x2100"},
    {"AnUnknownKey",
     [](Descriptions& d) { return inModel(d, 413, [](Json::Value& v) { v["colour"] = "amber"; }); }, "colour",
     "unknown key"},
    {"LinkedKindsThatDiffer",
     [](Descriptions& d) {
       return inModel(d, 493, [](Json::Value& v) {
         // The range and default become whole numbers along with the kind, so that the kind itself
         // is what the compiler objects to.
         Json::Value& link = v["parameters"][1]["engineOnly"]["links"][0];
         link["kind"] = "int";
         link["min"] = 0;
         link["max"] = 1;
         link["default"] = 0;
       });
     },
     "parameters[1].engineOnly.links[0]", "the linked kinds differ"},
    {"ANameTooLong",
     [](Descriptions& d) {
       // The name has 22 bytes, three over the limit of 19.
       return inModel(d, 409, [](Json::Value& v) { v["name"] = "Woolgather Fuzz Deluxe"; });
     },
     "name", "must hold 1 to 19 bytes"},
    {"AnUnknownBlock",
     [](Descriptions& d) {
       return inModel(d, 660, [](Json::Value& v) { v["blocks"][1]["block"] = "LinearGainz"; });
     },
     "blocks[1].block", "\"LinearGainz\" is not a registry block"},
    {"AnUnknownLaw",
     [](Descriptions& d) {
       return inModel(d, 610, [](Json::Value& v) { v["controls"][1]["law"] = "cubic"; });
     },
     "controls[1].law", "\"cubic\" is not a law"},
    {"AKindTheCatalogueDoesNotGive",
     [](Descriptions& d) { return inModel(d, 385, [](Json::Value& v) { v["kind"] = 4; }); }, "kind",
     "the catalogue gives model 385 kind 7, not 4"},
    {"AControlOfABlockTheModelHasNot",
     [](Descriptions& d) {
       // A target reads as block, dot, number; the message quotes only the part before the dot.
       return inModel(d, 629, [](Json::Value& v) { v["controls"][0]["to"] = "chorus.1"; });
     },
     "controls[0].to", "\"chorus\" is not a block of the model"},
    {"ATemplateValueNotGiven",
     [](Descriptions& d) { return inModel(d, 589, [](Json::Value& v) { v["with"].removeMember("power"); }); },
     "blocks[5]", "\"$power\" is a template value the file does not give under \"with\""},
    {"AnUnusedTemplateValue",
     [](Descriptions& d) { return inModel(d, 589, [](Json::Value& v) { v["with"]["chorus"] = 1; }); },
     "with.chorus", "no template value of the description is \"$chorus\""},
    {"AControlFromANodeTheModelHasNot",
     [](Descriptions& d) {
       // The control is found in the list under "with", but the message places it in the
       // description's own "controls".
       return inModel(d, 576, [](Json::Value& v) { v["with"]["controls"][firstFromNode(v)]["source"] = "lfo2"; });
     },
     "controls[7].source", "\"lfo2\" is not a node of the model"},
    {"ALawOnANodeWithoutItsRange",
     [](Descriptions& d) {
       return inModel(d, 576, [](Json::Value& v) {
         Json::Value& controls = v["with"]["controls"];
         // Needs a control with both keys, since only one that takes its values from a node must
         // give their range. The loop stops at the first, so there is a single fault to report.
         for (Json::Value& c : controls) {
           if (c.isMember("source") && c.isMember("from")) {
             c.removeMember("from");
             break;
           }
         }
       });
     },
     "controls[7].from", "a law on a node's values needs the range they span"},
    {"ANodePortOfABlockTheModelHasNot",
     [](Descriptions& d) {
       // The edit is in args[1], yet the key stops at the argument list as a whole.
       return inModel(d, 480, [](Json::Value& v) { v["nodes"][0]["args"][1]["port"] = "chorus"; });
     },
     "nodes[0].args", "\"chorus\" is not a block of the model"},
    {"ASwitchOnANodeWithValuesOffItsRange",
     [](Descriptions& d) {
       // The range 1 to 3 covers three values and only two are given. The control is appended, so
       // its key, controls[10], follows from the ten the model already has.
       return inModel(d, 480, [](Json::Value& v) {
         Json::Value c;
         c["source"] = "heard";
         c["to"] = "swing.1";
         c["law"] = "switch";
         c["from"].append(1);
         c["from"].append(3);
         c["values"].append(1.0);
         c["values"].append(-1.0);
         v["controls"].append(c);
       });
     },
     "controls[10].values", "needs one value for each of the values 1..3"},
    {"ATableLawWithTooFewPoints",
     [](Descriptions& d) {
       // One point less leaves 64 of the 65.
       return inModel(d, 660, [](Json::Value& v) {
         Json::Value out;
         v["controls"][1]["points"].removeIndex(0, &out);
       });
     },
     "controls[1].points", "the table law needs 65 points"},
    {"ValuesForABlockTheModelHasNot",
     [](Descriptions& d) { return inModel(d, 326, [](Json::Value& v) { v["set"]["chorus"]["1"] = 2.0; }); },
     "set.chorus", "\"chorus\" is not a block of the model"},
    {"AnIntParameterOffWholeSteps",
     [](Descriptions& d) {
       // Mapping an int parameter onto 0 to 0.5 gives an end that is no whole number. The list is
       // rebuilt with the new control in front, which makes its key controls[0] however many
       // controls the model has.
       return inModel(d, 493, [](Json::Value& v) {
         Json::Value c;
         c["param"] = "Slot";
         c["to"] = "level.1";
         c["law"] = "linear";
         c["range"].append(0.0);
         c["range"].append(0.5);
         Json::Value controls(Json::arrayValue);
         controls.append(c);
         for (const Json::Value& e : v["controls"]) controls.append(e);
         v["controls"] = controls;
       });
     },
     "controls[0].range", "an int parameter maps onto whole steps only"},
    {"APanelOnAnUnknownPage",
     [](Descriptions& d) { return inModel(d, 409, [](Json::Value& v) { v["ui"]["page"] = "drawer"; }); },
     "ui.page", "must be \"pedal\", \"post\" or \"amp\""},
    {"APanelControlWithParamAndId",
     [](Descriptions& d) {
       // This control already has a "param", so adding an "id" is enough to give it both.
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1]["id"] = "0x1003"; });
     },
     "ui.controls[1]", "names either a \"param\" or a fixed \"id\""},
    {"APanelControlWithoutItsWidgetId",
     [](Descriptions& d) {
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1].removeMember("control"); });
     },
     "ui.controls[1].control", "is required"},
    {"AValueFieldIdOfFiveCharacters",
     [](Descriptions& d) {
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1]["field"] = "PSUST"; });
     },
     "ui.controls[1].field", "must be a widget id of four printable characters"},
    {"AnUndefinedRowFlag",
     [](Descriptions& d) {
       // 16 is 0x10, the first bit above the defined ones.
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1]["flags"] = 16; });
     },
     "ui.controls[1].flags", "only bits 0x1 to 0x8 are defined"},
    {"ADisplayTypeBeyondTheList",
     [](Descriptions& d) {
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1]["display"] = 33; });
     },
     "ui.controls[1].display", "must be a display type 0 to 32"},
    {"AnOwnElementOnASwitch",
     [](Descriptions& d) {
       // Face and size are given together and 225 by 398 is within the limits, so what remains
       // wrong is that control 0 is a switch.
       return inModel(d, 409, [](Json::Value& v) {
         v["ui"]["controls"][0]["face"] = "wah_treadle";
         v["ui"]["controls"][0]["size"].append(225);
         v["ui"]["controls"][0]["size"].append(398);
       });
     },
     "ui.controls[0].size", "belongs to a knob"},
    {"AnOwnFaceWithoutItsSize",
     [](Descriptions& d) {
       return inModel(d, 409, [](Json::Value& v) { v["ui"]["controls"][1]["face"] = "wah_treadle"; });
     },
     "ui.controls[1]", "gives \"face\" and \"size\" together"},
    {"AnOwnElementTallerThanTheWindow",
     [](Descriptions& d) {
       // The height is one pixel over 600 while the width is allowed, so the upper bound itself is
       // tested.
       return inModel(d, 409, [](Json::Value& v) {
         v["ui"]["controls"][1]["face"] = "wah_treadle";
         v["ui"]["controls"][1]["size"].append(225);
         v["ui"]["controls"][1]["size"].append(601);
       });
     },
     "ui.controls[1].size", "must be [width, height] in pixels, 1 to 1200 by 1 to 600"},
    {"RowWordsOnAModelWithoutAPage",
     [](Descriptions& d) {
       // 12 is a valid display type; the fault is that this model has no panel page.
       return inModel(d, 587, [](Json::Value& v) { v["ui"]["controls"][0]["display"] = 12; });
     },
     "ui.controls[0].display", "belongs to a model with a panel page"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fault. A
// failing case then shows its name rather than the bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class ModelFaults : public testing::TestWithParam<Fault> {};

// Expects the file name at the very start of the message, then the key, then the reason. Each case
// works on a fresh copy, so no fault carries over to the next.
TEST_P(ModelFaults, StopTheBuildWithFileKeyAndReason) {
  Descriptions d;
  const std::string file = GetParam().put(d);
  std::string error;
  EXPECT_FALSE(d.compile(error));
  EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
  // The colons on both sides pin the whole key: looking for "parameters" alone would also accept
  // "parameters[5].host".
  EXPECT_NE(error.find(std::string(": ") + GetParam().key + ": "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ModelFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(ModelCompiler, AModelWithoutDescriptionStopsTheBuild) {
  Descriptions d;
  // The catalogue still lists 859, so the missing file has to be noticed from that side.
  fs::remove(d.dir() + "/" + d.fileOf(859));
  std::string error;
  EXPECT_FALSE(d.compile(error));
  EXPECT_NE(error.find("catalogue model 859 has no description"), std::string::npos) << error;
}

TEST(ModelCompiler, TwoDescriptionsOfOneModelStopTheBuild) {
  Descriptions d;
  // fileOf runs before the copy exists, so it finds the original. The copy differs in name only
  // and describes 405 a second time.
  fs::copy(d.dir() + "/" + d.fileOf(405), d.dir() + "/405-copy.json");
  std::string error;
  EXPECT_FALSE(d.compile(error));
  EXPECT_NE(error.find("model 405 is described by"), std::string::npos) << error;
}

// The builder writes nothing when a description stops it.
TEST(ModelCompiler, AFailedBuildWritesNothing) {
  Descriptions d;
  inModel(d, 589, [](Json::Value& v) { v["parameters"][0]["host"] = "0x2109"; });
  const std::string out = d.dir() + "/out";
  // The folder has to exist beforehand, because is_empty throws on a missing path. It lies inside
  // the copy and goes away with it.
  fs::create_directory(out);
  // Runs the real builder as a process of its own; its message is expected here, so stderr is
  // dropped.
  const std::string command = std::string(IW_BUNDLE_BUILDER) + " --models " + d.dir() + " " + out + " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST(ResourceContainer, HoldsTheThreeFilesUnderTheirKinds) {
  iw::bundle::Files files;
  files.imagePack = {1, 2, 3};
  files.modelDatabase = {4, 5};
  files.entryIndex = {6};
  const std::vector<uint8_t> c = iw::bundle::writeContainer(files);
  // 16 bytes of header, three entries of 16 and 6 bytes of data make 70. ASSERT ends the test on a
  // wrong size, before the reads below could pass the end.
  ASSERT_EQ(c.size(), 16u + 3 * 16 + 6);
  EXPECT_EQ(std::string(c.begin(), c.begin() + 8), "IWBUNDLE");
  // The top byte is widened to unsigned first, since shifted by 24 as an int it could reach the
  // sign bit.
  auto u32 = [&c](size_t at) { return c[at] | c[at + 1] << 8 | c[at + 2] << 16 | uint32_t{c[at + 3]} << 24; };
  EXPECT_EQ(u32(8), 1u);
  EXPECT_EQ(u32(12), 3u);
  // Entry 1 starts at byte 32. Its data follows the 3 bytes of entry 0, which start at 64, so its
  // offset is 67 and its first byte is 4.
  EXPECT_EQ(u32(16 + 16 * 1), 1u);
  EXPECT_EQ(u32(16 + 16 * 1 + 4), 64u + 3);
  EXPECT_EQ(u32(16 + 16 * 1 + 8), 2u);
  EXPECT_EQ(c[64 + 3], 4);
}

}  // namespace
