// The three resource readers over bundles written by the bundle builder:
// magic checks, every lookup, the text comparison behind equal CRCs, name
// limits, and references that reach past the end of a stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/resources/crc32.h"
#include "engine/runtime/resources/entry_index.h"
#include "engine/runtime/os/file_stream.h"
#include "engine/runtime/resources/image_pack.h"
#include "engine/runtime/resources/le_bytes.h"
#include "engine/runtime/resources/model_db.h"
#include "engine/runtime/resources/resource_stream.h"
#include "engine/runtime/testing/memory_stream.h"
#include "engine/runtime/testing/test_blocks.h"
#include "tools/bundle/bundle.h"

namespace {

using iw::bundle::Attribute;
using iw::bundle::Description;
using iw::bundle::Files;
using iw::bundle::Layout;
using iw::bundle::Model;
using iw::bundle::Node;

// Builds a sample bundle in memory, opens its database, pack and index through memory streams, and
// checks what the readers return for good, damaged and absent data. sample() describes the
// content, buildSample() turns it into bytes, and OpenDb keeps a database open over them. The
// damage tests patch the built bytes and expect an error either at opening or at the lookup that
// follows the bad reference. Further tests cover what the builder refuses, JSON descriptions and a
// bundle read from disk. Expected ids and indexes follow the order used in sample(), so a change
// there reaches many tests.
uint32_t crcOf(const std::string& s) {
  uint32_t crc = 0;
  util_crc32Init(&crc);
  return util_crc32Update(&crc, s.data(), s.size());
}

// Two models with the same id, a node with a choice, parameters, outputs
// and enough attributes to span two reading chunks.
Description sample() {
  Description d;
  iw::graph_image::Writer graph;
  graph.root.channels = 1;
  iw::graph_image::Port gain;
  gain.type = TEST_BLOCK_GAIN;
  gain.inputCount = 1;
  gain.outputCount = 1;
  graph.root.ports = {gain};
  d.images.emplace_back(graph);
  // Plain words with known content, so the pack test can check both the length of 5 and the data
  // itself.
  d.images.emplace_back(std::vector<uint32_t>{3, 1, 2, 3, 4});
  Model a;
  a.id = 610;
  a.image = 1;
  a.children = {0, 1};
  a.parameters.push_back({839, 1, 7, 0, 1, 1, {}});
  // The nested attribute, id -61432 with kind 7, is the one res_findFlagAttribute later finds,
  // with value 253.
  a.parameters.push_back({865, 3, 8, 0, 0, iw::graph_image::floatWord(440.0f), {{-61432, 7, 253}}});
  a.outputs.push_back({868, 3, 12, iw::graph_image::floatWord(-1.0f), iw::graph_image::floatWord(127.0f), {}});
  // These fill positions 0 to 19, which puts the two entries with id 55 at 20 and 21, in the
  // second chunk of 16. The total of 22 is what the attribute reading test relies on.
  for (int i = 0; i < 20; ++i) a.attributes.push_back({100 + i, 2, static_cast<uint32_t>(i)});
  a.attributes.push_back({55, 3, 9});   // the right id with the wrong kind first
  a.attributes.push_back({55, 7, 42});
  // The copy is taken once a is complete, so the twin shares its id, image and tables. It differs
  // in having no attributes and in not being loadable, which shows which of the two a lookup
  // returned.
  Model twin = a;
  twin.attributes.clear();
  twin.loadable = false;
  Model other;
  other.id = 875;
  d.models = {a, twin, other};
  Node n0;
  n0.type = 875;
  n0.port = 3;
  // One choice only: the node record then gives that model as singleModel. n1 has two choices and
  // gives -1.
  n0.choices = {2};
  Node n1;
  n1.type = 381;
  n1.port = 4;
  n1.choices = {0, 2};
  n1.attributes.push_back({-61432, 7, 255});
  d.nodes = {n0, n1};
  d.names = {"Spare", "TorsaPlugin_AppDSP"};
  // Two different words, so a swapped or repeated half would show.
  d.headerPair[0] = 0x11223344;
  d.headerPair[1] = 0x55667788;
  return d;
}

// A caller that wants to damage a particular record passes a layout to learn where the tables
// landed. A failed build is reported here but does not stop the calling test.
Files buildSample(Description d = sample(), Layout* layout = nullptr) {
  Files f;
  std::string error;
  EXPECT_TRUE(iw::bundle::build(d, testBlockSizes, f, error, layout)) << error;
  return f;
}

TEST(ResourceStream, LengthIsFoundForAnySize) {
  for (uint64_t n : {0u, 1u, 2u, 3u, 40u, 4095u, 4096u, 65537u}) {
    // The length must come out the same whether or not the stream refuses a seek past its end.
    for (bool refuse : {false, true}) {
      MemoryStream s(std::vector<uint8_t>(n, 0xAB));
      s.refuseSeekPastEnd = refuse;
      // 99 is none of the sizes tried, so a call that left the length unset would fail the
      // comparison.
      uint64_t length = 99;
      ASSERT_EQ(res_streamLength(s.get(), &length), TORSACORE_OK);
      EXPECT_EQ(length, n) << "refuse " << refuse;
    }
  }
}

TEST(ResourceStream, ReadsAcrossShortPiecesAndRefusesPastTheEnd) {
  std::vector<uint8_t> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  MemoryStream s(bytes);
  // Ten bytes now take at least four reads, 3 + 3 + 3 + 1, so the reader has to go on after a
  // short piece.
  s.maxRead = 3;
  uint8_t out[10];
  ASSERT_EQ(res_readRecordAt(s.get(), 100, 90, out, 10), TORSACORE_OK);
  EXPECT_EQ(out[0], 90);
  EXPECT_EQ(out[9], 99);
  // 91 + 10 is 101, one byte more than the stream has.
  EXPECT_EQ(res_readRecordAt(s.get(), 100, 91, out, 10), TORSACORE_E_SHORT_READ);
  // In 64 bits this offset plus 10 wraps to 7, which a plain comparison of the sum with 100 would
  // accept.
  EXPECT_EQ(res_readRecordAt(s.get(), 100, UINT64_MAX - 2, out, 10), TORSACORE_E_SHORT_READ);
  // A count taken from a file must not wrap the product round.
  EXPECT_EQ(res_readEntryRun(s.get(), 100, 0, 1, UINT64_C(1) << 62, 8, out), TORSACORE_E_SHORT_READ);
}

TEST(ResourceReaders, WrongMagicIsRefused) {
  Files f = buildSample();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool pack;
  };
  std::vector<Case> cases = {{"database", f.modelDatabase, false}, {"pack", f.imagePack, true}};
  for (Case& c : cases) {
    // One flipped bit in the first byte leaves the rest of the data valid, so the magic is the
    // only possible reason for the refusal.
    c.bytes[0] ^= 1;
    MemoryStream s(c.bytes);
    if (c.pack) {
      TorsaCore_Image_Pack pack;
      EXPECT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_E_BAD_MAGIC) << c.what;
    } else {
      TorsaCore_Model_Db db;
      EXPECT_EQ(res_openModelDatabase(&db, s.get()), TORSACORE_E_BAD_MAGIC) << c.what;
    }
  }
  TorsaCore_Model_Db db;
  TorsaCore_Image_Pack pack;
  TorsaCore_Entry_Index index;
  EXPECT_EQ(res_openModelDatabase(&db, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_openImagePack(&pack, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_openEntryIndex(&index, nullptr, 0), TORSACORE_E_BAD_ARG);
  // The database magic in a pack's place (and the other way round).
  MemoryStream dbBytes(f.modelDatabase);
  EXPECT_EQ(res_openImagePack(&pack, dbBytes.get()), TORSACORE_E_BAD_MAGIC);
  MemoryStream packBytes(f.imagePack);
  EXPECT_EQ(res_openModelDatabase(&db, packBytes.get()), TORSACORE_E_BAD_MAGIC);
}

TEST(ResourceReaders, PackEntriesLeaveTheStreamAtTheirData) {
  Files f = buildSample();
  MemoryStream s(f.imagePack);
  TorsaCore_Image_Pack pack;
  ASSERT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_OK);
  EXPECT_EQ(pack.entryCount, 2u);
  TorsaCore_Stream* at = nullptr;
  uint32_t words = 0;
  // The caller gets the pack's own stream, not a new one, and reads on from its current position.
  // Another res_getPackEntry call moves that position, so the data has to be read first.
  ASSERT_EQ(res_getPackEntry(&pack, 1, &at, &words), TORSACORE_OK);
  EXPECT_EQ(at, s.get());
  ASSERT_EQ(words, 5u);
  uint8_t data[20];
  ASSERT_EQ(at->ops->read(at, data, sizeof data), 20);
  EXPECT_EQ(util_loadU32(data), 3u);
  EXPECT_EQ(util_loadU32(data + 16), 4u);
  // Going back to entry 0 after reading entry 1 shows that entries can be taken in any order.
  ASSERT_EQ(res_getPackEntry(&pack, 0, &at, &words), TORSACORE_OK);
  EXPECT_GT(words, 0u);
  EXPECT_EQ(res_getPackEntry(&pack, 2, &at, &words), TORSACORE_E_BAD_ARG);
  // Adding 1 to this index gives 0 in 32 bits, so a bounds check written that way would let it
  // through.
  EXPECT_EQ(res_getPackEntry(&pack, UINT32_MAX, &at, &words), TORSACORE_E_BAD_ARG);
}

