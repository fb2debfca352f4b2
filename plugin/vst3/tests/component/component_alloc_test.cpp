// process allocates nothing on the audio thread: every heap block this
// thread asks for while the component processes is counted through the
// sanitizer runtime's allocation hooks. The block's output changes are a
// fixed list here, so that only the component's own allocations count.
// Without a sanitizer runtime nothing can be seen and the test is skipped.
#include <cmath>

#include "component_fixture.h"

// Weak, so the program still links without a sanitizer runtime; the symbol's address is then null,
// which HooksAvailable tests before calling it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace componenttest {
namespace {

// Thread-local, so what other threads allocate never enters the count.
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void OnMalloc(const volatile void*, size_t) {
  if (t_counting) ++t_allocations;
}
void OnFree(const volatile void*) {}

bool HooksAvailable() {
  // The static initializer installs the hooks once per process and keeps the answer; a null symbol
  // ends the && before the call.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  return installed;
}

class FixedQueue : public Hosting::KitObject<Vst::IParamValueQueue> {
 public:
  Vst::ParamID getParameterId() override { return id; }
  int32 getPointCount() override { return points; }
  tresult getPoint(int32 index, int32& offset, Vst::ParamValue& v) override {
    if (index < 0 || index >= points) return kResultFalse;
    offset = 0;
    v = value;
    return kResultOk;
  }
  // Keeps only the latest value and drops the offset, so the queue needs no storage that grows:
  // points is at most 1 however often this is called.
  tresult addPoint(int32, Vst::ParamValue v, int32& index) override {
    value = v;
    points = 1;
    index = 0;
    return kResultOk;
  }
  Vst::ParamID id = 0;
  int32 points = 0;
  Vst::ParamValue value = 0.0;
};

class FixedChanges : public Hosting::KitObject<Vst::IParameterChanges> {
 public:
  ~FixedChanges() override {
    for (FixedQueue* q : queues) q->release();
  }
  int32 getParameterCount() override { return count; }
  Vst::IParamValueQueue* getParameterData(int32 index) override {
    return index >= 0 && index < count ? queues[index] : nullptr;
  }
  // Hands out a queue built with the object, so asking for one during the counted blocks allocates
  // nothing. It does not look for a queue that already has this id: a repeated id takes another
  // slot, and a ninth call gets null.
  Vst::IParamValueQueue* addParameterData(const Vst::ParamID& id, int32& index) override {
    if (count == 8) return nullptr;
    index = count;
    queues[count]->id = id;
    queues[count]->points = 0;
    return queues[count++];
  }
  FixedQueue* queues[8] = {new FixedQueue, new FixedQueue, new FixedQueue, new FixedQueue,
                           new FixedQueue, new FixedQueue, new FixedQueue, new FixedQueue};
  int32 count = 0;
};

TEST_F(ComponentTest, ProcessAllocatesNothing) {
  if (!HooksAvailable()) GTEST_SKIP() << "no sanitizer runtime to count allocations";
  const uint32_t index = FloatRow();
  Assign(index, 5);
  auto* out = new FixedChanges;
  Block block(256);
  for (size_t i = 0; i < block.inputs[0].size(); ++i)
    block.inputs[0][i] = block.inputs[1][i] = 0.3f * std::sin(0.05f * i);
  block.data.outputParameterChanges = out;
  block.data.processContext = &block.context;
  block.context.state = Vst::ProcessContext::kTempoValid;
  block.context.tempo = 120.0;
  // Four blocks run uncounted first, so that one-time work of the first blocks stays out of the
  // measurement.
  for (int k = 0; k < 4; ++k) component->process(block.data);

  // Added before counting starts, since filling the list may allocate. The offset 5 past the
  // parameters matches the controller given to Assign above.
  changes->add(component->GetHostParamCount() + 5, 0, 0.5);
  changes->add(component->GetHostParamCount() + 128, 0, 0.5);
  block.data.inputParameterChanges = changes;
  out->count = 0;
  t_allocations = 0;
  t_counting = true;
  const tresult r = component->process(block.data);
  // Detached after one block, or the same edits would be delivered again in the four that follow.
  block.data.inputParameterChanges = nullptr;
  for (int k = 0; k < 4; ++k) component->process(block.data);
  t_counting = false;
  EXPECT_EQ(r, kResultOk);
  EXPECT_EQ(t_allocations, 0u);
  // The count was reset before the five counted blocks and not between them, so this is their
  // total.
  EXPECT_EQ(out->count, 1);
  out->release();
}

}  // namespace
}  // namespace componenttest
