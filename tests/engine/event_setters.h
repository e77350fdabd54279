// EventSetters: a fixture for tests of the event routines that send values, on a TSetterBench:
// a module of the asked counts whose event outputs each reach one recording destination.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "setter_bench.h"

// A module under test with its event outputs wired to one recording destination each.
class EventSetters : public ::testing::Test {
 protected:
  EventSetters() { TRecordingSetter::Clear(); }
  ~EventSetters() override { TRecordingSetter::Clear(); }

  CtrlSourceRec& Module(int voices, int stateWords, int inputs, int outputs) {
    CtrlSourceRec& record = bench.Make(voices, stateWords, inputs, outputs);
    for (int output = 0; output < outputs; ++output) {
      destinations[output] = &bench.Make(record.voices, 1, 0, 0);
      TSetterBench::Connect(record, output, *destinations[output], &TRecordingSetter::Routine);
    }
    return record;
  }
  // The values sent on `output`, in order.
  std::vector<float> Sent(int output = 0) const {
    std::vector<float> values;
    for (const TSetterCall& call : TRecordingSetter::Calls()) {
      if (call.record == destinations[output]) values.push_back(call.value);
    }
    return values;
  }
  static std::vector<TSetterCall>& Calls() { return TRecordingSetter::Calls(); }

  TSetterBench bench;
  CtrlSourceRec* destinations[2] = {};
};