TEST(ResourceReaders, PackReferencesPastTheEndAreRefused) {
  Files f = buildSample();
  {
    std::vector<uint8_t> bytes = f.imagePack;
    util_storeU32(bytes.data() + 8, 1000);  // more index entries than the file holds
    MemoryStream s(bytes);
    TorsaCore_Image_Pack pack;
    EXPECT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_E_SHORT_READ);
  }
  {
    std::vector<uint8_t> bytes = f.imagePack;
    // The word at byte 12 gives the start of the index in words, hence the factor of 4 for bytes.
    uint32_t index = util_loadU32(bytes.data() + 12) * 4;
    // The size is in words too: 0x10000 times 4 bytes is 256 KiB.
    util_storeU32(bytes.data() + index + 8, 0x10000);  // entry 1 claims 256 KiB
    MemoryStream s(bytes);
    TorsaCore_Image_Pack pack;
    ASSERT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_OK);
    TorsaCore_Stream* at = nullptr;
    uint32_t words = 0;
    // Opening does not check entry sizes, so the bad one is only refused when it is fetched. Entry
    // 0 stays usable.
    EXPECT_EQ(res_getPackEntry(&pack, 1, &at, &words), TORSACORE_E_SHORT_READ);
    EXPECT_EQ(res_getPackEntry(&pack, 0, &at, &words), TORSACORE_OK);
  }
  {
    // A header cut short after a good magic.
    std::vector<uint8_t> bytes(f.imagePack.begin(), f.imagePack.begin() + 10);
    // Ten bytes end in the middle of the entry count, which starts at byte 8.
    MemoryStream s(bytes);
    TorsaCore_Image_Pack pack;
    EXPECT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_E_SHORT_READ);
  }
}

