// probe edits BUNDLE_DIR IN OUT
//
// Starts a flow host on the resource bundle in BUNDLE_DIR and renders IN
// (mono float32 at 48000 Hz) through DSP 0 into OUT while a pass block is
// placed, moved along path A, swapped, taken to path B and back, and
// removed. Each settling wait after a mute renders the 11 ms the audio
// thread would play meanwhile, so the edits land in the middle of the
// stream. Prints one line per edit with its result.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/blocks/registry.h"
#include "engine/catalog/model_catalog.h"
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/os/os_sleep.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/probe/probe_main.h"

namespace {

// Taken in turn as block sizes, so that dsp_render sees odd and even lengths, from a single sample
// up to 480, with the size changing from call to call.
constexpr uint32_t kChunks[] = {16, 7, 480, 333, 1, 64, 100, 17};
constexpr size_t kSettleSamples = 528;  // 11 ms at 48000 Hz

// Appends the file to out and returns false when it cannot be opened or a read fails. An empty
// file counts as read and adds nothing.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // A short read ends the loop at the end of the file and on an error alike; ferror tells the two
  // apart and has to be asked before the file is closed.
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The stream being rendered: what the audio thread has played so far.
struct Stream {
  TorsaCore_Dsp_Engine* engine = nullptr;
  std::vector<float> in;
  std::vector<float> out;
  size_t done = 0;
  // Runs on across calls to play, so the block pattern continues where the last call left it
  // instead of starting over.
  size_t chunk = 0;

