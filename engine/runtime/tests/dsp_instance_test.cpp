// The DSP instance: opening its streams, program records and their loads,
// requests with their ids, and reply delivery.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/runtime/resources/le_bytes.h"
#include "engine/runtime/tests/instance_rig.h"

namespace {

using namespace instancerig;

TEST(DspInstance, OpensItsStreamsAndRefusesBadOnes) {
  {
    Rig rig;
    ASSERT_EQ(rig.created, TORSACORE_OK);
    EXPECT_EQ(rig.in()->imagePack.entryCount, 3u);
    EXPECT_EQ(rig.in()->modelDb.modelCount, 4u);
    EXPECT_EQ(rig.in()->entryIndex.entryCount, 1u);
    TorsaCore_Dsp_Engine* engines = nullptr;
    ASSERT_EQ(dsp_getEngines(rig.in(), &engines), TORSACORE_OK);
    EXPECT_EQ(engines, rig.engine());
    // Link and server refer to each other: the link reaches its server for commands, and the
    // server's reply context leads back to the link.
    EXPECT_EQ(rig.link()->server, rig.server());
    EXPECT_EQ(rig.server()->replyContext, rig.link());
  }
  iw::bundle::Files f = buildFiles();
  struct Case {
    const char* what;
    int damaged;  // 0 database, 1 pack, 2 no pack
    TorsaCore_Result want;
  };
  const Case cases[] = {{"database magic", 0, TORSACORE_E_BAD_MAGIC},
                        {"pack magic", 1, TORSACORE_E_BAD_MAGIC},
                        {"no pack", 2, TORSACORE_E_BAD_ARG}};
  for (const Case& c : cases) {
    std::vector<uint8_t> dbBytes = f.modelDatabase;
    std::vector<uint8_t> packBytes = f.imagePack;
    // One flipped bit in the fourth byte of the database, or in the first byte of the pack, is
    // enough to spoil the magic word.
    if (c.damaged == 0) dbBytes[3] ^= 0x80;
    if (c.damaged == 1) packBytes[0] ^= 0x01;
    // The streams read from the byte vectors, and the instance is given the streams. Locals are
    // destroyed in reverse order, so the instance goes first.
    MemoryStream db(dbBytes);
    MemoryStream index(f.entryIndex);
    MemoryStream pack(packBytes);
    TestRegistry blocks;
    testRegistryInit(&blocks, true);
    auto instance = std::make_unique<TorsaCore_Dsp_Instance>();
    TorsaCore_Engine_Config config = smallConfig();
    EXPECT_EQ(dsp_createInstance(instance.get(), &config, &blocks.map, nullptr, nullptr, db.get(), index.get(),
                                 c.damaged == 2 ? nullptr : pack.get()),
              c.want)
        << c.what;
    // Stopping must also work on an instance whose creation failed, however far creation got.
    dsp_stopInstance(instance.get());
    dsp_stopInstance(instance.get());  // a second stop finds nothing left
  }
}

TEST(DspInstance, AnInstanceWithoutEnginesHasNone) {
  iw::bundle::Files f = buildFiles();
  MemoryStream db(f.modelDatabase), index(f.entryIndex), pack(f.imagePack);
  auto instance = std::make_unique<TorsaCore_Dsp_Instance>();
  TorsaCore_Engine_Config config = smallConfig(0);
  // With zero engines the block type map may be null, and creation still succeeds from the three
  // streams alone.
  ASSERT_EQ(dsp_createInstance(instance.get(), &config, nullptr, nullptr, nullptr, db.get(), index.get(), pack.get()),
            TORSACORE_OK);
  TorsaCore_Dsp_Engine* engines = nullptr;
  EXPECT_EQ(dsp_getEngines(instance.get(), &engines), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_loadProgramAt(instance.get(), 0), TORSACORE_E_BAD_ARG);
  dsp_stopInstance(instance.get());
}

TEST(DspInstance, ImagesComeFromThePack) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  TorsaCore_Stream* s = nullptr;
  uint64_t bytes = 0;
  ASSERT_EQ(dsp_getImage(rig.in(), 1, &s, &bytes), TORSACORE_OK);
  uint8_t first[4];
  ASSERT_EQ(s->ops->read(s, first, 4), 4);
  EXPECT_EQ(util_loadU32(first), 3u);  // a program image's version word
  // An image is made of 32-bit words, so its length has no odd bytes at the end.
  EXPECT_EQ(bytes % 4, 0u);
  // The pack has three entries, so 2 is the last valid index and 3 the first one refused.
  EXPECT_EQ(dsp_getImage(rig.in(), 3, &s, &bytes), TORSACORE_E_BAD_ARG);
}

