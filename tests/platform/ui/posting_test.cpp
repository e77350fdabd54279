// Posted messages: order, coalescing and re-entry of the periodic messages, the cross-thread
// mailbox, and handles that outlive their windows.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/ui/handles.h"
#include "platform/ui/mailbox.h"
#include "platform/ui/window.h"

namespace {

// Message numbers above WM_USER are private to these tests. kPlain is delivered once for every
// post.
constexpr unsigned kPlain = WM_USER + 1;
constexpr unsigned kTick = WM_USER + 12;    // coalesced
constexpr unsigned kRedraw = WM_USER + 54;  // coalesced

// Runs the event loop until `done` holds or two seconds passed.
template <class F>
bool ProcessUntil(F done) {
  // Polls the loop in steps of up to 10 ms. It returns the final state of `done`, so a timeout
  // gives false.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

// Unlike ProcessUntil, this runs a nested loop for the full time, delivering everything posted
// meanwhile; tests use it to let coalesced messages settle.
void ProcessFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

class TReceiver : public TWindow {
 public:
  // A popup window with no parent, so it can be created on its own.
  TReceiver() : TWindow(nullptr) { Attr.Style = WS_POPUP; }
  // Routes incoming messages through Table before falling back to TWindow.
  bool Find(TEventInfo& info) override;

  // Records WParam so the tests can check arrival order.
  void Plain(TMsg& msg) { plain.push_back(int(msg.WParam)); }
  void Tick(TMsg&) {
    ++ticks;
    // `depth` counts nested Tick calls. A maxDepth above 1 would mean a tick was delivered inside
    // another tick.
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // The hook runs inside the handler, so a test can start nested loops there.
    if (onTick) onTick();
    --depth;
  }
  void Redraw(TMsg&) { ++redraws; }

  std::vector<int> plain;
  int ticks = 0;
  int redraws = 0;
  int depth = 0;
  int maxDepth = 0;
  std::function<void()> onTick;

  static const TResponseTable<TReceiver>::TEntry Table[];
};

const TResponseTable<TReceiver>::TEntry TReceiver::Table[] = {
    TResponseTable<TReceiver>::Message<&TReceiver::Plain>(kPlain),
    TResponseTable<TReceiver>::Message<&TReceiver::Tick>(kTick),
    TResponseTable<TReceiver>::Message<&TReceiver::Redraw>(kRedraw),
};

bool TReceiver::Find(TEventInfo& info) {
  // The own table is searched first, and unlisted messages fall through to the base window.
  return SearchTable(this, Table, info) || TWindow::Find(info);
}

TEST(Posting, MessagesArriveInTheOrderPosted) {
  TReceiver window;
  ASSERT_TRUE(window.Create());
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(window.PostMessage(kPlain, std::uint64_t(i)));
  // Delivery happens only in the event loop.
  EXPECT_TRUE(window.plain.empty());  // nothing is delivered inside PostMessage
  ASSERT_TRUE(ProcessUntil([&] { return window.plain.size() == 5; }));
  EXPECT_EQ(window.plain, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Posting, PeriodicMessagesArePendingOncePerWindow) {
  TReceiver first;
  TReceiver second;
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  // Each window posts three ticks, and `first` also posts three redraws. Every window and message
  // number keeps at most one pending, so each count ends at 1.
  for (int i = 0; i < 3; ++i) {
    first.PostMessage(kTick);
    second.PostMessage(kTick);
    first.PostMessage(kRedraw);
  }
  ProcessFor(30);
  EXPECT_EQ(first.ticks, 1);
  EXPECT_EQ(second.ticks, 1);
  EXPECT_EQ(first.redraws, 1);
  first.PostMessage(kTick);  // delivered: it may be posted again
  ProcessFor(30);
  EXPECT_EQ(first.ticks, 2);
}

TEST(Posting, AHandlerRunningAModalLoopIsNotReentered) {
  TReceiver window;
  ASSERT_TRUE(window.Create());
  // Only the first tick acts. It posts more ticks while its nested loops run, as a message box
  // shown from the handler would.
  window.onTick = [&] {
    if (window.ticks > 1) return;
    // As a message box would: more ticks arrive while a nested loop runs.
    window.PostMessage(kTick);
    ProcessFor(40);
    window.PostMessage(kTick);
    ProcessFor(40);
  };
  window.PostMessage(kTick);
  ProcessFor(150);
  // maxDepth 1 shows that no tick ran during the nested loops. The two posted there were held and
  // then delivered as one after the handler returned, giving 2.
  EXPECT_EQ(window.maxDepth, 1);
  EXPECT_EQ(window.ticks, 2);  // the ticks posted meanwhile fold into one, after the return
}

TEST(Posting, MessagesForAWindowThatIsGoneAreDropped) {
  // Allocated on the heap so it can be deleted partway through while its handle is kept.
  auto* window = new TReceiver;
  ASSERT_TRUE(window->Create());
  THandle handle = window->GetHandle();
  window->PostMessage(kPlain, 1);
  window->PostMessage(kTick);
  // The handle is dropped while the window object stays alive.
  window->DestroyHandle();
  // Posting through the stale handle is refused, as is posting through the window, which has no
  // handle now.
  EXPECT_FALSE(PostWindowMessage(handle, kPlain));
  EXPECT_FALSE(window->PostMessage(kPlain));
  ASSERT_TRUE(window->Create());  // a new handle gets none of the old messages or marks
  ProcessFor(30);
  EXPECT_TRUE(window->plain.empty());
  EXPECT_EQ(window->ticks, 0);
  window->PostMessage(kTick);
  ProcessFor(30);
  EXPECT_EQ(window->ticks, 1);
  delete window;
  // The handle stays refused after the object is deleted.
  EXPECT_FALSE(PostWindowMessage(handle, kTick));
}

TEST(Posting, OtherThreadsPostThroughTheMailboxInOrder) {
  TReceiver window;
  ASSERT_TRUE(window.Create());
  THandle handle = window.GetHandle();
  // Posts from another thread go through the mailbox. The 200 plain messages must keep their
  // order.
  std::thread poster([handle] {
    for (int i = 0; i < 200; ++i) PostWindowMessage(handle, kPlain, std::uint64_t(i));
    for (int i = 0; i < 200; ++i) PostWindowMessage(handle, kRedraw);
  });
  // Joining first means all 400 posts are queued before the loop delivers any of them.
  poster.join();
  ASSERT_TRUE(ProcessUntil([&] { return window.plain.size() == 200 && window.redraws > 0; }));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(window.plain[std::size_t(i)], i);
  EXPECT_LT(window.redraws, 200);  // coalesced while pending
}

TEST(Posting, TheMailboxIsDrainedInsideModalLoops) {
  TReceiver outer;
  TReceiver target;
  ASSERT_TRUE(outer.Create());
  ASSERT_TRUE(target.Create());
  THandle handle = target.GetHandle();
  bool arrivedInside = false;
  outer.onTick = [&] {
    // The post from another thread arrives while the outer tick handler is still running. The
    // nested ProcessUntil must drain the mailbox for it to be seen.
    std::thread poster([handle] { PostWindowMessage(handle, kPlain, 7); });
    poster.join();
    arrivedInside = ProcessUntil([&] { return !target.plain.empty(); });
  };
  outer.PostMessage(kTick);
  ASSERT_TRUE(ProcessUntil([&] { return outer.ticks == 1; }));
  EXPECT_TRUE(arrivedInside);
}

TEST(Posting, PostingToWindowsBeingDestroyedIsSafe) {
  std::atomic<THandle> current{0};
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    while (!stop.load()) {
      THandle handle = current.load();
      PostWindowMessage(handle, kRedraw);
      PostWindowMessage(handle, kPlain, 1);
    }
  });
  // Odd rounds delete the window directly, and even rounds destroy the handle first. The poster
  // keeps posting to whichever handle is current.
  for (int round = 0; round < 200; ++round) {
    auto* window = new TReceiver;
    window->Create();
    current.store(window->GetHandle());
    QCoreApplication::processEvents();
    if (round % 2) {
      delete window;
    } else {
      window->DestroyHandle();
      QCoreApplication::processEvents();
      delete window;
    }
  }
  stop.store(true);
  poster.join();
  ProcessFor(20);  // whatever is left names windows that are gone
}

TEST(Mailbox, IsBoundedAndCountsWhatItDrops) {
  // Capacity 4: the fifth push below is refused and counted, not queued.
  TMailbox box(4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(box.Push(TPostedMsg{1, kPlain, std::uint64_t(i), 0, -1}));
  EXPECT_FALSE(box.Push(TPostedMsg{1, kPlain, 9, 0, -1}));
  EXPECT_EQ(box.Dropped(), 1u);
  std::uint64_t wake = 0;
  EXPECT_EQ(read(box.WakeFd(), &wake, sizeof wake), ssize_t(sizeof wake));  // woken once
  TPostedMsg msg;
  // Pops come out in the order pushed.
  for (std::uint64_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(box.Pop(msg));
    EXPECT_EQ(msg.WParam, i);
  }
  EXPECT_FALSE(box.Pop(msg));
  EXPECT_TRUE(box.Push(TPostedMsg{1, kPlain, 5, 0, -1}));  // room again
}

TEST(HandleTable, MarksBelongToOneGenerationOfASlot) {
  THandleTable table;
  int dummy = 0;
  auto* window = reinterpret_cast<TWindow*>(&dummy);  // only stored, never used
  THandle first = table.Acquire(window);
  // Mark notes a pending message number for a handle. The same number again reports
  // AlreadyPending, while a different number is independent.
  EXPECT_EQ(table.Mark(first, 2), THandleTable::TMark::Posted);
  EXPECT_EQ(table.Mark(first, 2), THandleTable::TMark::AlreadyPending);
  EXPECT_EQ(table.Mark(first, 3), THandleTable::TMark::Posted);
  // Unmark clears the note, as delivery does, so the number can be posted again.
  EXPECT_TRUE(table.Unmark(first, 2));
  EXPECT_EQ(table.Mark(first, 2), THandleTable::TMark::Posted);
  table.Release(first);
  // After Release, the handle is gone for marks and lookups alike.
  EXPECT_EQ(table.Mark(first, 2), THandleTable::TMark::Gone);
  EXPECT_EQ(table.Lookup(first), nullptr);
  THandle second = table.Acquire(window);
  EXPECT_EQ(IndexOf(second), IndexOf(first));                     // the slot is reused...
  EXPECT_NE(second, first);                                       // ...under a new generation
  EXPECT_EQ(table.Mark(second, 2), THandleTable::TMark::Posted);  // no stale mark
  EXPECT_FALSE(table.IsLive(first));
  EXPECT_TRUE(table.IsLive(second));
  EXPECT_EQ(table.Mark(0, 1), THandleTable::TMark::Gone);
}

}  // namespace
