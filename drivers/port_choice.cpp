// The standalone program's port rows and the choice over them.
#include "drivers/port_choice.h"

#include <algorithm>

#include "drivers/audiowerk.h"
#include "drivers/multimedia.h"
#include "drivers/zanboard_driver.h"
#include "engine/engine_core.h"
#include "model/settings.h"

namespace {

// The silent driver's channel counts, the fallback of the maxima.
constexpr int kSilentChannels = 2;

// The sound card's channel counts, in and out.
int SoundCardChannels() {
  return 2;
}

int Aw8Inputs() {
  return TAudioWerk::kInputs;
}
int Aw8Outputs() {
  return TAudioWerk::kOutputs;
}

// The hardware ports in the order of the automatic choice.
constexpr TPortRow kRows[] = {
    {kDriverMultiMedia, "MultiMedia", &TMultiMedia::EnumDevices, &NewMultiMedia, &SoundCardChannels,
     &SoundCardChannels},
    {kDriverBoard, "ZanBoard", &TZanBoard::IsSupported, &NewZanBoard, &TZanBoard::NumBoardInputs,
     &TZanBoard::NumBoardOutputs},
    {kDriverAudioWerk, "AudioWerk", &TAudioWerk::IsSupported, &NewAudioWerk, &Aw8Inputs,
     &Aw8Outputs},
};

// Returns the first row whose kind matches, or null when none does, as for the silent kind, which
// has no row.
const TPortRow* RowOf(std::span<const TPortRow> rows, int kind) {
  for (const TPortRow& row : rows) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// `count` picks the row's input or output counter. Rows without that counter, and rows that are
// not usable, are skipped, so every row other than the one in use gets probed. Example: MultiMedia
// usable (2), ZanBoard probe yes (outputs 2, inputs 0), AudioWerk probe no gives 2 outputs and 2
// inputs.
int MaxCount(std::span<const TPortRow> rows, int currentKind, int (*TPortRow::*count)()) {
  int best = 0;
  for (const TPortRow& row : rows) {
    if (row.*count && IsPortUsable(rows, row.kind, currentKind)) {
      best = std::max(best, (row.*count)());
    }
  }
  // A result of 0, whether from no usable row or from counts of 0 only, becomes the silent
  // driver's 2.
  return best > 0 ? best : kSilentChannels;
}

}  // namespace

std::span<const TPortRow> StandalonePortRows() {
  return kRows;
}

// Checks run in this order. Kind none always passes. A missing row or a null probe fails, even for
// the port in use. Only then does the port in use pass without probing.
int IsPortUsable(std::span<const TPortRow> rows, int kind, int currentKind) {
  if (kind == kDriverNone) return 1;
  const TPortRow* row = RowOf(rows, kind);
  if (!row || !row->probe) return 0;
  if (kind == currentKind) return 1;
  return row->probe() ? 1 : 0;
}

// Each usable row overwrites `chosen`, and a name match stops the loop. Example: stored
// "MultiMedia" with MultiMedia usable stops at the first row. With an empty stored name, where
// MultiMedia and ZanBoard are usable and AudioWerk is not, the result is ZanBoard.
int ChoosePortKind(std::span<const TPortRow> rows, const TStr& storedName, int currentKind) {
  int chosen = kDriverNone;
  for (const TPortRow& row : rows) {
    if (!IsPortUsable(rows, row.kind, currentKind)) continue;
    chosen = row.kind;
    if (storedName == row.name) break;
  }
  return chosen;
}

int MaxPortInputs(std::span<const TPortRow> rows, int currentKind) {
  return MaxCount(rows, currentKind, &TPortRow::numInputs);
}

int MaxPortOutputs(std::span<const TPortRow> rows, int currentKind) {
  return MaxCount(rows, currentKind, &TPortRow::numOutputs);
}

// With no port in use during the choice, every hardware row is probed. When nothing is usable the
// silent driver is made. Otherwise the result is the row's maker, or null for a row or maker that
// is missing.
IAudioInOut* NewStandaloneAudioInOut(int kind, KEnsemble& owner) {
  if (kind == kDriverNone) {
    kind = ChoosePortKind(kRows, ReadRegStr("AudioPort", TStr()), kDriverNone);
  }
  if (kind == kDriverNone) return NewAudioInOut(kDriverNone, owner);
  const TPortRow* row = RowOf(kRows, kind);
  return row && row->make ? row->make(owner) : nullptr;
}

// A single constant factory serves the whole run, so the reference returned stays valid.
const TEngineFactory& StandaloneEngineFactory() {
  static constexpr TEngineFactory factory{&NewEngineCore, &NewStandaloneAudioInOut};
  return factory;
}

// These wrappers apply the row functions above to this program's rows.
int IsAudioPortSupported(int kind, int currentKind) {
  return IsPortUsable(kRows, kind, currentKind);
}

int GetNumAudioInputs(int currentKind) {
  return MaxPortInputs(kRows, currentKind);
}

int GetNumAudioOutputs(int currentKind) {
  return MaxPortOutputs(kRows, currentKind);
}
