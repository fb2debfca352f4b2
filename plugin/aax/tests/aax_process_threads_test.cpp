// A render call that meets the processor lock held by another thread: the
// busy block comes out, and what the call brought waits for the next call
// that gets the lock.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "aax_process_fixture.h"
#include "plugin/core/params/param_values.h"

namespace aaxtest {
namespace {

class Holder {
 public:
  explicit Holder(QvPluginProcessor2& p) : thread_([this, &p] {
    p.Lock();
    std::unique_lock<std::mutex> hold(lock_);
    held_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return release_; });
    p.Unlock();
  }) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return held_; });
  }
  void Release() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      release_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool held_ = false;
  bool release_ = false;
  std::thread thread_;
};

class AaxProcessThreads : public AaxProcessTest {};

TEST_F(AaxProcessThreads, ABusyCallRendersTheBusyBlockAndKeepsWhatItBrought) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  uint32_t index = 0;
  while (Processor().GetParamRow(index)->defaultValue.type != kQvValueFloat) ++index;
  const QvParamDef row = *Processor().GetParamRow(index);
  Assign(row.id, 9);
  Buffers b(256, 2, 2);
  Render(b);

  Holder holder(Processor());
  process->SetSynchronizedValue(std::to_string(index).c_str(), AAX_StandInValue::Float(row.max.value.f));
  midi.Add(0, {0xB0, 9, 0});
  b.Fill(256);
  Render(b);
  holder.Release();

  // The busy block: the dry input falling away over the block.
  Buffers expected(256, 2, 2);
  expected.Fill(256);
  Processor().GetAdapter().RenderBusyOutput(expected.inPointers.data(), expected.outPointers.data(), 256, 2, 2,
                                            true);
  EXPECT_EQ(b.out, expected.out);
  EXPECT_EQ(Processor().GetLastMidiValue(9), -1);

  midi.Clear();
  Render(b);
  // The kept value first, then the kept controller, in their order.
  EXPECT_EQ(Processor().GetLastMidiValue(9), 0);
  EXPECT_FLOAT_EQ(Value(row.id).value.f, row.min.value.f);
}

}  // namespace
}  // namespace aaxtest