TEST(DspInstance, ProgramRecordsLoadTheApplicationAndResolveChildren) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* root = rig.root();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(res_isBound(root));
  EXPECT_NE(root->flags & TORSACORE_PROGRAM_CHILDREN_RESOLVED, 0u);
  EXPECT_EQ(root->modelIndex, 0);
  EXPECT_EQ(root->handle, 0u);  // the first record uses handle 0
  EXPECT_EQ(rig.server()->handles[0].port, 1u);  // the root port
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  ASSERT_NE(poster, nullptr);
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(root->firstChild, poster);  // children in the model's order
  EXPECT_EQ(poster->next, gain);
  EXPECT_EQ(poster->parent, root);
  EXPECT_EQ(poster->modelIndex, 1);  // its node's single choice
  EXPECT_EQ(gain->modelIndex, -1);   // two choices: none chosen yet
  // Children resolved by a load take their parent's serial. Gain gets a later one below, when its
  // own choice is loaded.
  EXPECT_EQ(poster->serial, root->serial);
  EXPECT_NE(rig.server()->handles[poster->handle].port, 0u);
  TorsaCore_Program_Record* none = nullptr;
  // No child has this type. With the children resolved, the search walks the whole list and
  // reports not found.
  EXPECT_EQ(res_findChildByType(rig.in(), root, 12345, &none), TORSACORE_E_NOT_FOUND);

  // A choice loads that model into the record.
  EXPECT_EQ(res_getChoiceCount(rig.in(), gain), 2u);
  ASSERT_EQ(res_selectChoice(rig.in(), gain, 0), TORSACORE_OK);
  int32_t id = 0;
  ASSERT_EQ(res_getModelId(rig.in(), gain, &id), TORSACORE_OK);
  EXPECT_EQ(id, kGainModel);
  EXPECT_GT(gain->serial, root->serial);
  int32_t inlet = -1;
  ASSERT_EQ(res_getInletId(rig.in(), gain, 10, &inlet), TORSACORE_OK);
  EXPECT_EQ(inlet, kGainInlet);
  // The other choice refuses loads.
  EXPECT_EQ(res_selectChoice(rig.in(), gain, 1), TORSACORE_E_NOT_LOADABLE);
  EXPECT_EQ(res_loadModelById(rig.in(), gain, 424242), TORSACORE_E_NOT_FOUND);
}

TEST(DspInstance, ChildrenAreResolvedOnDemand) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* root = rig.root();
  EXPECT_EQ(res_ensureChildren(rig.in(), root), TORSACORE_OK);  // already resolved
  // Children present but the resolved mark gone: refused rather than doubled.
  root->flags &= ~TORSACORE_PROGRAM_CHILDREN_RESOLVED;
  // Resolving again would append a second set of children to the list, so the call stops when it
  // finds the list filled without its mark.
  EXPECT_EQ(res_ensureChildren(rig.in(), root), TORSACORE_E_NOT_READY);
  // Without children, a lookup resolves them first.
  res_releaseChildren(root);
  TorsaCore_Program_Record* gain = nullptr;
  ASSERT_EQ(res_findChildByType(rig.in(), root, TEST_BLOCK_GAIN, &gain), TORSACORE_OK);
  EXPECT_NE(root->flags & TORSACORE_PROGRAM_CHILDREN_RESOLVED, 0u);
  // A child whose node record index names nothing.
  gain->nodeIndex = 99;
  TorsaCore_Program_Record* none = nullptr;
  EXPECT_EQ(res_findChildByType(rig.in(), root, 12345, &none), TORSACORE_E_BAD_ARG);
}