// Keeps the bytes, the stream and the open database together, because lookups through db read from
// the stream. The member order matters: files is initialised first, and the stream is made from
// files.modelDatabase because f has been moved from by then.
struct OpenDb {
  Files files;
  MemoryStream stream;
  TorsaCore_Model_Db db{};
  explicit OpenDb(Files f) : files(std::move(f)), stream(files.modelDatabase) {
    EXPECT_EQ(res_openModelDatabase(&db, stream.get()), TORSACORE_OK);
  }
};

TEST(ResourceReaders, ModelLookupsByIdAndIndex) {
  OpenDb o(buildSample());
  EXPECT_EQ(o.db.modelCount, 3u);
  EXPECT_EQ(o.db.nodeCount, 2u);
  TorsaCore_Model_Db_Record m;
  // Two records carry 610: the search stops at the lower index.
  ASSERT_EQ(res_findModelRecord(&o.db, 610, &m), TORSACORE_OK);
  EXPECT_EQ(m.index, 0u);
  EXPECT_EQ(m.notLoadable, 0u);
  EXPECT_EQ(m.image, 1u);
  ASSERT_EQ(res_findModelRecord(&o.db, 875, &m), TORSACORE_OK);
  EXPECT_EQ(m.index, 2u);
  EXPECT_EQ(res_findModelRecord(&o.db, 12345, &m), TORSACORE_E_NOT_FOUND);
  // The twin is hidden from the search by id but can still be read by its index.
  ASSERT_EQ(res_readModelRecord(&o.db, 1, &m), TORSACORE_OK);
  EXPECT_EQ(m.modelId, 610);
  EXPECT_EQ(m.notLoadable, 1u);
  // Valid indexes are 0 to 2. These are one below, one above and the lowest value the type can
  // hold.
  for (int32_t bad : {-1, 3, INT32_MIN}) EXPECT_EQ(res_readModelRecord(&o.db, bad, &m), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_readModelRecord(&o.db, 0, nullptr), TORSACORE_E_BAD_ARG);
  TorsaCore_Node_Record n;
  ASSERT_EQ(res_readNodeRecordAt(&o.db, 1, &n), TORSACORE_OK);
  EXPECT_EQ(n.typeId, 381);
  EXPECT_EQ(n.index, 1);
  EXPECT_EQ(n.port, 4u);
  EXPECT_EQ(n.choiceCount, 2u);
  // With two choices there is no single model to name.
  EXPECT_EQ(n.singleModel, -1);
  EXPECT_EQ(res_readNodeRecordAt(&o.db, -1, &n), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_readNodeRecordAt(&o.db, 2, &n), TORSACORE_E_BAD_ARG);
}

