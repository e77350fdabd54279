// The note-driven sources: velocities, gates, note pitch, unison spread, aftertouch and pitch
// bend. Each handler stores its new value as the addressed voice's output (voice 0 of a
// one-voice source) and fans it out; the sources that stand for the whole channel (selected
// gate, channel aftertouch, pitch bend) send one value to every destination voice.
#include "engine/setter_access.h"
#include "engine/sources_common.h"
#include "model/instr.h"

namespace sources {

namespace {

// A one-voice "Gate" remembers the voice that last switched it on in its record's controller
// word, which gates do not use otherwise.
int& GateVoice(CtrlSourceRec& record) {
  return record.lastControllerValue;
}

// "ST Gate" keeps the voice that holds it in voice 0's state[1]; -1 when none does.
float* SingleGateHolder(CtrlSourceRec& record) {
  const TVoiceState state = StateOf(record, 0);
  return state && record.module->GetStateValues() > 1 ? &state[1] : nullptr;
}

}  // namespace

void OnVelocityHandler(CtrlSourceRec& record, int, int velocity, int voice, int) {
  Output(record, voice, TableValue(record, velocity));
}

// The release velocity comes negated; a note-on with velocity 0 (0 here) reads the middle.
void OffVelocityHandler(CtrlSourceRec& record, int, int release, int voice, int) {
  Output(record, voice, TableValue(record, release < 0 ? std::min(-release, 127) : 64));
}

void GateOnHandler(CtrlSourceRec& record, int, int velocity, int voice, int) {
  if (record.voices == 1) GateVoice(record) = voice;
  Output(record, voice, TableValue(record, velocity));
}

void GateOffHandler(CtrlSourceRec& record, int, int, int voice, int) {
  if (record.voices == 1 && GateVoice(record) != voice) return;
  Output(record, voice, 0.0f);
}

void SingleGateOnHandler(CtrlSourceRec& record, int, int velocity, int voice, int) {
  float* holder = SingleGateHolder(record);
  if (!holder || *holder >= 0.0f) return;
  *holder = static_cast<float>(voice);
  Output(record, voice, TableValue(record, velocity));
}

void SingleGateOffHandler(CtrlSourceRec& record, int, int, int voice, int) {
  float* holder = SingleGateHolder(record);
  if (!holder || *holder != static_cast<float>(voice)) return;
  *holder = -1.0f;
  Output(record, voice, 0.0f);
}

void SelGateOnHandler(CtrlSourceRec& record, int note, int velocity, int, int) {
  if (note == record.number) OutputToAll(record, TableValue(record, velocity));
}

void SelGateOffHandler(CtrlSourceRec& record, int note, int, int, int) {
  if (note == record.number) OutputToAll(record, 0.0f);
}

void NotePitchHandler(CtrlSourceRec& record, int note, int, int voice, int unison) {
  const KInstr& instrument = record.module->GetInstr();
  Output(record, voice,
         TableValue(record, note) + instrument.GetTune() +
             SpreadOffset(unison, instrument.GetUnisonSpread()));
}

// "Spread": the voice learns its unison number (state[1]) and its destinations get the offset
// for the amount that the Spread input keeps in voice 0's state[0].
void SpreadHandler(CtrlSourceRec& record, int, int, int voice, int unison) {
  if (record.voices == 1) voice = 0;
  const TVoiceState first = StateOf(record, 0);
  const TVoiceState state = StateOf(record, voice);
  if (!first || !state || record.module->GetStateValues() < 2) return;
  state[1] = static_cast<float>(unison);
  FanOut(record, 0, voice, SpreadOffset(unison, first[0]));
}

void RandomHandler(CtrlSourceRec&, int, int, int, int) {}

void PolyAftertouchHandler(CtrlSourceRec& record, int, int pressure, int voice, int) {
  Output(record, voice, TableValue(record, pressure));
}

// Between two table entries the 7-bit lsb interpolates; msb 127 is the top entry.
void PitchBendHandler(CtrlSourceRec& record, int lsb, int msb, int, int) {
  msb &= 127;
  const float low = TableValue(record, msb);
  const float value = msb == 127 ? low
                                 : low + static_cast<float>(lsb & 127) *
                                             (TableValue(record, msb + 1) - low) / 128.0f;
  OutputToAll(record, value);
}

void ChannelAftertouchHandler(CtrlSourceRec& record, int pressure, int, int, int) {
  OutputToAll(record, TableValue(record, pressure));
}

}  // namespace sources
