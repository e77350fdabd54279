// CaptureEnsemble: the test fixture of an ensemble whose engine runs on the capture driver
// (capture_device.h), with helpers that insert and wire modules.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "capture_device.h"

// An ensemble with a capture driver, plus helpers to reach it.
class CaptureEnsemble : public ::testing::Test {
 protected:
  CaptureEnsemble() : ensemble(CaptureFactory()) {}

  TCaptureDriver& Driver() { return dynamic_cast<TCaptureDriver&>(ensemble.GetAudioInOut()); }
  TEngineCore& Core() { return EngineCoreOf(ensemble); }
  TProcessList& List() { return Core().list; }
  KSModul& Root() { return ensemble.GetRoot(); }
  // Inserts a module into the root (or `parent`); fails the test when it is refused. These
  // helpers serve tests of the engine alone: a module of the engine groups that the live
  // analysis leaves out of the engine (its signal reaches no output) is put in by hand. It
  // stays flagged inactive, so later brackets keep its entry (and put it in tree order), but
  // it is not live: a muted and unmuted one stays out, and its outputs feed nothing through
  // wires. Tests of the live analysis insert through the tree (Root().InsertModule).
  KSModul& Insert(int group, int index, KSModul* parent = nullptr);
  // Inserts a module into the root through the tree, as the user does: the live analysis
  // decides whether it enters the engine. Fails the test when it is refused.
  KSModul& Place(int group, int index);
  // Inserts the Audio In or Audio Out (as Insert) and records it in the ensemble.
  KSModul& InsertAudioIn();
  KSModul& InsertAudioOut();
  // The modules of the list in entry order.
  std::vector<KSModul*> Entries();
  // Wires out-port `out` of `from` to in-port `in` of `to`; fails the test when refused.
  void Wire(KSModul& from, int out, KSModul& to, int in);

  KEnsemble ensemble;
};