TEST(ResourceReaders, ModelTablesAndChoices) {
  OpenDb o(buildSample());
  TorsaCore_Model_Db_Record m;
  ASSERT_EQ(res_readModelRecord(&o.db, 0, &m), TORSACORE_OK);
  TorsaCore_Node_Record child;
  ASSERT_EQ(res_readChildNode(&o.db, &m, 0, &child), TORSACORE_OK);
  EXPECT_EQ(child.typeId, 875);
  EXPECT_EQ(child.index, 0);
  // Child 0 of the model is node 0, whose only choice is model 2.
  EXPECT_EQ(child.singleModel, 2);
  EXPECT_EQ(res_readChildNode(&o.db, &m, 2, &child), TORSACORE_E_BAD_ARG);
  TorsaCore_Param_Entry p;
  ASSERT_EQ(res_readModelParameter(&o.db, &m, 1, &p), TORSACORE_OK);
  EXPECT_EQ(p.id, 865);
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.inletId, 8);
  // Values are held as 32-bit words, so a float is compared by its bits.
  EXPECT_EQ(p.defaultValue, iw::graph_image::floatWord(440.0f));
  EXPECT_EQ(res_readModelParameter(&o.db, &m, 2, &p), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_readModelParameter(&o.db, &m, 0, nullptr), TORSACORE_E_BAD_ARG);
  TorsaCore_Output_Entry out;
  ASSERT_EQ(res_readModelOutput(&o.db, &m, 0, &out), TORSACORE_OK);
  EXPECT_EQ(out.id, 868);
  EXPECT_EQ(out.valueIndex, 12);
  EXPECT_EQ(out.minimum, iw::graph_image::floatWord(-1.0f));
  EXPECT_EQ(out.maximum, iw::graph_image::floatWord(127.0f));
  EXPECT_EQ(res_readModelOutput(&o.db, &m, 1, &out), TORSACORE_E_BAD_ARG);
  // child is read again because the choice lookup below needs node 1, whose choices are models 0
  // and 2.
  ASSERT_EQ(res_readChildNode(&o.db, &m, 1, &child), TORSACORE_OK);
  uint32_t choice = 99;
  ASSERT_EQ(res_readChoiceIndex(&o.db, &child, 1, &choice), TORSACORE_OK);
  EXPECT_EQ(choice, 2u);
  EXPECT_EQ(res_readChoiceIndex(&o.db, &child, 2, &choice), TORSACORE_E_BAD_ARG);
  uint32_t pair[2] = {};
  ASSERT_EQ(res_readHeaderPair(&o.db, o.stream.get(), pair), TORSACORE_OK);
  EXPECT_EQ(pair[0], 0x11223344u);
  EXPECT_EQ(pair[1], 0x55667788u);
}

TEST(ResourceReaders, BindingsNeedTheirIdAndKindSeven) {
  OpenDb o(buildSample());
  TorsaCore_Model_Db_Record m;
  ASSERT_EQ(res_readModelRecord(&o.db, 0, &m), TORSACORE_OK);
  TorsaCore_Value v{};
  // Id 55 comes first with kind 3, past the first chunk of 16; the kind-7
  // entry after it is the one found.
  ASSERT_EQ(res_findBinding(&o.db, &m.attributes, 55, &v), 1);
  EXPECT_EQ(v.kind, 7);
  EXPECT_EQ(v.word, 42u);
  // Id 105 is held with kind 2 only: absent.
  EXPECT_EQ(res_findAttribute(&o.db, &m.attributes, 105, &v), 0);
  EXPECT_EQ(res_findBinding(&o.db, &m.attributes, 999, &v), 0);
  TorsaCore_Param_Entry p;
  ASSERT_EQ(res_readModelParameter(&o.db, &m, 1, &p), TORSACORE_OK);
  // No id is passed, as this search looks for one fixed attribute. It works on a parameter's list
  // here and on a node's list below.
  ASSERT_EQ(res_findFlagAttribute(&o.db, &p.attributes, &v), 1);
  EXPECT_EQ(v.word, 253u);
  TorsaCore_Node_Record n;
  ASSERT_EQ(res_readNodeRecordAt(&o.db, 1, &n), TORSACORE_OK);
  ASSERT_EQ(res_findFlagAttribute(&o.db, &n.attributes, &v), 1);
  EXPECT_EQ(v.word, 255u);
  TorsaCore_Attribute list[30];
  // The list has 22 attributes, so 4 are left from position 18 although there is room for 30.
  EXPECT_EQ(res_readAttributes(&o.db, &m.attributes, 18, list, 30), 4);
  EXPECT_EQ(list[0].id, 118);
  EXPECT_EQ(list[3].id, 55);
  // Here the room in the caller's array is the limit, not the length of the list.
  EXPECT_EQ(res_readAttributes(&o.db, &m.attributes, 0, list, 2), 2);
  // Starting right at the end is no error; it just yields nothing.
  EXPECT_EQ(res_readAttributes(&o.db, &m.attributes, 22, list, 30), 0);
}