  // Renders the next samples of in to the same positions in out, stopping at the end of in; once
  // everything is played, further calls do nothing. out must be at least as long as in. The last
  // block is cut to fit: a first call for 528 samples renders 16, 7 and 480, then 25 of the 333,
  // and the next call begins with the block of 1.
  void play(size_t samples) {
    const size_t end = done + samples < in.size() ? done + samples : in.size();
    while (done < end) {
      uint32_t n = kChunks[chunk++ % (sizeof kChunks / sizeof kChunks[0])];
      if (n > end - done) n = static_cast<uint32_t>(end - done);
      const float* ins[1] = {in.data() + done};
      float* outs[1] = {out.data() + done};
      dsp_render(engine, ins, 1, outs, 1, n);
      done += n;
    }
  }
};

// Global because the settle hook takes no arguments and still has to advance the same stream as
// the plain play calls in probe_edits.
Stream g_stream;

void settleByPlaying() { g_stream.play(kSettleSamples); }

TorsaCore_Engine_Config probeConfig() {
  TorsaCore_Engine_Config c;
  // Fills in the whole config first; the sizes below then replace some of its defaults, so this
  // call has to stay ahead of them.
  dsp_defaultConfig(&c);
  TorsaCore_Engine_Settings& s = c.settings;
  s.graphBytes1 = 1 << 20;
  s.graphBytes2 = 1 << 20;
  s.graphBytes3 = 1 << 25;
  s.graphRecords264 = 1024;
  s.programStateBytes = 1 << 20;
  s.programInstances = 1024;
  s.programNodes = 8192;
  s.programPointerSlots = 1 << 16;
  s.programLinks = 1 << 15;
  s.programIntSlots = 1 << 15;
  s.graphImageBytes = 1 << 20;
  s.programImageBytes = 1 << 20;
  return c;
}

// Returns 2 for a wrong argument count, and 1 when reading, start-up, an edit or writing fails or
// the mute count does not end at zero.
int probe_edits(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: edits BUNDLE_DIR IN OUT\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<uint8_t> pack, db, index, in;
  if (!readFile(dir + "/image_pack.bin", pack) || !readFile(dir + "/model_database.bin", db) ||
      !readFile(dir + "/entry_index.bin", index) || !readFile(argv[2], in)) {
    std::fprintf(stderr, "edits: cannot read the bundle or IN\n");
    return 1;
  }
  // Rounds down to whole floats: 10 bytes give 2 samples, and the copy below takes just those 8
  // bytes.
  g_stream.in.resize(in.size() / sizeof(float));
  std::memcpy(g_stream.in.data(), in.data(), g_stream.in.size() * sizeof(float));
  // Same length as the input, since play indexes both with one position.
  g_stream.out.assign(g_stream.in.size(), 0.0f);

  MemoryStream packStream(std::move(pack));
  MemoryStream dbStream(std::move(db));
  MemoryStream indexStream(std::move(index));
  catalog_buildIdMap();
  catalog_buildIndexMap();
  TorsaCore_Block_Registry blocks{};
  TorsaCore_Id_Map nodes{};
  if (spb_buildRegistry(&blocks) != TORSACORE_OK || node_buildRegistry(&nodes) != TORSACORE_OK) {
    std::fprintf(stderr, "edits: registries failed\n");
    return 1;
  }
  auto instance = std::make_unique<TorsaCore_Dsp_Instance>();
  TorsaCore_Engine_Config config = probeConfig();
  TorsaCore_Result rc = dsp_createInstance(instance.get(), &config, &blocks.map, &nodes, nullptr, dbStream.get(),
                                           indexStream.get(), packStream.get());
  // Each start-up step runs only if the one before it returned TORSACORE_OK, so the code printed
  // below is that of the first failure.
  if (rc == TORSACORE_OK) rc = res_loadAllPrograms(instance.get());
  TorsaCore_Flow_Host host{};
  if (rc == TORSACORE_OK) rc = dspflow_createHost(&host, instance.get());
  if (rc == TORSACORE_OK) rc = dspflow_init(&host);
  if (rc != TORSACORE_OK) {
    std::fprintf(stderr, "edits: start-up failed (%d)\n", rc);
    return 1;
  }
  // The hook renders through this pointer, so it is set before the hook is installed. Both come
  // after start-up, which therefore plays nothing.
  g_stream.engine = &instance->engines[0];
  os_setSettleSleepHook(settleByPlaying);

  TorsaCore_Dsp_Flow* flow = &host.data->dsps[0];
  const TorsaCore_Model_Key pass = {1, 494, -1};  // a cabinet, which passes its input on without a package
  // Ten steps are played around the edits, which leaves two twelfths of the input for the settling
  // waits and the tail. An input of 576000 samples gives steps of 48000.
  const size_t step = g_stream.in.size() / 12;
  int failures = 0;
  // Only negative results count as failures. The run goes on after one, so the later edits are
  // still tried and printed.
  auto report = [&failures](const char* what, TorsaCore_Result r) {
    std::printf("%s: %d\n", what, r);
    if (r < 0) ++failures;
  };
  // Looks the record up by index at each operation, so no record pointer is kept from one edit to
  // the next.
  auto blockAt = [&host](int32_t index) {
    TorsaCore_Block_Record* b = nullptr;
    dspflow_getBlock(&host, index, &b);
    return b;
  };
  auto op = [&](int32_t index, int32_t which) {
    TorsaCore_Slot_Location at = {0, 0, 0};
    return dspflow_applyChainOp(&host, &at, flow, blockAt(index), which);
  };

  g_stream.play(step);
  int32_t a = -1;
  int32_t b = -1;
  TorsaCore_Slot_Location at = {0, 1, 2};
  report("place a at slot 2", dspflow_placeBlock(&host, &at, &pass, &a));
  g_stream.play(step);
  report("a one slot later", op(a, TORSACORE_CHAIN_OP_RIGHT));
  g_stream.play(step);
  // Slot 4 sets up the swap: a was placed at 2 and moved right to 3, so its next move right meets
  // b instead of an empty slot.
  at.entry = 4;
  report("place b at slot 4", dspflow_placeBlock(&host, &at, &pass, &b));
  g_stream.play(step);
  report("a swaps with b", op(a, TORSACORE_CHAIN_OP_RIGHT));
  g_stream.play(step);
  report("a to path B", op(a, TORSACORE_CHAIN_OP_SPLIT));
  g_stream.play(step);
  report("split one slot earlier", dspflow_moveSplit(&host, flow, TORSACORE_BRANCH_TOWARD_INPUT));
  g_stream.play(step);
  report("a back to path A", op(a, TORSACORE_CHAIN_OP_TO_A));
  g_stream.play(step);
  report("b one slot earlier", op(b, TORSACORE_CHAIN_OP_LEFT));
  g_stream.play(step);
  report("remove a", dspflow_removeBlock(&host, a, false));
  g_stream.play(step);
  report("remove b", dspflow_removeBlock(&host, b, false));
  // Asks for more than is left; play stops at the end of the input, so this renders the whole
  // remainder.
  g_stream.play(g_stream.in.size());
  // Read before the host is destroyed, because flow points into the host's data. A count other
  // than zero fails the run even if each edit succeeded.
  const uint32_t muteCount = flow->muteCount;
  std::printf("mute count %u, topology %u\n", muteCount, flow->topology);

  // Teardown runs against the order of creation: the hook goes first so that nothing more is
  // played into the stream, then the host, then the instance it was created on, and last the
  // registries the instance was given.
  os_setSettleSleepHook(nullptr);
  dspflow_destroyHost(&host);
  dsp_stopInstance(instance.get());
  node_freeRegistry(&nodes);
  spb_freeRegistry(&blocks);

  std::FILE* f = std::fopen(argv[3], "wb");
  if (f == nullptr ||
      std::fwrite(g_stream.out.data(), sizeof(float), g_stream.out.size(), f) != g_stream.out.size()) {
    std::perror(argv[3]);
    if (f != nullptr) std::fclose(f);
    return 1;
  }
  // Buffered samples may be written only at the close, so a failure here also means that OUT is
  // incomplete.
  if (std::fclose(f) != 0) return 1;
  return failures == 0 && muteCount == 0 ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"edits", "edits BUNDLE_DIR IN OUT: renders IN through DSP 0 while blocks are placed, moved and removed",
     probe_edits},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_flow_edit_probe", kCommands, argc, argv); }
