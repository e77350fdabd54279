// The standalone program's audio ports: which hardware driver is usable, which one a new
// ensemble gets, and the largest channel counts on offer.
//
// Each hardware kind has one row, in the order the automatic choice tries them: its kind,
// the name stored under "AudioPort", a probe telling whether the hardware is there, the maker
// of its driver and its channel counts. A row without probe is never usable; the driver
// issues fill their rows. Probes answer fast or cache their answer: the menu's enablers call
// them whenever a menu opens. The port in use is never probed (a probe of an open device would
// fail); it counts as usable.
//
// When no hardware port is usable, the ensemble gets the silent driver.
//
// User-interface thread.
#pragma once

#include <span>

#include "base/str.h"
#include "model/audio_in_out.h"

class KEnsemble;

struct TPortRow {
  int kind;                                // AudioDriverKind, 1 .. 3
  const char* name;                        // its "AudioPort" name
  bool (*probe)();                         // null: never usable
  IAudioInOut* (*make)(KEnsemble& owner);  // null: cannot be made
  int (*numInputs)();                      // channel counts of the port
  int (*numOutputs)();                     // (the board's outputs come from its probe)
};

// The rows of this program, in the order of the automatic choice.
std::span<const TPortRow> StandalonePortRows();

// --- Over any rows (the program's, or a test's) --------------------------------------------
// 1 when `kind` can be used: 0 always, the port in use (`currentKind`) without probing, a row
// whose probe answers yes; else 0.
int IsPortUsable(std::span<const TPortRow> rows, int kind, int currentKind);
// The kind a new ensemble gets: the usable row whose name equals `storedName` (exactly); when
// none does, the last usable row; when none is usable, 0 (the silent driver).
int ChoosePortKind(std::span<const TPortRow> rows, const TStr& storedName, int currentKind);
// The largest input and output counts of the usable rows; the silent driver's 2 when none is
// above 0.
int MaxPortInputs(std::span<const TPortRow> rows, int currentKind);
int MaxPortOutputs(std::span<const TPortRow> rows, int currentKind);

// --- Over StandalonePortRows ---------------------------------------------------------------
// The driver of `kind` for `owner` (kind 0: chosen by "AudioPort"); null when `kind` cannot be
// made here. The standalone program's engine factory hands it to every ensemble.
IAudioInOut* NewStandaloneAudioInOut(int kind, KEnsemble& owner);
const TEngineFactory& StandaloneEngineFactory();
int IsAudioPortSupported(int kind, int currentKind);
int GetNumAudioInputs(int currentKind = kDriverNone);
int GetNumAudioOutputs(int currentKind = kDriverNone);
