// TStandardPatch: the standard benchmark patch, one instrument of N voices, each a sawtooth
// through a resonant two-pole low-pass, shaped by an ADSR envelope and summed into the Audio
// Out, with one shared 0.5 Hz sine that sweeps the cutoff ±1 octave around 2 kHz. Built from
// the program's own modules and wires through the model into an ensemble (whatever its
// driver), and played by sending pitches and gates through the setters: every voice holds a
// note from the start. A failure to build ends the program with a message.
#pragma once

#include <vector>

#include "model/ensemble.h"
#include "model/smodul.h"

class TStandardPatch {
 public:
  TStandardPatch(KEnsemble& ensemble, int voices);

  // Every voice's gate: a key pressed (true) or released. Takes the engine lock.
  void Gate(bool on);

  int Voices() const { return voices; }

 private:
  KSModul& Place(KSModul& parent, int group, int index, int placement = kPlaceAtNewChild);
  KSModul& Constant(KSModul& parent, float value);
  KSModul& MonoModule(KSModul& parent, int index);
  static void Wire(KSModul& from, int out, KSModul& to, int in);
  [[noreturn]] static void Fail(const char* what);
  void Build();
  void Send(KSModul& module, int in, int voice, float value);
  void Play();

  const int voices;
  KEnsemble& ensemble;
  KSModul* audioOut = nullptr;
  KSModul* sine = nullptr;
  KSModul* saw = nullptr;
  KSModul* filter = nullptr;
  KSModul* envelope = nullptr;
  std::vector<KSModul*> constants;
};