TEST(ResourceReaders, DatabaseReferencesPastTheEndAreRefused) {
  Layout layout;
  // The layout gives the offset of the model table, which the third block needs to reach record 0.
  Files f = buildSample(sample(), &layout);
  {
    std::vector<uint8_t> bytes = f.modelDatabase;
    util_storeU32(bytes.data() + 28, 0x01000000);  // a model count far beyond the file
    MemoryStream s(bytes);
    TorsaCore_Model_Db db;
    EXPECT_EQ(res_openModelDatabase(&db, s.get()), TORSACORE_E_SHORT_READ);
  }
  {
    std::vector<uint8_t> bytes = f.modelDatabase;
    // The offset itself is still within reach, but no record fits behind it.
    util_storeU32(bytes.data() + 32, static_cast<uint32_t>(bytes.size()));  // node table at the end
    MemoryStream s(bytes);
    TorsaCore_Model_Db db;
    EXPECT_EQ(res_openModelDatabase(&db, s.get()), TORSACORE_E_SHORT_READ);
  }
  {
    // Model 0's tables and attributes point past the end; model 2 still reads.
    std::vector<uint8_t> bytes = f.modelDatabase;
    uint8_t* rec = bytes.data() + layout.modelTable;
    // In 32 bits, this offset plus 16 is already 0, so the end of a table has to be worked out in
    // a wider type to be seen as out of range.
    util_storeU32(rec + 4, 0xFFFFFFF0u);   // attribute table
    util_storeU32(rec + 36, 0xFFFFFFF0u);  // child node table
    // The table starts inside the file and runs out of it, so checking its start alone would not
    // do.
    util_storeU32(rec + 44, static_cast<uint32_t>(bytes.size()) - 16);  // parameter table, half inside
    util_storeU32(rec + 48, 0xFFFFFFFFu);  // output table
    MemoryStream s(bytes);
    TorsaCore_Model_Db db;
    // Opening checks the main tables but not the references inside each record, so the damage
    // comes to light in the lookups.
    ASSERT_EQ(res_openModelDatabase(&db, s.get()), TORSACORE_OK);
    TorsaCore_Model_Db_Record m;
    ASSERT_EQ(res_readModelRecord(&db, 0, &m), TORSACORE_OK);
    TorsaCore_Value v;
    TorsaCore_Node_Record n;
    TorsaCore_Param_Entry p;
    TorsaCore_Output_Entry out;
    EXPECT_EQ(res_findBinding(&db, &m.attributes, 55, &v), TORSACORE_E_SHORT_READ);
    EXPECT_EQ(res_readChildNode(&db, &m, 0, &n), TORSACORE_E_SHORT_READ);
    EXPECT_EQ(res_readModelParameter(&db, &m, 0, &p), TORSACORE_E_SHORT_READ);
    EXPECT_EQ(res_readModelOutput(&db, &m, 0, &out), TORSACORE_E_SHORT_READ);
    // The search passes damaged record 0 without following its references. It has to come last
    // because it overwrites m.
    EXPECT_EQ(res_findModelRecord(&db, 875, &m), TORSACORE_OK);
  }
  {
    std::vector<uint8_t> bytes = f.modelDatabase;
    // The pair takes 8 bytes and only 4 are left.
    util_storeU32(bytes.data() + 16, static_cast<uint32_t>(bytes.size()) - 4);  // header pair half outside
    MemoryStream s(bytes);
    TorsaCore_Model_Db db;
    // The pair is not read at opening, so the database still opens.
    ASSERT_EQ(res_openModelDatabase(&db, s.get()), TORSACORE_OK);
    uint32_t pair[2];
    EXPECT_EQ(res_readHeaderPair(&db, s.get(), pair), TORSACORE_E_SHORT_READ);
  }
}