TEST(DspInstance, LoadsNeedALoadedRecord) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  // A record fresh from the free list has no program behind it. The model read below is valid, so
  // the refusal comes from the state of the record alone.
  TorsaCore_Program_Record* free = res_allocProgram(rig.link());
  ASSERT_NE(free, nullptr);
  TorsaCore_Model_Db_Record m;
  ASSERT_EQ(res_readModelRecord(&rig.in()->modelDb, 2, &m), TORSACORE_OK);
  EXPECT_EQ(res_loadModel(rig.in(), free, &m), TORSACORE_E_NOT_READY);
  res_releaseProgram(free, false);
  ASSERT_EQ(res_loadAllPrograms(rig.in()), TORSACORE_OK);
  // An image the pack does not hold: the load fails and the record is no
  // longer bound.
  m.image = 9;
  EXPECT_EQ(res_loadModel(rig.in(), rig.root(), &m), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(rig.root()->flags & TORSACORE_PROGRAM_BOUND, 0u);
  // With one engine, 0 is the only valid program index.
  EXPECT_EQ(res_loadProgramAt(rig.in(), 1), TORSACORE_E_BAD_ARG);
}

TEST(DspInstance, SeveralEnginesBuildTemplatesOneOnward) {
  Rig rig(3);
  ASSERT_EQ(rig.created, TORSACORE_OK);
  ASSERT_EQ(res_loadAllPrograms(rig.in()), TORSACORE_OK);
  for (uint32_t i = 0; i < 3; ++i) {
    // Template k holds 4 + k ports.
    EXPECT_EQ(rig.engine(i)->graph.rootSub.portCount, 5u + i) << "engine " << i;
    EXPECT_NE(rig.root(i), nullptr);
  }
  Rig one;
  ASSERT_EQ(res_loadAllPrograms(one.in()), TORSACORE_OK);
  EXPECT_EQ(one.engine()->graph.rootSub.portCount, 4u);
}

TEST(DspInstance, ValuesReachTheBlockThroughTheRecord) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  TorsaCore_Value v{};
  v.kind = TORSACORE_VALUE_KIND_FLOAT;
  v.f = 0.25f;
  ASSERT_EQ(res_setValue(gain, kGainInlet, &v), TORSACORE_OK);
  // Nothing is rendered here, so the value must reach the block during the call itself. The block
  // log keeps the float's bit pattern, which is why the comparison is on words.
  EXPECT_EQ(g_testBlockLog.lastParamWord, gi::floatWord(0.25f));
  v.f = 0.5f;
  // Both entries name the same record, inlet and value, so the check shows that the batch reaches
  // the block but says nothing about its order.
  TorsaCore_Value_Entry entries[2] = {{gain, kGainInlet, &v}, {gain, kGainInlet, &v}};
  ASSERT_EQ(res_setValues(entries, 2), TORSACORE_OK);
  EXPECT_EQ(g_testBlockLog.lastParamWord, gi::floatWord(0.5f));
  TorsaCore_Program_Record* free = res_allocProgram(rig.link());
  EXPECT_EQ(res_setValue(free, kGainInlet, &v), TORSACORE_E_NOT_READY);
  res_releaseProgram(free, false);
  TorsaCore_Value tempo{};
  tempo.kind = TORSACORE_VALUE_KIND_FLOAT;
  tempo.f = 90.0f;
  EXPECT_EQ(res_setEngineValue(rig.in()->links, 1, 0, 132, &tempo), TORSACORE_OK);
  // The call is told that there is one link, so engine index 1 lies past the end and the value is
  // refused.
  EXPECT_EQ(res_setEngineValue(rig.in()->links, 1, 1, 132, &tempo), TORSACORE_E_NOT_READY);
}

