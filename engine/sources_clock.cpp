// The sources driven by MIDI clock, start, continue and stop: "Clock", "Start", "Continue" and
// the clock divider "Sync".
//
// "Sync" counts clocks while it runs and emits a pulse every `division` clocks (its first Sync
// setting), which falls back to 0.0 after `pulse length` clocks (the second). Its state lives
// in its runtime record: the clock counter in the position word and the running flag in the
// controller word, which clock sources do not use otherwise.
#include "engine/sources.h"
#include "engine/sources_common.h"

namespace sources {

namespace {

int& SyncCounter(CtrlSourceRec& record) {
  return record.position;
}

int& SyncRunning(CtrlSourceRec& record) {
  return record.lastControllerValue;
}

void ClockEvent(CtrlSourceRec& record, TClockEvent event) {
  if (event == TClockEvent::kClock) OutputToAll(record, record.lowValue);
}

void StartEvent(CtrlSourceRec& record, TClockEvent event) {
  switch (event) {
    case TClockEvent::kStart:
      OutputToAll(record, record.lowValue);
      break;
    case TClockEvent::kContinue:
      OutputToAll(record, record.option ? record.lowValue : 0.0f);
      break;
    case TClockEvent::kStop:
      OutputToAll(record, 0.0f);
      break;
    default:
      break;
  }
}

void ContinueEvent(CtrlSourceRec& record, TClockEvent event) {
  if (event == TClockEvent::kContinue) OutputToAll(record, 1.0f);
  if (event == TClockEvent::kStop) OutputToAll(record, 0.0f);
}

// The pulse fires once the counter reaches the division, so that the clock after a start (which
// sets the counter to the division) pulses at once, and a division of 0 or 1 pulses on every
// clock.
void SyncEvent(CtrlSourceRec& record, TClockEvent event) {
  const KSModul& module = *record.module;
  const int division = module.GetSyncSetting(0);
  const int pulseLength = module.GetSyncSetting(1);
  int& counter = SyncCounter(record);
  switch (event) {
    case TClockEvent::kStop:
      SyncRunning(record) = 0;
      OutputToAll(record, 0.0f);
      break;
    case TClockEvent::kStart:
      SyncRunning(record) = 1;
      counter = division;
      break;
    case TClockEvent::kContinue:
      SyncRunning(record) = 1;
      break;
    case TClockEvent::kClock:
      if (!SyncRunning(record)) break;
      counter = counter < division ? counter + 1 : division;  // never beyond the division
      if (counter == pulseLength) OutputToAll(record, 0.0f);
      if (counter >= division) {
        counter = 0;
        OutputToAll(record, record.lowValue);
      }
      break;
  }
}

}  // namespace

}  // namespace sources

using namespace sources;

void ClockSourceEvent(int list, CtrlSourceRec& record, TClockEvent event) {
  switch (list) {
    case TMidiReceivers::kSyncSources:
      SyncEvent(record, event);
      break;
    case TMidiReceivers::kClockSources:
      ClockEvent(record, event);
      break;
    case TMidiReceivers::kStartSources:
      StartEvent(record, event);
      break;
    case TMidiReceivers::kContinueSources:
      ContinueEvent(record, event);
      break;
    default:
      break;
  }
}