TEST(ResourceReaders, ProgramEntryFoundInBothStreamLayouts) {
  Files f = buildSample();
  MemoryStream dbStream(f.modelDatabase);
  TorsaCore_Model_Db db;
  ASSERT_EQ(res_openModelDatabase(&db, dbStream.get()), TORSACORE_OK);
  // File mode: the database's own file is the kind-2 stream as well.
  MemoryStream sameFile(f.modelDatabase);
  MemoryStream ownFile(f.entryIndex);
  // The same offset from the database header must work in both streams.
  for (MemoryStream* s : {&sameFile, &ownFile}) {
    TorsaCore_Entry_Index index;
    ASSERT_EQ(res_openEntryIndex(&index, s->get(), db.entryIndexOffset), TORSACORE_OK);
    EXPECT_EQ(index.entryCount, 2u);
    // An 8-byte header and two entries of 12 bytes each.
    EXPECT_EQ(index.byteSize, 8u + 24u);
    // -5 is neither a valid entry nor the -1 that stands for absent, so a result that was never
    // written would show.
    int32_t entry = -5;
    ASSERT_EQ(res_findProgramEntry(&index, &entry), TORSACORE_OK);
    EXPECT_EQ(entry, 1);
    ASSERT_EQ(res_findEntryByName(&index, "Spare", &entry), TORSACORE_OK);
    EXPECT_EQ(entry, 0);
    ASSERT_EQ(res_findEntryByName(&index, "Absent", &entry), TORSACORE_OK);
    // An absent name is a normal outcome: the call succeeds and the entry is -1. Callers have to
    // check both.
    EXPECT_EQ(entry, -1);
    EXPECT_EQ(res_findProgramEntry(&index, nullptr), TORSACORE_E_BAD_ARG);
  }
}

// Index bytes: header at 40 in the separate index file, entries after it.
uint8_t* indexEntry(std::vector<uint8_t>& bytes, uint32_t n) { return bytes.data() + 40 + 8 + 12 * n; }

TEST(ResourceReaders, EqualCrcsAreToldApartByText) {
  Description d = sample();
  d.names = {"Decoy", "TorsaPlugin_AppDSP", "Other"};
  Files f = buildSample(d);
  // The decoy claims the program name's CRC; only the text tells them apart.
  util_storeU32(indexEntry(f.entryIndex, 0) + 4, crcOf("TorsaPlugin_AppDSP"));
  MemoryStream s(f.entryIndex);
  TorsaCore_Entry_Index index;
  ASSERT_EQ(res_openEntryIndex(&index, s.get(), 40), TORSACORE_OK);
  int32_t entry = -5;
  ASSERT_EQ(res_findProgramEntry(&index, &entry), TORSACORE_OK);
  // The search has to go on after entry 0 matches by CRC but not by text.
  EXPECT_EQ(entry, 1);
}

TEST(ResourceReaders, NamesOfNinetyFiveBytesAndNoMore) {
  std::string longest(95, 'n');
  Description d = sample();
  d.names = {"x", longest};
  Files f = buildSample(d);
  MemoryStream s(f.entryIndex);
  TorsaCore_Entry_Index index;
  ASSERT_EQ(res_openEntryIndex(&index, s.get(), 40), TORSACORE_OK);
  int32_t entry = -5;
  ASSERT_EQ(res_findEntryByName(&index, longest.c_str(), &entry), TORSACORE_OK);
  EXPECT_EQ(entry, 1);

  // A 96-byte candidate cannot be held: -42, whatever its text.
  std::string tooLong(96, 'n');
  // The CRC must match what is searched for, or the entry would not become a candidate and its
  // length would not matter.
  util_storeU32(indexEntry(f.entryIndex, 1) + 4, crcOf(tooLong));
  util_storeU32(indexEntry(f.entryIndex, 1) + 8, 96);
  MemoryStream s2(f.entryIndex);
  ASSERT_EQ(res_openEntryIndex(&index, s2.get(), 40), TORSACORE_OK);
  EXPECT_EQ(res_findEntryByName(&index, tooLong.c_str(), &entry), TORSACORE_E_TOO_LONG);

  // The builder does not write one.
  Description bad = sample();
  bad.names = {tooLong};
  Files ignored;
  std::string error;
  EXPECT_FALSE(iw::bundle::build(bad, testBlockSizes, ignored, error));
  // The message has to state the limit, not just that the build failed.
  EXPECT_NE(error.find("95"), std::string::npos) << error;
}