TEST(DspInstance, RequestIdsSkipZeroMinusOneAndMinusTwo) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  TorsaCore_Engine_Link* link = rig.link();
  // The counter is unsigned and wraps from 0xFFFFFFFF to 0. Starting at -4, the three requests
  // take -4 and -3, pass over the three reserved ids, and take 1.
  link->nextId = static_cast<uint32_t>(-4);
  TorsaCore_Request a, b, c;
  ASSERT_EQ(dsp_registerRequest(link, &a, nullptr), TORSACORE_OK);
  ASSERT_EQ(dsp_registerRequest(link, &b, nullptr), TORSACORE_OK);
  ASSERT_EQ(dsp_registerRequest(link, &c, nullptr), TORSACORE_OK);
  EXPECT_EQ(a.id, -4);
  EXPECT_EQ(b.id, -3);
  EXPECT_EQ(c.id, 1);  // -2, -1 and 0 are never handed out
  EXPECT_EQ(a.state, 1u);
  // An id still held by a pending request is skipped too.
  link->nextId = static_cast<uint32_t>(-3);
  TorsaCore_Request d;
  ASSERT_EQ(dsp_registerRequest(link, &d, nullptr), TORSACORE_OK);
  EXPECT_EQ(d.id, 2);
  // The pending list points at these stack objects, so each request must be taken off before the
  // function returns.
  for (TorsaCore_Request* r : {&a, &b, &c, &d}) dsp_cancelRequest(link, r);
  EXPECT_EQ(link->pending, nullptr);
}

// Replies written straight into the ring reach their requests.
TEST(DspInstance, AnswersFillTargetsAndBuffers) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  TorsaCore_Engine_Link* link = rig.link();

  TorsaCore_Request words;
  TorsaCore_Value scalar{};
  scalar.kind = TORSACORE_VALUE_KIND_INT;
  ASSERT_EQ(dsp_registerRequest(link, &words, &scalar), TORSACORE_OK);
  uint32_t into[2] = {};
  // The reply is written by this test, after the buffer is in place, so it cannot arrive while the
  // request is half set up.
  words.buffer = into;
  words.capacity = sizeof into;
  const uint32_t two[2] = {77, 88};
  ASSERT_EQ(dspcmd_writeReply(rig.server(), words.id, two, sizeof two), TORSACORE_OK);
  // The wait returns the length of the reply in words: 8 bytes are 2. The scalar target takes the
  // first word, and the buffer takes both.
  EXPECT_EQ(dsp_waitRequest(link, &words), 2);
  EXPECT_EQ(scalar.i, 77);
  EXPECT_EQ(into[1], 88u);

  // Too small a buffer: -42.
  TorsaCore_Request small;
  ASSERT_EQ(dsp_registerRequest(link, &small, nullptr), TORSACORE_OK);
  small.buffer = into;
  // Four bytes hold one word and the reply has two, so the wait returns the error instead of a
  // shortened answer.
  small.capacity = 4;
  ASSERT_EQ(dspcmd_writeReply(rig.server(), small.id, two, sizeof two), TORSACORE_OK);
  EXPECT_EQ(dsp_waitRequest(link, &small), TORSACORE_E_TOO_LONG);

  // A text longer than the target's 512 bytes is cut and terminated.
  std::vector<char> text(TORSACORE_TEXT_TARGET_BYTES, '#');
  TorsaCore_Value target{};
  target.kind = TORSACORE_VALUE_KIND_TEXT;
  target.text = text.data();
  TorsaCore_Request textRequest;
  ASSERT_EQ(dsp_registerRequest(link, &textRequest, &target), TORSACORE_OK);
  std::string letters(TORSACORE_REPLY_BUFFER_BYTES, 'x');
  ASSERT_EQ(dspcmd_writeReply(rig.server(), textRequest.id, letters.data(), letters.size()), TORSACORE_OK);
  // 128 words are 512 bytes of letters, which leave no room for a terminator. The last letter
  // gives way to it, and 511 remain.
  EXPECT_EQ(dsp_waitRequest(link, &textRequest), 128);
  EXPECT_EQ(std::strlen(text.data()), TORSACORE_TEXT_TARGET_BYTES - 1u);

  // An array target takes no more than its first word allows.
  uint32_t array[3] = {1, 0, 0xAAAAAAAAu};
  TorsaCore_Value arrayTarget{};
  arrayTarget.kind = TORSACORE_VALUE_KIND_ARRAY;
  arrayTarget.array = array;
  TorsaCore_Request arrayRequest;
  ASSERT_EQ(dsp_registerRequest(link, &arrayRequest, &arrayTarget), TORSACORE_OK);
  const uint32_t three[3] = {2, 5, 6};
  ASSERT_EQ(dspcmd_writeReply(rig.server(), arrayRequest.id, three, sizeof three), TORSACORE_OK);
  EXPECT_EQ(dsp_waitRequest(link, &arrayRequest), 3);
  EXPECT_EQ(array[0], 2u);
  EXPECT_EQ(array[1], 5u);
  EXPECT_EQ(array[2], 0xAAAAAAAAu);
}

