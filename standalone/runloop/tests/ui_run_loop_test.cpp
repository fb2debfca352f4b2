/*
 * Exercises UIRunLoop turn by turn: handlers and timers are registered, RunOnce is called, and
 * call counts and reference counts are compared. A SteppedRunLoopClock moves time by hand for most
 * timer tests, while pipes make descriptors readable when a test wants it. A refCount of 2 means
 * the loop still holds an object beside the test's Held, and 1 that it has let go. The tests at
 * the end cover FrameRunLoop's ownership tag, stepped sources, quitting by signal and waking from
 * another thread.
 */
#include "standalone/runloop/ui_run_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "standalone/runloop/frame_run_loop.h"
#include "standalone/runloop/port_source.h"
#include "standalone/runloop/tests/loop_handlers.h"

namespace {

using namespace Steinberg;

// Closes both ends when the test is over; CloseRead sets the read end to -1 so that its number,
// which may belong to another file by then, is not closed a second time.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseRead();
    if (fds[1] >= 0) close(fds[1]);
  }
  int read() const { return fds[0]; }
  void Write() const { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
  void Drain() const {
    char c;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
  }
  void CloseRead() {
    if (fds[0] >= 0) close(fds[0]);
    fds[0] = -1;
  }
};

class UIRunLoopTest : public ::testing::Test {
 protected:
  SteppedRunLoopClock clock;
  UIRunLoop loop{&clock};
  std::vector<std::string> log;
  void SetUp() override {
    loop.SetLog([this](const std::string& line) { log.push_back(line); });
  }
};

TEST_F(UIRunLoopTest, AWrittenPipeCallsItsHandlerOnceAndAnIdleOneNever) {
  Pipe written, idle;
  Held<CountingFdHandler> a, b;
  // Without the drain the pipe would stay readable and the second turn would call the handler
  // again.
  a->action = [&](int) { written.Drain(); };
  ASSERT_EQ(loop.RegisterEventHandler(a.get(), written.read(), nullptr), kResultOk);
  ASSERT_EQ(loop.RegisterEventHandler(b.get(), idle.read(), nullptr), kResultOk);
  written.Write();
  EXPECT_EQ(loop.RunOnce(0), 1);
  EXPECT_EQ(loop.RunOnce(0), 0);
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(a->lastFd, written.read());
  EXPECT_EQ(b->calls, 0);
}

TEST_F(UIRunLoopTest, AHandlerThatUnregistersItselfIsNotCalledAgainAndIsReleased) {
  Pipe p;
  Held<CountingFdHandler> h;
  h->action = [&](int) { EXPECT_EQ(loop.UnregisterEventHandler(h.get()), kResultOk); };
  ASSERT_EQ(loop.RegisterEventHandler(h.get(), p.read(), nullptr), kResultOk);
  EXPECT_EQ(h->refCount(), 2u);
  p.Write();  // never drained: still readable on the next turns
  loop.RunOnce(0);
  loop.RunOnce(0);
  EXPECT_EQ(h->calls, 1);
  EXPECT_EQ(h->refCount(), 1u);
  EXPECT_EQ(loop.EventHandlerCount(), 0);
}

TEST_F(UIRunLoopTest, AHandlerMayUnregisterAnotherReadyOneBeforeItIsCalled) {
  Pipe p1, p2;
  Held<CountingFdHandler> first, second;
  first->action = [&](int) { loop.UnregisterEventHandler(second.get()); };
  loop.RegisterEventHandler(first.get(), p1.read(), nullptr);
  loop.RegisterEventHandler(second.get(), p2.read(), nullptr);
  // Both pipes are ready in the same turn. first was registered earlier and is called first, so
  // second has already been found ready by the time it is unregistered.
  p1.Write();
  p2.Write();
  loop.RunOnce(0);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
  EXPECT_EQ(second->refCount(), 1u);
}

TEST_F(UIRunLoopTest, AClosedDescriptorIsDroppedOnceWithOneLogLine) {
  Pipe p;
  Held<CountingFdHandler> h;
  ASSERT_EQ(loop.RegisterEventHandler(h.get(), p.read(), nullptr), kResultOk);
  const int fd = p.read();
  p.CloseRead();
  // The first turn meets the closed descriptor and drops the handler; the other two must neither
  // call it nor log again.
  for (int i = 0; i < 3; ++i) loop.RunOnce(0);
  EXPECT_EQ(h->calls, 0);
  EXPECT_EQ(loop.EventHandlerCount(), 0);
  EXPECT_EQ(h->refCount(), 1u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("descriptor " + std::to_string(fd)), std::string::npos) << log[0];
}

TEST_F(UIRunLoopTest, AFiftyMillisecondTimerSteppedTenMillisecondsAHundredTimesFiresTwentyTimes) {
  Held<CountingTimer> t;
  ASSERT_EQ(loop.RegisterTimer(t.get(), 50, nullptr), kResultOk);
  // 100 steps of 10 ms make 1000 ms, and 1000 / 50 gives 20 calls; the due time falls exactly on
  // every fifth step.
  for (int i = 0; i < 100; ++i) {
    clock.Step(10);
    loop.RunOnce(0);
  }
  EXPECT_EQ(t->calls, 20);
}