TEST(ResourceReaders, IndexReferencesPastTheEndAreRefused) {
  Files f = buildSample();
  TorsaCore_Entry_Index index;
  {
    std::vector<uint8_t> bytes = f.entryIndex;
    // The index header begins with its entry count.
    util_storeU32(bytes.data() + 40, 1000);  // more entries than the file holds
    MemoryStream s(bytes);
    EXPECT_EQ(res_openEntryIndex(&index, s.get(), 40), TORSACORE_E_SHORT_READ);
  }
  {
    MemoryStream s(f.entryIndex);
    // Four bytes remain where the header needs eight.
    EXPECT_EQ(res_openEntryIndex(&index, s.get(), static_cast<uint32_t>(f.entryIndex.size()) - 4),
              TORSACORE_E_SHORT_READ);
  }
  {
    std::vector<uint8_t> bytes = f.entryIndex;
    // The CRC is left alone, so the entry still matches and its text has to be read. That is why
    // opening succeeds and the search fails.
    util_storeU32(indexEntry(bytes, 1), 0xFFFFFF00u);  // the program name's offset
    MemoryStream s(bytes);
    ASSERT_EQ(res_openEntryIndex(&index, s.get(), 40), TORSACORE_OK);
    int32_t entry;
    EXPECT_EQ(res_findProgramEntry(&index, &entry), TORSACORE_E_SHORT_READ);
  }
}