TEST(DspInstance, QueriesAreAnsweredThroughTheMessageThread) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  ASSERT_EQ(res_selectChoice(rig.in(), gain, 0), TORSACORE_OK);
  TorsaCore_Value v{};
  v.kind = TORSACORE_VALUE_KIND_INT;
  v.word = 0xABCD;
  ASSERT_EQ(res_setValue(gain, kHoldInlet, &v), TORSACORE_OK);
  TorsaCore_Value read{};
  read.kind = TORSACORE_VALUE_KIND_INT;
  // The result 1 is the number of words in the answer. The request is off the pending list once
  // the call returns, so nothing keeps pointing at it.
  EXPECT_EQ(res_queryValues(rig.in(), gain, kHoldInlet, &read), 1);
  EXPECT_EQ(read.word, 0xABCDu);
  EXPECT_EQ(rig.link()->pending, nullptr);
  // An inlet the program does not have: the command's error, no wait.
  EXPECT_EQ(res_queryValues(rig.in(), gain, 301, &read), TORSACORE_E_NOT_FOUND);
}

TEST(DspInstance, ConnectingProgramsNeedsSiblings) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  // A poster and its root are child and parent, so they do not share a parent and the connection
  // is refused before the graph is asked.
  EXPECT_EQ(res_connectPrograms(rig.in(), poster, rig.root()), TORSACORE_E_BAD_ARG);
  TorsaCore_Program_Record* free = res_allocProgram(rig.link());
  EXPECT_EQ(res_connectPrograms(rig.in(), poster, free), TORSACORE_E_NOT_READY);
  res_releaseProgram(free, false);
  // Siblings reach the graph's port link, whose own rules then apply: a
  // poster and a gain differ in their channel counts.
  EXPECT_EQ(res_connectPrograms(rig.in(), gain, poster), TORSACORE_E_GRAPH_COUNTS_DIFFER);
  // Clearing the root also unbinds the records below it, so the same two siblings that reached the
  // graph a moment ago are now refused as not ready.
  res_clearLoaded(rig.root());
  EXPECT_FALSE(res_isBound(rig.root()));
  EXPECT_FALSE(res_isBound(poster));
  EXPECT_EQ(res_connectPrograms(rig.in(), gain, poster), TORSACORE_E_NOT_READY);
}

TEST(DspInstance, QueriesOfUnboundRecordsAreRefused) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Value v{};
  TorsaCore_Program_Record* free = res_allocProgram(rig.link());
  EXPECT_EQ(res_queryValues(rig.in(), free, 0, &v), TORSACORE_E_NOT_READY);
  res_releaseProgram(free, false);
  // The poster has no program: the command fails and nothing waits for it.
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  // Only the sign is checked, since a negative result means an error and a count of words would
  // not be negative.
  EXPECT_LT(res_queryValues(rig.in(), poster, 0, &v), 0);
  EXPECT_EQ(rig.link()->pending, nullptr);
}