TEST_F(UIRunLoopTest, MissedPeriodsFireOnceAndThePeriodRestartsFromThen) {
  Held<CountingTimer> t;
  ASSERT_EQ(loop.RegisterTimer(t.get(), 50, nullptr), kResultOk);
  // 200 periods pass at once but give one call. The next is then due at 10000 + 50 = 10050:
  // nothing happens at 10049 and the timer fires at 10050.
  clock.Step(10000);
  loop.RunOnce(0);
  EXPECT_EQ(t->calls, 1);
  loop.RunOnce(0);
  clock.Step(49);
  loop.RunOnce(0);
  EXPECT_EQ(t->calls, 1);
  clock.Step(1);
  loop.RunOnce(0);
  EXPECT_EQ(t->calls, 2);
}

TEST_F(UIRunLoopTest, TimersFireInDueOrderAndOneMayUnregisterAnother) {
  Held<CountingTimer> slow, fast;
  std::vector<std::string> order;
  slow->action = [&] { order.push_back("slow"); };
  fast->action = [&] {
    order.push_back("fast");
    loop.UnregisterTimer(slow.get());
  };
  // slow is registered first, so an order by registration would run it before fast.
  loop.RegisterTimer(slow.get(), 30, nullptr);
  loop.RegisterTimer(fast.get(), 20, nullptr);
  clock.Step(40);  // fast is due at 20, slow at 30: fast comes first and stops slow
  loop.RunOnce(0);
  EXPECT_EQ(order, (std::vector<std::string>{"fast"}));
  EXPECT_EQ(slow->refCount(), 1u);
}

TEST_F(UIRunLoopTest, TheWaitEndsWhenTheFirstTimerIsDue) {
  // The wait in RunOnce takes real time, so a clock that has to be stepped would not reach the due
  // time.
  MonotonicRunLoopClock real;
  UIRunLoop timed(&real);
  Held<CountingTimer> t;
  timed.RegisterTimer(t.get(), 5, nullptr);
  // Without a due time the turn would wait for ever.
  while (t->calls == 0) timed.RunOnce(-1);
  EXPECT_EQ(t->calls, 1);
}

struct Refusal {
  const char* name;
  // Registers what the case needs on a loop with one handler (fd 0) and one
  // timer already in; returns the answer to the call under test.
  std::function<tresult(UIRunLoop&, Linux::IEventHandler*, Linux::ITimerHandler*)> call;
  tresult expected;
};

class UIRunLoopRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(UIRunLoopRefusal, IsRefusedAndHoldsNoReference) {
  SteppedRunLoopClock clock;
  UIRunLoop loop(&clock);
  Held<CountingFdHandler> registered, fresh;
  Held<CountingTimer> timer, freshTimer;
  ASSERT_EQ(loop.RegisterEventHandler(registered.get(), 0, nullptr), kResultOk);
  ASSERT_EQ(loop.RegisterTimer(timer.get(), 10, nullptr), kResultOk);
  const Refusal& c = GetParam();
  EXPECT_EQ(c.call(loop, c.name == std::string("HandlerTwice") ? registered.get() : fresh.get(),
                   c.name == std::string("TimerTwice") ? timer.get() : freshTimer.get()),
            c.expected);
  EXPECT_EQ(fresh->refCount(), 1u);
  EXPECT_EQ(freshTimer->refCount(), 1u);
  // Still one reference for Held and one for the loop: a refused call takes none and drops none.
  EXPECT_EQ(registered->refCount(), 2u);
  EXPECT_EQ(timer->refCount(), 2u);
  EXPECT_EQ(loop.EventHandlerCount(), 1);
  EXPECT_EQ(loop.TimerCount(), 1);
}

