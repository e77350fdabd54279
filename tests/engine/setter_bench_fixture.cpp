// The setter bench and the recording stand-ins.
#include "setter_bench.h"

#include <sstream>

#include <gtest/gtest.h>

// Builds engine-list entries by hand for setter tests: Make creates a TEntry that owns the record,
// a state block with a guard word on each side of every voice's words, and per-voice input slots
// pointing at values the entry owns, then registers all of them at the list's next index. Later
// lookups index entries by the record's entry number, so that number matches only while every list
// entry is made through this bench, in order. TRecordingSetter keeps its calls in one static
// vector that all tests share, and TRecordingBuffers records each buffer call as text.
struct TSetterBench::TEntry {
  std::unique_ptr<CtrlSourceRec> record;
  int stateWords = 0;
  // A state block whose voices have a guard word before and after their words.
  std::vector<float> words;
  TStateBlock state;
  // Per voice: the input slots, then a null slot that fences them; and the values they read.
  std::vector<std::unique_ptr<float*[]>> slots;
  std::vector<std::unique_ptr<float[]>> values;
  std::vector<float**> inputs;
};

TSetterBench::TSetterBench() {
  // The rate must be set before the constants are derived; the smoother tests' 10 ms = 441 frames
  // rests on 44100.
  core.rates.rate = 44100.0f;
  UpdateRateConstants(core.rates);
}

TSetterBench::~TSetterBench() {
  TProcessList& list = core.list;
  for (int e = 0; e < list.count; ++e) {
    // The list points into entries, and entries, declared after core, is destroyed first, so the
    // list is emptied here.
    list.state[e] = {};
    list.inputs[e] = nullptr;
    list.record[e] = nullptr;
  }
  list.count = 0;
}

CtrlSourceRec& TSetterBench::Make(int voices, int stateWords, int inputs, int eventOutputs) {
  auto entry = std::make_unique<TEntry>();
  TProcessList& list = core.list;
  const int e = list.count;
  EXPECT_LT(e, TProcessList::kMaxEntries);
  entry->record = std::make_unique<CtrlSourceRec>();
  CtrlSourceRec& record = *entry->record;
  record.entry = e;
  record.voices = voices;
  record.eventOutputs = eventOutputs;
  record.highValue = 1.0f;
  record.engine = &core;
  entry->stateWords = stateWords;
  // Word -1 and word stateWords of every voice are the guards.
  entry->words.assign(TStateBlock::FloatsFor(voices, stateWords + 2), kGuard);
  // The view starts kStateLanes floats into the buffer, so index -1 of voice 0 still falls inside
  // it.
  entry->state = TStateBlock::Of(entry->words.data() + kStateLanes, stateWords + 2);
  for (int v = 0; v < voices; ++v) {
    // Only words 0..stateWords-1 are zeroed; words -1 and stateWords keep kGuard.
    for (int k = 0; k < stateWords; ++k) entry->state[v][k] = 0.0f;
  }
  for (int v = 0; v < voices; ++v) {
    // One extra element, so the null fence exists even when inputs is 0.
    auto values = std::make_unique<float[]>(inputs + 1);
    auto slots = std::make_unique<float*[]>(inputs + 1);
    for (int k = 0; k < inputs; ++k) {
      values[k] = 0.0f;
      slots[k] = &values[k];
    }
    slots[inputs] = nullptr;
    // The raw pointer is taken before the move; moving a unique_ptr keeps the array's address, so
    // it stays valid.
    entry->inputs.push_back(slots.get());
    entry->slots.push_back(std::move(slots));
    entry->values.push_back(std::move(values));
  }
  // A record with no state words or no inputs gets an empty block or a null input table.
  list.state[e] = stateWords > 0 ? entry->state : TStateBlock{};
  list.inputs[e] = inputs > 0 ? entry->inputs.data() : nullptr;
  list.voices[e] = voices;
  list.record[e] = &record;
  list.count = e + 1;
  entries.push_back(std::move(entry));
  return record;
}

CtrlSourceRec& TSetterBench::Make(const ModuleDescriptor& kind, int voices) {
  return Make(voices, kind.stateValues, kind.audioInputs, kind.eventRecords);
}

TSetterBench::TEntry& TSetterBench::EntryOf(const CtrlSourceRec& record) const {
  // at() throws for an entry number beyond what this bench made.
  return *entries.at(record.entry);
}

TVoiceState TSetterBench::State(const CtrlSourceRec& record, int voice) {
  const TEntry& entry = EntryOf(record);
  EXPECT_TRUE(voice >= 0 && voice < entry.record->voices);
  return entry.state[voice];
}

void TSetterBench::SetInput(const CtrlSourceRec& record, int voice, int k, float value) {
  TEntry& entry = EntryOf(record);
  entry.values.at(voice)[k] = value;
  // Re-pointing the slot at its own value undoes an earlier SetSlot.
  entry.slots.at(voice)[k] = &entry.values.at(voice)[k];
}

void TSetterBench::SetSlot(const CtrlSourceRec& record, int voice, int k, float* address) {
  EntryOf(record).slots.at(voice)[k] = address;
}

float* TSetterBench::Slot(const CtrlSourceRec& record, int voice, int k) {
  return EntryOf(record).slots.at(voice)[k];
}

void TSetterBench::Connect(CtrlSourceRec& from, int output, CtrlSourceRec& to,
                           SetterRoutine routine) {
  EventFanOut& fan = from.fanOut[output];
  // On a full fan-out the ASSERT returns from Connect, so nothing is added.
  ASSERT_LT(fan.count, kMaxFanOut);
  fan.routines[fan.count] = routine;
  fan.destinations[fan.count] = &to;
  ++fan.count;
}

bool TSetterBench::GuardsIntact() const {
  for (const auto& entry : entries) {
    const int voices = entry->record->voices;
    for (int v = 0; v < voices; ++v) {
      const TVoiceState s = entry->state[v];
      // Voice state words -1 and stateWords are the two guards laid down in Make.
      if (s[-1] != kGuard || s[entry->stateWords] != kGuard) return false;
    }
  }
  return true;
}

void TRecordingSetter::Routine(CtrlSourceRec* record, int voice, float value) {
  Calls().push_back({record, voice, value});
}

std::vector<TSetterCall>& TRecordingSetter::Calls() {
  // A function-local static; calls pile up across tests until Clear.
  static std::vector<TSetterCall> calls;
  return calls;
}

namespace {

std::string Text(const char* what, int voice, float value) {
  std::ostringstream text;
  text << what << ' ' << voice << ' ' << value;
  return text.str();
}

}  // namespace

void TRecordingBuffers::StartSample(CtrlSourceRec&, int voice) {
  calls.push_back("start " + std::to_string(voice));
}
void TRecordingBuffers::StartSampleAt(CtrlSourceRec&, int voice, float startMs) {
  calls.push_back(Text("start-at", voice, startMs));
}
void TRecordingBuffers::StartLoopSampleAt(CtrlSourceRec&, int voice, float startMs) {
  calls.push_back(Text("start-loop-at", voice, startMs));
}
void TRecordingBuffers::SetLoopStart(CtrlSourceRec&, int voice, float ms) {
  calls.push_back(Text("loop-start", voice, ms));
}
void TRecordingBuffers::SetLoopLength(CtrlSourceRec&, int voice, float ms) {
  calls.push_back(Text("loop-length", voice, ms));
}
void TRecordingBuffers::SetFreeze(CtrlSourceRec&, bool on) {
  calls.push_back(on ? "freeze 1" : "freeze 0");
}