TEST(BundleBuilder, RefusesReferencesToNothing) {
  struct Case {
    const char* what;
    void (*damage)(Description&);
  };
  // The sample has two images, two nodes and three models, so 2, 2 and 3 are the first indexes
  // that name nothing.
  const Case cases[] = {
      {"image", [](Description& d) { d.models[0].image = 2; }},
      {"child node", [](Description& d) { d.models[0].children.push_back(2); }},
      {"model choice", [](Description& d) { d.nodes[0].choices = {3}; }},
      {"unknown block", [](Description& d) { std::get<0>(d.images[0]).root.ports[0].type = 1; }},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh sample, so one case's damage cannot cause the refusal in the
    // next.
    Description d = sample();
    c.damage(d);
    Files f;
    std::string error;
    EXPECT_FALSE(iw::bundle::build(d, testBlockSizes, f, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(BundleBuilder, JsonDescriptionsAreCheckedStrictly) {
  struct Case {
    const char* json;
    const char* needle;
  };
  // The needle is the part of the message that leads to the mistake, such as the unknown key or
  // the path models[0].id.
  const Case cases[] = {
      {"[]", "object"},
      {"{\"models\": [{\"id\": 1, \"colour\": 2}]}", "colour"},
      {"{\"models\": [{\"id\": \"one\"}]}", "models[0].id"},
      {"{\"images\": [{}]}", "images[0]"},
      {"{\"headerPair\": [1]}", "headerPair"},
      {"{\"names\": [1]}", "names[0]"},
      {"{\"models\": [] ", "JSON"},
  };
  for (const Case& c : cases) {
    Description d;
    std::string error;
    EXPECT_FALSE(iw::bundle::parseDescription(c.json, d, error)) << c.json;
    EXPECT_NE(error.find(c.needle), std::string::npos) << c.json << " -> " << error;
  }
  Description d;
  std::string error;
  ASSERT_TRUE(iw::bundle::parseDescription(
      R"({"models": [{"id": 7, "parameters": [{"id": 1, "kind": 3, "default": 0.5, "minimum": -2}]}],
          "names": ["a"], "images": [{"words": [3]}]})",
      d, error))
      << error;
  ASSERT_EQ(d.models.size(), 1u);
  EXPECT_EQ(d.models[0].parameters[0].defaultValue, iw::graph_image::floatWord(0.5f));
  // The JSON has -2 without a decimal point, yet this kind-3 parameter stores it as a float's
  // bits, not as an integer.
  EXPECT_EQ(d.models[0].parameters[0].minimum, iw::graph_image::floatWord(-2.0f));
}

}  // namespace

namespace {

// The bundle built from the shipped description, read through file streams
// as the engine reads resource files it opens itself.
TEST(ResourceReaders, ShippedBundleOpensFromFiles) {
  const std::string dir = IW_BUNDLE_DIR;
  TorsaCore_File_Stream pack, db, index;
  ASSERT_EQ(fio_openStdio(&pack, (dir + "/image_pack.bin").c_str()), TORSACORE_OK);
  ASSERT_EQ(fio_openStdio(&db, (dir + "/model_database.bin").c_str()), TORSACORE_OK);
  ASSERT_EQ(fio_openStdio(&index, (dir + "/entry_index.bin").c_str()), TORSACORE_OK);
  TorsaCore_Image_Pack p;
  TorsaCore_Model_Db m;
  TorsaCore_Entry_Index i;
  EXPECT_EQ(res_openImagePack(&p, &pack.stream), TORSACORE_OK);
  ASSERT_EQ(res_openModelDatabase(&m, &db.stream), TORSACORE_OK);
  // The database must be opened first, since it holds the offset at which the index starts.
  ASSERT_EQ(res_openEntryIndex(&i, &index.stream, m.entryIndexOffset), TORSACORE_OK);
  int32_t entry = -5;
  EXPECT_EQ(res_findProgramEntry(&i, &entry), TORSACORE_OK);
  EXPECT_EQ(entry, 0);
  TorsaCore_Model_Db_Record tuner;
  EXPECT_EQ(res_findModelRecord(&m, 875, &tuner), TORSACORE_OK);
  TorsaCore_Stream* at = nullptr;
  uint32_t words = 0;
  // The image number from one file is used as an entry number in another, so this also checks that
  // the files belong together.
  EXPECT_EQ(res_getPackEntry(&p, tuner.image, &at, &words), TORSACORE_OK);
  // The readers work through these streams, so they are closed only after the last lookup.
  fio_close(&pack);
  fio_close(&db);
  fio_close(&index);
}

}  // namespace

namespace {

// A program described in JSON lands in the pack as the program writer's words.
TEST(BundleBuilder, ProgramsFromJsonAreWrittenByTheProgramWriter) {
  const char* json = R"({
    "images": [
      {"program": {
        "root": {
          "nodes": [{"type": 10, "outlets": 1, "stateBytes": 8, "args": [{"port": [1]}, {"float": 0.25}, 7]}],
          "inletBindings": [{"node": 0, "index": 0, "id": 300}],
          "inletCount": 1,
          "children": [{"empty": true, "extra": {"stateBytes": 64, "nodes": 2}}]
        },
        "setup": {"child": 0, "type": 0, "children": [{"child": 1, "type": 50001}]},
        "valueBindings": [{"port": {"port": [0]}, "id": 300, "value": [{"float": 0.5}], "kind": 3}]
      }}
    ]})";
  Description d;
  std::string error;
  ASSERT_TRUE(iw::bundle::parseDescription(json, d, error)) << error;
  namespace pi = iw::program_image;
  // The same program is put together by hand, and its words are what the JSON route must
  // reproduce.
  pi::Writer w;
  pi::Node n;
  n.type = 10;
  n.outlets = 1;
  n.stateBytes = 8;
  // Each JSON form has its counterpart: an object with "port" is a path, one with "float" is a
  // float word and a bare number is a plain word.
  n.args = {pi::portPath({1}), pi::floatWord(0.25f), pi::word(7)};
  w.root.nodes = {n};
  w.root.inletBindings = {pi::Binding{0, 0, 300, 0}};
  w.root.inletCount = 1;
  pi::Instance slot;
  // An empty child has no nodes of its own here; it carries only the extra room asked for.
  slot.empty = true;
  slot.extra.stateBytes = 64;
  slot.extra.nodes = 2;
  w.root.children = {slot};
  w.hasSetup = true;
  // Only the nested entry is set, because child 0 and type 0 at the top of the JSON setup must
  // equal the defaults.
  w.setup.children = {pi::SetupEntry{1, 50001, {}}};
  pi::ValueBinding v;
  v.port = pi::portPath({0});
  v.id = 300;
  v.value = {pi::floatBits(0.5f)};
  v.kind = 3;
  w.valueBindings = {v};
  std::vector<uint32_t> want = w.write().words;

  Files f = buildSample(d);
  MemoryStream s(f.imagePack);
  TorsaCore_Image_Pack pack;
  ASSERT_EQ(res_openImagePack(&pack, s.get()), TORSACORE_OK);
  TorsaCore_Stream* at = nullptr;
  uint32_t words = 0;
  ASSERT_EQ(res_getPackEntry(&pack, 0, &at, &words), TORSACORE_OK);
  // This has to stop the test on a mismatch, since the loop below uses words as the bound for want
  // as well.
  ASSERT_EQ(words, want.size());
  std::vector<uint8_t> bytes(words * 4);
  ASSERT_EQ(at->ops->read(at, bytes.data(), bytes.size()), static_cast<int64_t>(bytes.size()));
  for (uint32_t i = 0; i < words; ++i) EXPECT_EQ(util_loadU32(bytes.data() + 4 * i), want[i]) << "word " << i;
}

}  // namespace
