// The timer table: periods in 50-ms ticks, the clock's start and stop, and entries added or
// removed by callbacks while a tick runs.
#include "base/timer_service.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/prompter.h"

namespace {

class TFakeClock : public ITimerClock {
 public:
  bool Start() override {
    ++starts;
    return startWorks;
  }
  void Stop() override { ++stops; }
  bool startWorks = true;
  int starts = 0;
  int stops = 0;
};

class TRecordingPrompter : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override {
    boxes.push_back(std::string(caption.CStr()) + ": " + text.CStr());
    styles.push_back(style);
    return IDOK;
  }
  std::vector<std::string> boxes;
  std::vector<unsigned> styles;
};

// Entries that write their name into a log when called and may then act on the service.
class TimerServiceTest : public ::testing::Test {
 protected:
  struct TClient {
    TimerServiceTest* test;
    char name;
    std::function<void()> action;
  };

  static void Call(void* data) {
    auto* client = static_cast<TClient*>(data);
    client->test->log += client->name;
    if (client->action) client->action();
  }

  TClient* Client(char name, std::function<void()> action = {}) {
    clients.push_back(TClient{this, name, std::move(action)});
    return &clients.back();
  }
  void Add(int ms, TClient* client) { service.Add(ms, &Call, client); }
  void Remove(TClient* client) { service.Remove(&Call, client); }
  void RemoveAll() {
    while (service.Count() > 0)
      service.Remove(service.Entry(0).callback, service.Entry(0).userData);
  }
  // Ticks `n` times and returns the log of the calls, one "|" per tick.
  std::string Ticks(int n) {
    log.clear();
    for (int i = 0; i < n; ++i) {
      service.Tick();
      log += '|';
    }
    return log;
  }

  void SetUp() override { previous = SetPrompter(&prompter); }
  void TearDown() override { SetPrompter(previous); }

  TFakeClock clock;
  TTimerService service{&clock};
  TRecordingPrompter prompter;
  IPrompter* previous = nullptr;
  std::deque<TClient> clients;  // stable addresses
  std::string log;
};

TEST_F(TimerServiceTest, PeriodsCountInFiftyMillisecondTicks) {
  struct TCase {
    int ms;
    int period;
    int callsIn12Ticks;
  };
  const TCase cases[] = {
      {1, 1, 12}, {50, 1, 12}, {51, 2, 6}, {100, 2, 6}, {120, 3, 4}, {0, 0, 0}, {-100, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ms);
    TTimerService one(&clock);
    int calls = 0;
    one.Add(
        c.ms, [](void* n) { ++*static_cast<int*>(n); }, &calls);
    EXPECT_EQ(one.Entry(0).period, c.period);
    EXPECT_EQ(one.Entry(0).countdown, c.period);
    for (int i = 0; i < 12; ++i) one.Tick();
    EXPECT_EQ(calls, c.callsIn12Ticks);
    // An entry that is never called keeps its countdown as it was.
    if (c.period <= 0) {
      EXPECT_EQ(one.Entry(0).countdown, c.period);
    }
  }
  EXPECT_EQ(TTimerService::PeriodOf(INT_MAX), int((INT_MAX + 49LL) / 50));
}

TEST_F(TimerServiceTest, FirstCallComesAfterTheFullPeriod) {
  Add(120, Client('a'));
  Add(50, Client('b'));
  EXPECT_EQ(Ticks(6), "b|b|ab|b|b|ab|");
}

TEST_F(TimerServiceTest, RemoveMatchesCallbackAndUserData) {
  TClient* a = Client('a');
  TClient* b = Client('b');
  Add(50, a);
  Add(50, b);
  EXPECT_FALSE(service.Remove(&Call, Client('x')));
  EXPECT_EQ(service.Count(), 2);
  Remove(a);
  EXPECT_EQ(Ticks(2), "b|b|");
  // Entries keep their order when one in front of them goes.
  Add(50, a);
  Add(50, Client('c'));
  Remove(a);
  EXPECT_EQ(Ticks(1), "bc|");
}

