// A whole engine context with the test blocks and the real node types,
// commanded through its DSP client table.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/testing/test_blocks.h"
#include "engine/runtime/tests/program_rig.h"

namespace serverrig {

namespace pi = iw::program_image;
namespace gi = iw::graph_image;

// A stream over bytes in memory; `error` makes every read fail with it.
struct MemStream {
  // Must stay the first member: read() receives a pointer to base and casts it back to the
  // MemStream around it, which works only while both start at the same address.
  TorsaCore_Stream base;
  std::vector<uint8_t> bytes;
  uint64_t at = 0;
  int64_t error = 0;
  int reads = 0;

  // Returns the number of bytes copied, cut to what is left: with 10 bytes held and at = 8, a
  // request for 4 gives 2, and the next one gives 0. The reads counter goes up before the error
  // check, so failing calls are counted too.
  static int64_t read(TorsaCore_Stream* s, void* buffer, uint64_t length) {
    auto* m = reinterpret_cast<MemStream*>(s);
    ++m->reads;
    if (m->error != 0) return m->error;
    const uint64_t n = std::min<uint64_t>(length, m->bytes.size() - m->at);
    std::memcpy(buffer, m->bytes.data() + m->at, n);
    m->at += n;
    return static_cast<int64_t>(n);
  }
  static const TorsaCore_Stream_Ops* ops() {
    static const TorsaCore_Stream_Ops o = {read, nullptr, nullptr, nullptr};
    return &o;
  }
  MemStream() { base.ops = ops(); }
  explicit MemStream(const std::vector<uint32_t>& words) : MemStream() {
    bytes.resize(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
  }
  TorsaCore_Stream* stream() { return &base; }
};

struct Reply {
  TorsaCore_Result rc;
  int32_t id;
  std::vector<uint32_t> words;
};

struct ServerRig {
  std::unique_ptr<TestRegistry> blocks = std::make_unique<TestRegistry>();
  TorsaCore_Id_Map nodes;
  std::unique_ptr<TorsaCore_Dsp_Engine> engine = std::make_unique<TorsaCore_Dsp_Engine>();
  TorsaCore_Command_Server* s = nullptr;
  const TorsaCore_Dsp_Client* c = nullptr;
  TorsaCore_Result created = 0;

  ServerRig() {
    testBlocksResetLog();
    testRegistryInit(blocks.get(), true);
    node_buildRegistry(&nodes);
    TorsaCore_Engine_Config config;
    dsp_defaultConfig(&config);
    // The result is only stored, not checked, so a test that depends on a working engine has to
    // look at created itself.
    created = dsp_createEngine(engine.get(), &config.settings, &blocks->map, &nodes);
    s = &engine->server;
    c = s->client;
  }
  // A rig that loaded nothing skips both guarded steps. The node registry is freed after the
  // engine, which was given its address at creation; blocks goes later still, when the members are
  // destroyed.
  ~ServerRig() {
    if (engine->program.rootInUse != 0) prog_tearDown(&engine->program, engine->program.arenas.root);
    if (engine->graph.rootSub.ports != nullptr) graph_releasePort(&engine->graph, &engine->graph.root);
    dsp_freeEngine(engine.get());
    node_freeRegistry(&nodes);
  }
  ServerRig(const ServerRig&) = delete;
  ServerRig& operator=(const ServerRig&) = delete;

  TorsaCore_Graph* graph() { return &engine->graph; }

  // Loads the rig graph into handle 0 and drains the reply.
  TorsaCore_Result loadGraph() {
    gi::Writer w = progrig::graphWriter();
    w.fillSizes(testBlockSizes);
    MemStream m(w.write().words);
    const TorsaCore_Result rc = c->loadGraph(s, m.stream(), m.bytes.size(), 0, -2);
    drain();
    return rc;
  }
  // Handle `target` = child port n of handle `from`.
  TorsaCore_Result child(uint32_t from, uint32_t n, uint32_t target) {
    const TorsaCore_Result rc = c->childPort(s, from, n, target, 7);
    drain();
    return rc;
  }
  // Unlike loadGraph and child, this leaves any reply in the queue, so the caller can read it or
  // has to drain it.
  TorsaCore_Result loadProgram(uint32_t handle, const pi::Writer& w) {
    MemStream m(w.write().words);
    return c->loadProgram(s, handle, m.stream(), m.bytes.size(), -2);
  }

  // The capacity is in bytes while the buffer holds words. The extra word covers a capacity that
  // is no multiple of 4 (10 bytes get 3 words) and keeps the buffer non-empty for capacity 0.
  // Payload words are copied out only when rc is 1.
  Reply read(uint64_t capacity = 512) {
    std::vector<uint32_t> buffer(capacity / 4 + 1);
    TorsaCore_Reply_Read r{0, 0, buffer.data(), capacity};
    Reply out;
    out.rc = c->readReply(s, &r);
    out.id = r.requestId;
    if (out.rc == 1) out.words.assign(buffer.begin(), buffer.begin() + r.payloadWords);
    return out;
  }
  void drain() {
    while (dspcmd_pendingReplies(s) > 0) read(1 << 16);
  }
};

}  // namespace serverrig
