// Fan-out of event outputs: the mono and poly rules, the count read again after each call,
// and the chain of running fan-outs that ends event loops.
#include "engine/event_dispatch.h"
#include "engine/arith.h"

#include <gtest/gtest.h>

#include <thread>

#include "setter_bench.h"

namespace {

class EventDispatch : public ::testing::Test {
 protected:
  EventDispatch() { TRecordingSetter::Clear(); }
  ~EventDispatch() override { TRecordingSetter::Clear(); }

  // A module with one state word and one event output.
  CtrlSourceRec& Source(int voices) { return bench.Make(voices, 1, 0, 1); }
  CtrlSourceRec& Sink(int voices) { return bench.Make(voices, 1, 0, 0); }
  static std::vector<TSetterCall>& Calls() { return TRecordingSetter::Calls(); }

  TSetterBench bench;
};

TEST_F(EventDispatch, MonoSourceFeedsEveryVoiceOfEachDestinationInOrder) {
  CtrlSourceRec& source = Source(1);
  CtrlSourceRec& poly = Sink(4);
  CtrlSourceRec& mono = Sink(1);
  TSetterBench::Connect(source, 0, poly, &TRecordingSetter::Routine);
  TSetterBench::Connect(source, 0, mono, &TRecordingSetter::Routine);

  Emit(source, 0, 0, 0.25f);

  EXPECT_EQ(bench.State(source, 0)[0], 0.25f);
  const std::vector<TSetterCall> expected = {{&poly, 0, 0.25f},
                                             {&poly, 1, 0.25f},
                                             {&poly, 2, 0.25f},
                                             {&poly, 3, 0.25f},
                                             {&mono, 0, 0.25f}};
  EXPECT_EQ(Calls(), expected);
}

TEST_F(EventDispatch, PolySourceFeedsTheSameVoiceOnly) {
  CtrlSourceRec& source = Source(4);
  CtrlSourceRec& poly = Sink(4);
  CtrlSourceRec& fewer = Sink(2);
  TSetterBench::Connect(source, 0, poly, &TRecordingSetter::Routine);
  TSetterBench::Connect(source, 0, fewer, &TRecordingSetter::Routine);

  Emit(source, 0, 2, 0.5f);  // `fewer` has no voice 2
  Emit(source, 0, 1, 0.75f);

  EXPECT_EQ(bench.State(source, 2)[0], 0.5f);
  const std::vector<TSetterCall> expected = {
      {&poly, 2, 0.5f}, {&poly, 1, 0.75f}, {&fewer, 1, 0.75f}};
  EXPECT_EQ(Calls(), expected);

  Calls().clear();
  FanOutToAllVoices(source, 0, 1.0f);
  EXPECT_EQ(Calls().size(), 6u);
}

TEST_F(EventDispatch, OutputsWithoutFanOutOrOutsideTheRecordSendNothing) {
  CtrlSourceRec& source = Source(1);
  TSetterBench::Connect(source, 0, Sink(1), &TRecordingSetter::Routine);
  FanOut(source, 1, 0, 1.0f);  // the record has one event output
  FanOut(source, -1, 0, 1.0f);
  source.fanOut[0].count = 1000;  // never trusted beyond the arrays
  source.fanOut[0].destinations[1] = nullptr;
  FanOut(source, 0, 0, 1.0f);
  EXPECT_EQ(Calls().size(), 1u);
}

// A destination that wires a further destination while the fan-out runs: the new one is
// reached in the same fan-out, because the count is read again after each call.
CtrlSourceRec* growingSource = nullptr;
CtrlSourceRec* lateSink = nullptr;

void AddsADestination(CtrlSourceRec* record, int voice, float value) {
  TRecordingSetter::Routine(record, voice, value);
  if (growingSource->fanOut[0].count == 1) {
    TSetterBench::Connect(*growingSource, 0, *lateSink, &TRecordingSetter::Routine);
  }
}

TEST_F(EventDispatch, CountIsReadAgainAfterEachCall) {
  CtrlSourceRec& source = Source(1);
  CtrlSourceRec& first = Sink(1);
  CtrlSourceRec& late = Sink(1);
  growingSource = &source;
  lateSink = &late;
  TSetterBench::Connect(source, 0, first, &AddsADestination);
  FanOut(source, 0, 0, 3.0f);
  const std::vector<TSetterCall> expected = {{&first, 0, 3.0f}, {&late, 0, 3.0f}};
  EXPECT_EQ(Calls(), expected);
}

// Inverters wired in circles: every loop ends after one round, the values stored on the way
// stay, and the chain is empty again afterwards.
TEST_F(EventDispatch, EventLoopsEndAfterOneRound) {
  CtrlSourceRec& a = Source(1);
  CtrlSourceRec& b = Source(1);
  TSetterBench::Connect(a, 0, b, &EventInvert);
  TSetterBench::Connect(b, 0, a, &EventInvert);
  TSetterBench::Connect(b, 0, Sink(1), &TRecordingSetter::Routine);

  EventInvert(&a, 0, 1.0f);  // A = -1, B = 1, back at A: stored (-1) but no further
  EXPECT_EQ(bench.State(a, 0)[0], -1.0f);
  EXPECT_EQ(bench.State(b, 0)[0], 1.0f);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_FALSE(IsFanningOut(a));
  EXPECT_FALSE(IsFanningOut(b));

  // Branching circles (A -> B, A -> C, B -> A, B -> C, C -> A, C -> B) and a self-loop end
  // too; each record fans out at most once per chain.
  CtrlSourceRec& c = Source(1);
  TSetterBench::Connect(a, 0, c, &EventInvert);
  TSetterBench::Connect(b, 0, c, &EventInvert);
  TSetterBench::Connect(c, 0, a, &EventInvert);
  TSetterBench::Connect(c, 0, b, &EventInvert);
  TSetterBench::Connect(c, 0, c, &EventInvert);
  Calls().clear();
  EventInvert(&a, 0, 2.0f);
  EXPECT_FALSE(IsFanningOut(a));
  EXPECT_FALSE(Calls().empty());
  EXPECT_LT(Calls().size(), 10u);
}

// A diamond (A -> B -> D, A -> C -> D) is no loop: D fans out once per branch.
TEST_F(EventDispatch, RecordReachedByTwoBranchesFansOutEachTime) {
  CtrlSourceRec& a = Source(1);
  CtrlSourceRec& b = Source(1);
  CtrlSourceRec& c = Source(1);
  CtrlSourceRec& d = Source(1);
  TSetterBench::Connect(a, 0, b, &EventInvert);
  TSetterBench::Connect(a, 0, c, &EventInvert);
  TSetterBench::Connect(b, 0, d, &EventInvert);
  TSetterBench::Connect(c, 0, d, &EventInvert);
  TSetterBench::Connect(d, 0, Sink(1), &TRecordingSetter::Routine);
  EventInvert(&a, 0, 1.0f);
  EXPECT_EQ(Calls().size(), 2u);
}

// A long chain in series passes the value to its end: the loop guard has no depth limit.
TEST_F(EventDispatch, LongChainReachesItsEnd) {
  constexpr int kLength = 500;
  std::vector<CtrlSourceRec*> chain;
  for (int i = 0; i < kLength; ++i) chain.push_back(&Source(1));
  for (int i = 0; i + 1 < kLength; ++i)
    TSetterBench::Connect(*chain[i], 0, *chain[i + 1], &EventInvert);
  EventInvert(chain[0], 0, 1.0f);
  EXPECT_EQ(bench.State(*chain.back(), 0)[0], kLength % 2 ? -1.0f : 1.0f);
}

// Counts its calls in the destination record's number.
void CountCall(CtrlSourceRec* record, int, float) {
  ++record->number;
}

int meshCalls = 0;

// Counts the call and passes the value on.
void CountAndPass(CtrlSourceRec* record, int voice, float value) {
  ++meshCalls;
  Emit(*record, 0, voice, value);
}

// Nine records each wired to the eight others have some 110000 loop-free paths (877000 setter
// calls): one event reaches every record but stops at the budget; the next event has a budget
// of its own.
TEST_F(EventDispatch, ADenseMeshStaysWithinTheBudget) {
  std::vector<CtrlSourceRec*> mesh;
  for (int i = 0; i < 9; ++i) mesh.push_back(&Source(1));
  for (CtrlSourceRec* from : mesh) {
    for (CtrlSourceRec* to : mesh) {
      if (from != to) TSetterBench::Connect(*from, 0, *to, &CountAndPass);
    }
  }
  CtrlSourceRec& after = Source(1);
  TSetterBench::Connect(after, 0, Sink(1), &TRecordingSetter::Routine);
  meshCalls = 0;
  Emit(*mesh[0], 0, 0, 1.0f);
  EXPECT_EQ(meshCalls, kFanOutBudget);
  for (CtrlSourceRec* record : mesh) EXPECT_EQ(bench.State(*record, 0)[0], 1.0f);
  EXPECT_FALSE(IsFanningOut(*mesh[0]));
  Emit(after, 0, 0, 2.0f);
  EXPECT_EQ(Calls().size(), 1u);
}

// Threads fan out at once on engines of their own (as ensembles do in one process): each
// thread's chain of running fan-outs is its own, so every loop still ends after one round.
TEST(EventDispatchThreads, EachThreadKeepsItsOwnChain) {
  constexpr int kRounds = 20000;
  auto run = [](int* delivered) {
    TSetterBench bench;
    CtrlSourceRec& a = bench.Make(1, 1, 0, 1);
    CtrlSourceRec& b = bench.Make(1, 1, 0, 1);
    CtrlSourceRec& sink = bench.Make(1, 1, 0, 0);
    TSetterBench::Connect(a, 0, b, &EventInvert);
    TSetterBench::Connect(b, 0, a, &EventInvert);
    TSetterBench::Connect(b, 0, sink, &CountCall);
    for (int i = 0; i < kRounds; ++i) EventInvert(&a, 0, 1.0f);
    *delivered = sink.number;
  };
  int delivered[2] = {};
  std::thread first(run, &delivered[0]);
  std::thread second(run, &delivered[1]);
  first.join();
  second.join();
  EXPECT_EQ(delivered[0], kRounds);
  EXPECT_EQ(delivered[1], kRounds);
}

}  // namespace