TEST(DspInstance, ListenersNeedAnOutputWithTheirValueIndex) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  TorsaCore_Value_Listener l{};
  // The poster has a model, so its outputs can be searched and index 99 is simply not found. Gain
  // has two choices and none loaded, so there is no model to search, which counts as a bad
  // argument.
  TorsaCore_Subscribed_Value v{poster, 99, {}};
  EXPECT_EQ(res_addValueListener(rig.in(), &l, &v, nullptr, nullptr), TORSACORE_E_NOT_FOUND);
  TorsaCore_Subscribed_Value noModel{gain, kPosterValue, {}};
  EXPECT_EQ(res_addValueListener(rig.in(), &l, &noModel, nullptr, nullptr), TORSACORE_E_BAD_ARG);
  TorsaCore_Subscribed_Value noRecord{nullptr, kPosterValue, {}};
  EXPECT_EQ(res_addValueListener(rig.in(), &l, &noRecord, nullptr, nullptr), TORSACORE_E_BAD_ARG);
  // A refused listener must leave no trace, neither in the record's list nor as a subscription on
  // the server.
  EXPECT_EQ(poster->firstListener, nullptr);
  EXPECT_EQ(rig.subscriptionsOf(poster->handle), 0u);
}

TEST(DspInstance, ReleasingARecordDropsItsSubscriptionsOnce) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  // The record's list points straight at these stack objects, which are destroyed before the rig.
  // Releasing the children below ends those links in time.
  TorsaCore_Value_Listener a{}, b{};
  TorsaCore_Subscribed_Value va{poster, kPosterValue, {}}, vb{poster, kPosterValue, {}};
  ASSERT_EQ(res_addValueListener(rig.in(), &a, &va, nullptr, nullptr), TORSACORE_OK);
  ASSERT_EQ(res_addValueListener(rig.in(), &b, &vb, nullptr, nullptr), TORSACORE_OK);
  // Listeners of one value index share one subscription.
  EXPECT_EQ(rig.subscriptionsOf(poster->handle), 1u);
  EXPECT_EQ(poster->firstListener, &a);
  EXPECT_EQ(a.next, &b);
  // The handle is copied now because the record goes back to the free list below and its fields
  // may no longer describe the poster.
  const uint32_t handle = poster->handle;
  const int32_t acksBefore = dspcmd_pendingReplies(rig.server());
  res_releaseChildren(rig.root());
  EXPECT_EQ(rig.subscriptionsOf(handle), 0u);
  EXPECT_EQ(rig.root()->firstChild, nullptr);
  // Released records go back on the free list and can be taken again.
  (void)acksBefore;
  uint32_t freeCount = 0;
  for (TorsaCore_Program_Record* r = rig.link()->freeRecords; r != nullptr; r = r->next) ++freeCount;
  // The root is the one record still in use. The released poster and gain must both be back, each
  // once, or this count is off.
  EXPECT_EQ(freeCount, rig.in()->recordCount - 1);
}

TEST(DspInstance, TagsFollowTheSerial) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  const int32_t tag = res_programTag(poster);
  // The serial sits above the low 16 bits and the handle within them: serial 3 with handle 1 gives
  // 0x30001. A handle of 0x10000 or more would run into the serial.
  EXPECT_EQ(tag, static_cast<int32_t>(poster->serial << 16 | poster->handle));
  EXPECT_EQ(res_findProgramByTag(rig.root(), tag), poster);
  EXPECT_EQ(res_findProgramByTag(rig.root(), res_programTag(rig.root())), rig.root());
  // A reload gives new serials: old tags find nothing.
  ASSERT_EQ(res_loadModelById(rig.in(), rig.root(), kAppModel), TORSACORE_OK);
  // The search still starts at the live root, but the reload changed the serial part, so a tag
  // kept from before cannot match a record that reuses the same handle.
  EXPECT_EQ(res_findProgramByTag(rig.root(), tag), nullptr);
}

}  // namespace
