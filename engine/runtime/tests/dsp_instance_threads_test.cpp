// The DSP instance's threads: values rendered by the graph reach their
// listeners on the message thread, a short message ends a drain, and an
// instance stops cleanly, also while values are still flowing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/tests/instance_rig.h"

namespace {

using namespace instancerig;

int threadCount() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

// For states other threads reach without telling anyone; the limit only
// keeps a broken build from hanging.
template <class F>
bool pollUntil(F done) {
  for (int i = 0; i < 30000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Aborts the test run when the body has not finished within a minute: a
// deadlock must fail loudly instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(const char* what) : what_(what), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> l(m_);
    if (!cv_.wait_for(l, std::chrono::seconds(60), [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: %s did not finish; deadlock\n", what_);
      std::abort();
    }
  }
  const char* what_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

// Guarded by signal.m, under which the waits test their conditions.
struct Heard {
  Signal signal;
  std::vector<int> who;
  std::vector<float> values;
};

struct Ear {
  Heard* heard;
  int id;
};

void hear(TorsaCore_Subscribed_Value* value, void* data) {
  auto* ear = static_cast<Ear*>(data);
  {
    std::lock_guard<std::mutex> l(ear->heard->signal.m);
    ear->heard->who.push_back(ear->id);
    ear->heard->values.push_back(value->value.f);
  }
  ear->heard->signal.cv.notify_all();
}

TEST(DspInstanceThreads, ListenersHearRenderedValuesInRegistrationOrder) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  Heard heard;
  Ear first{&heard, 1}, second{&heard, 2};
  TorsaCore_Value_Listener l1{}, l2{};
  TorsaCore_Subscribed_Value v1{poster, kPosterValue, {}}, v2{poster, kPosterValue, {}};
  v1.value.kind = TORSACORE_VALUE_KIND_FLOAT;
  v2.value.kind = TORSACORE_VALUE_KIND_FLOAT;
  ASSERT_EQ(res_addValueListener(rig.in(), &l1, &v1, hear, &first), TORSACORE_OK);
  ASSERT_EQ(res_addValueListener(rig.in(), &l2, &v2, hear, &second), TORSACORE_OK);
  constexpr uint32_t kBlocks = 10;
  rig.render(0.75f, kBlocks);
  ASSERT_TRUE(heard.signal.waitFor([&] { return heard.who.size() >= 2 * kBlocks; }));
  dsp_stopDelivery(rig.in());
  std::lock_guard<std::mutex> l(heard.signal.m);
  ASSERT_EQ(heard.who.size(), 2 * kBlocks);
  for (size_t i = 0; i < heard.who.size(); ++i) {
    EXPECT_EQ(heard.who[i], i % 2 == 0 ? 1 : 2) << i;
    EXPECT_EQ(heard.values[i], 0.75f) << i;
  }
  EXPECT_EQ(v1.value.f, 0.75f);
}

TEST(DspInstanceThreads, ARemovedListenerHearsNoMore) {
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  Heard heard;
  Ear first{&heard, 1}, second{&heard, 2};
  TorsaCore_Value_Listener l1{}, l2{};
  TorsaCore_Subscribed_Value v1{poster, kPosterValue, {}}, v2{poster, kPosterValue, {}};
  ASSERT_EQ(res_addValueListener(rig.in(), &l1, &v1, hear, &first), TORSACORE_OK);
  ASSERT_EQ(res_addValueListener(rig.in(), &l2, &v2, hear, &second), TORSACORE_OK);
  rig.render(0.5f, 1);
  ASSERT_TRUE(heard.signal.waitFor([&] { return heard.who.size() >= 2; }));
  res_removeValueListener(&l1);
  rig.render(0.5f, 3);
  ASSERT_TRUE(heard.signal.waitFor([&] { return heard.who.size() >= 5; }));
  dsp_stopDelivery(rig.in());
  std::lock_guard<std::mutex> l(heard.signal.m);
  EXPECT_EQ(heard.who, (std::vector<int>{1, 2, 2, 2, 2}));
}

TEST(DspInstanceThreads, AShortMessageEndsTheDrainUntilTheNextReply) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  TorsaCore_Engine_Link* link = rig.link();
  TorsaCore_Request request;
  ASSERT_EQ(dsp_registerRequest(link, &request, nullptr), TORSACORE_OK);
  const uint32_t one = 7;
  // Holding the instance lock keeps the message thread from draining until
  // both replies are in the ring.
  os_mutexLock(&rig.in()->lock);
  ASSERT_EQ(dspcmd_writeReply(rig.server(), TORSACORE_REPLY_MESSAGE, &one, 4), TORSACORE_OK);
  ASSERT_EQ(dspcmd_writeReply(rig.server(), request.id, &one, 4), TORSACORE_OK);
  os_mutexUnlock(&rig.in()->lock);
  ASSERT_TRUE(pollUntil([&] { return dspcmd_pendingReplies(rig.server()) <= 1; }));
  // Time for a drain that wrongly went on to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(dspcmd_pendingReplies(rig.server()), 1);
  os_mutexLock(&link->lock);
  EXPECT_EQ(request.state, 1u);
  os_mutexUnlock(&link->lock);
  // The next reply notifies again; the answer behind the short message is
  // delivered with it.
  ASSERT_EQ(dspcmd_writeReply(rig.server(), TORSACORE_REPLY_ACK, nullptr, 0), TORSACORE_OK);
  EXPECT_EQ(dsp_waitRequest(link, &request), 1);
}

TEST(DspInstanceThreads, StartsAndStopsManyTimesLeavingNoThreads) {
  // A first round lets the sanitizers start whatever threads of their own
  // they start, so that the count below is the test's alone.
  { Rig warmUp; }
  const int before = threadCount();
  for (int round = 0; round < 20; ++round) {
    {
      Rig rig;
      ASSERT_EQ(rig.created, TORSACORE_OK);
      ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
      TorsaCore_Value_Listener l{};
      TorsaCore_Subscribed_Value v{rig.child(TEST_BLOCK_POSTER), kPosterValue, {}};
      ASSERT_EQ(res_addValueListener(rig.in(), &l, &v, nullptr, nullptr), TORSACORE_OK);
      rig.render(0.1f, 4);
      EXPECT_EQ(threadCount(), before + 2);  // the worker and the message thread
    }
    EXPECT_EQ(threadCount(), before) << "round " << round;
  }
}

// The host queries a value while it holds its instance lock, and a listener
// waits for that lock on the message thread: the caller reads its answer
// itself, and the listener hears the message it read past once the lock goes.
TEST(DspInstanceThreads, AQueryIsAnsweredWhileAListenerWaitsForTheHostsLock) {
  Watchdog watchdog("a query while a listener waits for the host's lock");
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);
  ASSERT_EQ(res_selectChoice(rig.in(), gain, 0), TORSACORE_OK);
  TorsaCore_Value v{};
  v.kind = TORSACORE_VALUE_KIND_INT;
  v.word = 0x5150;
  ASSERT_EQ(res_setValue(gain, kHoldInlet, &v), TORSACORE_OK);

  struct Host {
    std::mutex instanceLock;
    std::atomic<int> entered{0};
    std::atomic<int> heard{0};
  } host;
  auto onValue = [](TorsaCore_Subscribed_Value*, void* data) {
    auto* h = static_cast<Host*>(data);
    h->entered.fetch_add(1);
    std::lock_guard<std::mutex> l(h->instanceLock);
    h->heard.fetch_add(1);
  };
  TorsaCore_Value_Listener listener{};
  TorsaCore_Subscribed_Value value{poster, kPosterValue, {}};
  ASSERT_EQ(res_addValueListener(rig.in(), &listener, &value, onValue, &host), TORSACORE_OK);

  TorsaCore_Value read{};
  read.kind = TORSACORE_VALUE_KIND_INT;
  TorsaCore_Result answered = 0;
  {
    std::lock_guard<std::mutex> l(host.instanceLock);
    rig.render(0.3f, 3);  // three messages: the first holds the message thread up
    ASSERT_TRUE(pollUntil([&] { return host.entered.load() == 1; }));
    answered = res_queryValues(rig.in(), gain, kHoldInlet, &read);
  }
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(read.word, 0x5150u);
  // Every message is heard in the end, also those the caller read past.
  EXPECT_TRUE(pollUntil([&] { return host.heard.load() == 3; }));
  dsp_stopDelivery(rig.in());
  EXPECT_EQ(host.heard.load(), 3);
}

// A listener that takes the host's instance lock, as the meters do, while
// the host holds that lock often, edits and renders: stopping with the
// protocol (delivery first, without the lock) finishes. Commands are sent
// outside the lock: a command may wait for room in the reply ring, which a
// listener blocked on the lock would never make.
TEST(DspInstanceThreads, StopsWhileValuesFlow) {
  Watchdog watchdog("stopping an instance while values flow");
  Rig rig;
  ASSERT_EQ(rig.loadApp(), TORSACORE_OK);
  TorsaCore_Program_Record* poster = rig.child(TEST_BLOCK_POSTER);
  TorsaCore_Program_Record* gain = rig.child(TEST_BLOCK_GAIN);

  struct Host {
    std::recursive_mutex instanceLock;
    std::atomic<int> heard{0};
  } host;
  auto onValue = [](TorsaCore_Subscribed_Value*, void* data) {
    auto* h = static_cast<Host*>(data);
    std::lock_guard<std::recursive_mutex> l(h->instanceLock);
    h->heard.fetch_add(1);
  };
  TorsaCore_Value_Listener listener{};
  TorsaCore_Subscribed_Value value{poster, kPosterValue, {}};
  ASSERT_EQ(res_addValueListener(rig.in(), &listener, &value, onValue, &host), TORSACORE_OK);

  std::atomic<bool> stopRender{false};
  std::thread render([&] {
    while (!stopRender.load()) rig.render(0.2f, 4);
  });
  // A request left waiting when delivery stops is woken, not left hanging.
  TorsaCore_Request unanswered;
  ASSERT_EQ(dsp_registerRequest(rig.link(), &unanswered, nullptr), TORSACORE_OK);
  TorsaCore_Result waited = 0;
  std::thread waiter([&] { waited = dsp_waitRequest(rig.link(), &unanswered); });

  ASSERT_TRUE(pollUntil([&] { return host.heard.load() > 200; }));
  std::atomic<bool> stopEdits{false};
  std::thread editor([&] {
    TorsaCore_Value v{};
    v.kind = TORSACORE_VALUE_KIND_FLOAT;
    while (!stopEdits.load()) {
      {
        std::lock_guard<std::recursive_mutex> l(host.instanceLock);
        TorsaCore_Program_Record* found = nullptr;
        (void)res_findChildByType(rig.in(), rig.root(), TEST_BLOCK_GAIN, &found);
      }
      v.f = 0.5f;
      (void)res_setValue(gain, kGainInlet, &v);
    }
  });

  dsp_stopDelivery(rig.in());
  waiter.join();
  EXPECT_EQ(waited, TORSACORE_E_NOT_READY);
  stopEdits.store(true);
  editor.join();
  stopRender.store(true);
  render.join();
  const int heardAtStop = host.heard.load();
  {
    std::lock_guard<std::recursive_mutex> l(host.instanceLock);
    dsp_stopInstance(rig.in());
  }
  EXPECT_EQ(host.heard.load(), heardAtStop);  // nothing is delivered after the stop
}

}  // namespace