// HandlerTwice uses descriptor 7, since 0 is taken and would be refused for that reason alone;
// TimerTwice has a valid period so that the repeated timer is what counts. Unregistering something
// unknown gives kResultFalse, while a null pointer gives kInvalidArgument.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRunLoopRefusal,
    ::testing::Values(
        Refusal{"NullHandler",
                [](UIRunLoop& l, auto*, auto*) { return l.RegisterEventHandler(nullptr, 3, nullptr); },
                kInvalidArgument},
        Refusal{"NegativeFd",
                [](UIRunLoop& l, auto* h, auto*) { return l.RegisterEventHandler(h, -1, nullptr); },
                kInvalidArgument},
        Refusal{"SecondHandlerForOneFd",
                [](UIRunLoop& l, auto* h, auto*) { return l.RegisterEventHandler(h, 0, nullptr); },
                kInvalidArgument},
        Refusal{"HandlerTwice",
                [](UIRunLoop& l, auto* h, auto*) { return l.RegisterEventHandler(h, 7, nullptr); },
                kInvalidArgument},
        Refusal{"NullTimer", [](UIRunLoop& l, auto*, auto*) { return l.RegisterTimer(nullptr, 10, nullptr); },
                kInvalidArgument},
        Refusal{"TimerTwice", [](UIRunLoop& l, auto*, auto* t) { return l.RegisterTimer(t, 20, nullptr); },
                kInvalidArgument},
        Refusal{"ZeroMsTimer", [](UIRunLoop& l, auto*, auto* t) { return l.RegisterTimer(t, 0, nullptr); },
                kInvalidArgument},
        Refusal{"UnknownHandler", [](UIRunLoop& l, auto* h, auto*) { return l.UnregisterEventHandler(h); },
                kResultFalse},
        Refusal{"UnknownTimer", [](UIRunLoop& l, auto*, auto* t) { return l.UnregisterTimer(t); },
                kResultFalse},
        Refusal{"NullUnregister", [](UIRunLoop& l, auto*, auto*) { return l.UnregisterTimer(nullptr); },
                kInvalidArgument}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameRunLoop, LetsGoOfWhatItsViewLeftRegisteredAndOnlyThat) {
  SteppedRunLoopClock clock;
  UIRunLoop loop(&clock);
  Held<CountingFdHandler> mine, other;
  Held<CountingTimer> myTimer;
  // Created with new because its destructor is protected: it ends through release, not delete.
  auto* frame = new FrameRunLoop(&loop);
  ASSERT_EQ(frame->registerEventHandler(mine.get(), 0), kResultOk);
  ASSERT_EQ(frame->registerTimer(myTimer.get(), 10), kResultOk);
  ASSERT_EQ(loop.RegisterEventHandler(other.get(), 1, nullptr), kResultOk);
  frame->ReleaseAll();
  EXPECT_EQ(mine->refCount(), 1u);
  EXPECT_EQ(myTimer->refCount(), 1u);
  EXPECT_EQ(other->refCount(), 2u);
  EXPECT_EQ(loop.EventHandlerCount(), 1);
  EXPECT_EQ(loop.TimerCount(), 0);
  // Registered again and let go with the frame itself.
  ASSERT_EQ(frame->registerTimer(myTimer.get(), 10), kResultOk);
  // The last reference goes, and the destructor's ReleaseAll takes the timer out of the loop,
  // which must therefore still exist.
  frame->release();
  EXPECT_EQ(myTimer->refCount(), 1u);
}

TEST(UIRunLoopEnd, TheLoopReleasesWhatIsStillRegistered) {
  Held<CountingFdHandler> h;
  Held<CountingTimer> t;
  {
    UIRunLoop loop;
    loop.RegisterEventHandler(h.get(), 0, nullptr);
    loop.RegisterTimer(t.get(), 10, nullptr);
  }
  EXPECT_EQ(h->refCount(), 1u);
  EXPECT_EQ(t->refCount(), 1u);
}

// Shares no base class with the toolkit's ports; PortSource needs just these three methods.
struct FakePort {
  int fd = -1;
  uint32_t timeout = 0;
  int steps = 0;
  std::vector<int> GetFds() const { return {fd}; }
  uint32_t GetTimeoutMs() const { return timeout; }
  void Dispatch() { ++steps; }
};

TEST(UIRunLoopSources, ASourceIsSteppedEveryTurnAndItsTimeoutBoundsTheWait) {
  UIRunLoop loop;
  Pipe p;
  FakePort port{p.read(), 0, 0};
  PortSource<FakePort> source(&port);
  loop.AddSource(&source);
  // Timeout 0 and nothing ready: the turn comes back at once, stepping it.
  loop.RunOnce(-1);
  EXPECT_EQ(port.steps, 1);
  // With no timeout from the source and no timers, a wait of -1 has just the descriptor to end it,
  // so the byte is written before the turn.
  port.timeout = RunLoopSource::kNoTimeout;
  p.Write();
  loop.RunOnce(-1);  // the source's descriptor ends the wait
  EXPECT_EQ(port.steps, 2);
  loop.RemoveSource(&source);
  loop.RunOnce(0);
  EXPECT_EQ(port.steps, 2);
}

TEST(UIRunLoopSignals, SigtermEndsRun) {
  UIRunLoop loop;
  // Has to come before raise: it blocks SIGTERM, which would otherwise end the process, and leaves
  // it pending for Run to read.
  ASSERT_TRUE(loop.WatchQuitSignals());
  // Blocked in this thread, so it waits for the signalfd.
  ASSERT_EQ(raise(SIGTERM), 0);
  loop.Run();
  EXPECT_TRUE(loop.QuitRequested());
}

TEST(UIRunLoopThreads, WakeFromAnotherThreadRunsTheCallbackOnTheLoopsThread) {
  UIRunLoop loop;
  int wakes = 0;
  std::thread::id where;
  // wakes and where need no lock, since the callback runs on this thread, inside Run.
  loop.SetWakeCallback([&] {
    ++wakes;
    where = std::this_thread::get_id();
    loop.Quit();
  });
  // Wake may come before Run has started to wait; it must not be lost, or Run would not return.
  std::thread other([&] { loop.Wake(); });
  loop.Run();
  other.join();
  EXPECT_GE(wakes, 1);
  EXPECT_EQ(where, std::this_thread::get_id());
}

}  // namespace
