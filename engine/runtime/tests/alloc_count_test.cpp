// Counts heap requests made on a chosen thread. The test executable is
// linked with --wrap for the C allocator entry points, so every call from
// the engine's own code passes through here; operator new is replaced too.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/testing/test_engine.h"
#include "engine/runtime/tests/server_rig.h"

namespace {

// Per thread, so requests made by other threads during a measured stretch do not count.
thread_local bool t_counting = false;
// Atomic because the flag is per thread and several threads could count at once. Relaxed order is
// enough, as the number guards no other data.
std::atomic<int> g_allocations{0};

// Runs inside the allocator entry points, so it must not allocate: a request from here would come
// back through the wrappers.
void note() {
  if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
// With --wrap the linker sends calls to malloc to __wrap_malloc and resolves __real_malloc to the
// allocator's own function. The other pairs work the same way.
void* __real_malloc(size_t n);
void* __real_calloc(size_t count, size_t n);
void* __real_realloc(void* p, size_t n);
void* __real_aligned_alloc(size_t alignment, size_t n);
int __real_posix_memalign(void** out, size_t alignment, size_t n);

void* __wrap_malloc(size_t n) {
  note();
  return __real_malloc(n);
}
void* __wrap_calloc(size_t count, size_t n) {
  note();
  return __real_calloc(count, n);
}
void* __wrap_realloc(void* p, size_t n) {
  note();
  return __real_realloc(p, n);
}
void* __wrap_aligned_alloc(size_t alignment, size_t n) {
  note();
  return __real_aligned_alloc(alignment, n);
}
int __wrap_posix_memalign(void** out, size_t alignment, size_t n) {
  note();
  return __real_posix_memalign(out, alignment, n);
}
}

void* operator new(size_t n) {
  note();
  // Calls the real function directly, since going through malloc would count one new twice. A size
  // of 0 becomes 1 because malloc(0) may return null, which the next line would take for exhausted
  // memory.
  void* p = __real_malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
// Leaves the counting to the single-object form, so an array counts once.
void* operator new[](size_t n) { return operator new(n); }
// Kept out of line: inlined, the optimiser sees memory from operator new
// handed to free and takes it for a mismatched pair.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms are replaced along with the plain ones, so whichever one the compiler picks ends
// in free. Frees are not counted.
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// Counts this thread's requests for the length of a scope. The total is zeroed before the flag
// goes up. Scopes must not be nested: an inner one would reset the total and, on leaving, switch
// counting off for the outer one.
struct Counting {
  Counting() {
    g_allocations = 0;
    t_counting = true;
  }
  ~Counting() { t_counting = false; }
};

// Guards the tests below: if the wrappers were not linked in, their counts of zero would hold
// without proving anything.
TEST(EngineAllocations, CountingSeesAnAllocation) {
  int before = 0;
  {
    Counting c;
    // Through a volatile, so that an optimised build cannot drop the pair.
    void* volatile p = std::malloc(10);
    before = g_allocations.load();
    std::free(p);
  }
  EXPECT_EQ(before, 1);
}

TEST(EngineAllocations, RenderAndGraphRunAllocateNothing) {
  TestEngine e;
  ASSERT_EQ(e.created, TORSACORE_OK);
  ASSERT_EQ(e.buildGain(0.5f), TORSACORE_OK);
  // Control work runs after the render too, and an event waits in the ring.
  os_mutexLock(&e.engine->controlLock);
  e.engine->running = 1;
  os_mutexUnlock(&e.engine->controlLock);
  const float tempo = 120.0f;
  ASSERT_EQ(e.engine->valueOps->setByCode(e.engine->valueContext, 132, &tempo), TORSACORE_OK);

  // Both buffers are allocated before counting starts.
  std::vector<float> in(4801, 0.25f), out(4801, 0.0f);
  int counted = 0;
  {
    Counting c;
    // Chunk lengths run 1, 4, 13, 40, 24, 73, 26 and so on, staying between 1 and 97, so render
    // calls begin and end at uneven places.
    for (uint32_t done = 0, n = 1; done < in.size(); done += n, n = n * 3 % 97 + 1) {
      // Cuts the last chunk so that exactly 4801 frames are rendered and neither buffer is
      // overrun.
      if (n > in.size() - done) n = static_cast<uint32_t>(in.size() - done);
      e.render(in.data() + done, out.data() + done, n);
    }
    graph_runLocked(e.graph());
    graph_runFtz(e.graph());
    counted = g_allocations.load();
  }
  os_mutexLock(&e.engine->controlLock);
  e.engine->running = 0;
  os_mutexUnlock(&e.engine->controlLock);
  EXPECT_EQ(counted, 0);
  // The last frame: 0.25 through a gain of 0.5.
  EXPECT_FLOAT_EQ(out[4800], 0.125f);
  EXPECT_TRUE(e.engine->samples >= 4800);
}

TEST(EngineAllocations, ProgramLoadsAndCommandsAllocateNothing) {
  namespace pi = iw::program_image;
  serverrig::ServerRig r;
  ASSERT_EQ(r.created, TORSACORE_OK);
  ASSERT_EQ(r.loadGraph(), TORSACORE_OK);
  ASSERT_EQ(r.child(0, 1, 1), TORSACORE_OK);
  pi::Writer w;
  pi::Node hold;
  hold.type = 10;
  hold.outlets = 1;
  hold.stateBytes = 8;
  pi::Node sink;
  sink.type = 1;
  sink.stateBytes = 16;
  sink.args = {pi::portPath({0}), pi::word(0)};
  w.root.nodes = {hold, sink};
  w.root.links = {pi::Link{0, 1, 0, 0}};
  w.root.inletBindings = {pi::Binding{0, 0, 5, 0}};
  // Both streams are made up front, as building one allocates.
  serverrig::MemStream first(w.write().words);
  serverrig::MemStream again(w.write().words);
  // The first load stays outside the count; the measured load below replaces a program that is
  // already bound.
  ASSERT_EQ(r.c->loadProgram(r.s, 1, first.stream(), first.bytes.size(), 1), TORSACORE_OK);
  r.drain();
  uint32_t words[TORSACORE_READ_MAX_WORDS];
  TorsaCore_Reply_Read reply{0, 0, words, sizeof words};
  const float v = 0.5f;
  // The words are the floats 0.5 and 0.25. Records apply in order, so the block must end up with
  // the second, which the last check looks for.
  const TorsaCore_Batch_Value batch[2] = {{1, 5, 0x3f000000}, {1, 5, 0x3e800000}};
  int counted = 0;
  {
    Counting c;
    // The checks run while counting is on, so a passing one must not allocate either. A failing
    // one builds its message on the heap and may raise the count as well.
    EXPECT_EQ(r.c->loadProgram(r.s, 1, again.stream(), again.bytes.size(), 2), TORSACORE_OK);
    EXPECT_EQ(r.c->sendValue(r.s, 1, 5, &v), TORSACORE_OK);
    EXPECT_EQ(r.c->sendBatch(r.s, batch, 2), TORSACORE_OK);
    EXPECT_EQ(r.c->subscribe(r.s, 1, 1, 3), TORSACORE_OK);
    EXPECT_EQ(r.c->readInlet(r.s, 1, 5, 4), TORSACORE_OK);
    prog_controlStep(&r.engine->program, 10);
    EXPECT_EQ(r.c->unsubscribe(r.s, 1), TORSACORE_OK);
    // Empties the reply ring into the stack buffer, so reading replies is measured too. A result
    // other than 1 ends the loop.
    while (r.c->readReply(r.s, &reply) == 1) {
    }
    counted = g_allocations.load();
  }
  EXPECT_EQ(counted, 0);
  EXPECT_EQ(g_testBlockLog.lastParamWord, 0x3e800000u);
}

}  // namespace