TEST_F(TimerServiceTest, ClockRunsWhileTheTableHoldsEntries) {
  TClient* a = Client('a');
  TClient* b = Client('b');
  Add(50, a);
  Add(50, b);
  EXPECT_EQ(clock.starts, 1);
  EXPECT_TRUE(service.IsRunning());
  Remove(a);
  EXPECT_EQ(clock.stops, 0);
  Remove(b);
  EXPECT_EQ(clock.stops, 1);
  EXPECT_FALSE(service.IsRunning());
  Remove(b);  // not registered: nothing changes
  EXPECT_EQ(clock.stops, 1);
  Add(50, a);
  EXPECT_EQ(clock.starts, 2);
  EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(TimerServiceTest, ClockThatCannotStartIsReportedAndTriedAgainWhenTheTableRefills) {
  clock.startWorks = false;
  TClient* a = Client('a');
  Add(50, a);
  ASSERT_EQ(prompter.boxes, std::vector<std::string>{"Fatal error: No timer available."});
  EXPECT_EQ(prompter.styles[0] & MB_TASKMODAL, 0u);
  EXPECT_EQ(service.Count(), 1);  // still registered
  EXPECT_FALSE(service.IsRunning());
  Add(50, Client('b'));  // the table was not empty: no new attempt
  EXPECT_EQ(clock.starts, 1);
  service.Remove(&Call, &clients[1]);
  Remove(a);
  EXPECT_EQ(clock.stops, 0);  // never ran, so nothing to stop
  clock.startWorks = true;
  Add(50, a);
  EXPECT_EQ(clock.starts, 2);
  EXPECT_TRUE(service.IsRunning());
  EXPECT_EQ(prompter.boxes.size(), 1u);

  // Without a clock nothing can start; a clock given later starts for the waiting entries.
  TTimerService early;
  early.Add(50, &Call, a);
  EXPECT_EQ(prompter.boxes.size(), 2u);
  early.SetClock(&clock);
  EXPECT_TRUE(early.IsRunning());
  EXPECT_EQ(clock.starts, 3);
}

TEST_F(TimerServiceTest, CallbackRemovingItselfDelaysTheEntryMovingIntoItsPlace) {
  TClient* a = Client('a');
  a->action = [this, a] { Remove(a); };
  Add(100, a);            // called on the second tick
  Add(150, Client('b'));  // would be called on the third
  Add(50, Client('c'));
  // Tick 2: a goes and b moves into its place: the walk goes on with c, b waits a tick.
  EXPECT_EQ(Ticks(2), "c|ac|");
  EXPECT_EQ(service.Entry(0).countdown, 2);  // b's own count, untouched by a's call
  EXPECT_EQ(Ticks(3), "c|bc|c|");
}

TEST_F(TimerServiceTest, CallbackRemovingAnEarlierOrLaterEntry) {
  TClient* a = Client('a');
  TClient* c = Client('c');
  Add(50, a);
  Add(50, Client('b', [this, a] { Remove(a); }));
  Add(50, c);
  // b removes a: c moves into b's place and waits for the next tick.
  EXPECT_EQ(Ticks(2), "ab|bc|");

  RemoveAll();
  TClient* z = Client('z');
  Add(50, Client('x', [this, z] { Remove(z); }));
  Add(50, Client('y'));
  Add(50, z);
  // x removes z behind it: y is still called, z never.
  EXPECT_EQ(Ticks(2), "xy|xy|");
}

TEST_F(TimerServiceTest, EntryAddedDuringATickCountsInThatTick) {
  TClient* d = Client('d');
  bool added = false;
  Add(50, Client('a', [&] {
        if (!added) Add(50, d);
        added = true;
      }));
  Add(50, Client('b'));
  EXPECT_EQ(Ticks(2), "abd|abd|");
}

TEST_F(TimerServiceTest, TableGrowsBeyondAHundredEntries) {
  constexpr int kCount = 250;
  int calls[kCount] = {};
  auto count = [](void* n) { ++*static_cast<int*>(n); };
  for (int& n : calls) service.Add(50, count, &n);
  EXPECT_EQ(service.Count(), kCount);
  service.Tick();
  for (int i = kCount - 1; i >= 0; i -= 2) service.Remove(count, &calls[i]);
  service.Tick();
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(calls[i], i % 2 == 1 ? 1 : 2) << i;
  RemoveAll();
  EXPECT_EQ(clock.stops, 1);
}

TEST_F(TimerServiceTest, TickInsideACallbackIsDroppedAndAThrowEndsTheTickCleanly) {
  Add(50, Client('a', [this] { service.Tick(); }));
  Add(50, Client('b'));
  EXPECT_EQ(Ticks(1), "ab|");
  TClient* t = Client('t', [] { throw 0; });
  Add(50, t);
  EXPECT_THROW(service.Tick(), int);
  Remove(t);
  EXPECT_EQ(Ticks(1), "ab|") << "a throwing callback must not stop later ticks";
}

}  // namespace
