// The kind tails of the module record: what sources, switches, lamps, meters, MIDI outputs,
// delays, tapes, sample players and instruments keep beyond the fields every module has.
//
// Sources and switches: range, controller number, positions, panel place, then by kind the
// snapshot positions, the step size, the value table and the sync settings. Tapes and sample
// players: panel place, root note, then either the buffer length or the sample file name, or,
// with "Save Sample with Module File" (never in undo snapshots), the sample itself as 16-bit
// values behind its frame count (a float, so the count is chosen exact and exactly that many
// frames follow). Instruments: their KInstr settings, receive channels and snapshot names.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/ensemble.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/pcm16.h"
#include "model/sample_store.h"
#include "model/value_table.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

// Versions in which the tails changed.
constexpr int kVersionWithPositionCount = 142;
constexpr int kVersionWithFullLowPosition = 144;
constexpr int kVersionWithSync = 140;
constexpr int kVersionWithRootNote = 140;
constexpr int kVersionWithValueTable = 96;
constexpr int kVersionWithRemoteWords = 120;  // older records had Remote and its type here
constexpr int kVersionWithMidiOutRange = 150;
constexpr int kVersionWithAllDelayLengths = 99;  // before, Mod. Delay and GrainDelay had none
// A step size stored as this means none.
constexpr double kNoStepSize = 1.2345678e57;
// Up to this many frames of samples may be embedded (the longest sample buffer).
constexpr double kMaxEmbeddedFrames = 2147483648.0;
constexpr size_t kSamplePiece = 4096;
// Instrument option bits in the record.
enum : int {
  kOptionProgChange = 1,
  kOptionIncremental = 2,
  kOptionSoftTakeover = 4,
  kOptionPanelToMidiOut = 8,
  kOptionRemoteToMidiOut = 16,
  kAllOptions = 31,
};

const KindTraits& TraitsOf(const KSModul& m) {
  return FindKindTraits(m.GetGroup(), m.GetIndex());
}

// Snapshot slots an instrument uses: up to its highest stored one.
int SnapshotSlots(const KInstr& instr) {
  return instr.GetLastSnapshot() + 1;
}

// The frame count as stored: a float that is an exact whole number, never below `frames`
// (above 2^24 not every count has a float; the frames beyond the data are written silent).
float StoredFrameCount(int64_t frames) {
  float stored = static_cast<float>(frames);
  if (static_cast<double>(stored) < static_cast<double>(frames)) {
    stored = std::nextafter(stored, INFINITY);
  }
  return stored;
}

// The range a new module of m's kind starts with (the general 0 .. 1 unless the kind has its
// own).
void TakeKindRange(KSModul& m) {
  const KindTraits& traits = TraitsOf(m);
  m.SetLowValue(traits.low.value_or(0.0f));
  m.SetHighValue(traits.high.value_or(1.0f));
}

}  // namespace

// --- Dispatch -------------------------------------------------------------------------------

void KSModul::Streamer::WriteTail(const KSModul& m, IOutStream& out) {
  if (m.IsGroup(kGroupSources) || m.IsSwitch()) {
    WriteSourceTail(m, out);
  } else if (m.IsGroup(kGroupInstrument)) {
    WriteInstrumentTail(m, out);
  } else if (m.IsGroup(kGroupProcessing)) {
    const KindTraits& traits = TraitsOf(m);
    if (traits.buffer == kDelayBuffer) {
      out.WriteF32(m.highValue);
    } else if (IsSampleBuffer(traits.buffer)) {
      WriteSampleTail(m, out);
    } else if (traits.tail != kTailNone) {
      out.WriteF32(m.lowValue);
      out.WriteF32(m.highValue);
      if (traits.tail == kTailMidiOutNumber) out.WriteI32(m.ctrlNumber);
      if (traits.tail == kTailRangeAndPlace) WritePoint(out, m.panelPosition);
    }
  }
}

void KSModul::Streamer::ReadTail(KSModul& m, IInStream& in, int version) {
  if (m.IsGroup(kGroupSources) || m.IsSwitch()) {
    ReadSourceTail(m, in, version);
  } else if (m.IsGroup(kGroupInstrument)) {
    ReadInstrumentTail(m, in, version);
  } else if (m.IsGroup(kGroupProcessing)) {
    const KindTraits& traits = TraitsOf(m);
    const bool midiOut = traits.tail == kTailMidiOut || traits.tail == kTailMidiOutNumber;
    if (traits.buffer == kDelayBuffer) {
      ReadDelayTail(m, in, version);
    } else if (IsSampleBuffer(traits.buffer)) {
      ReadSampleTail(m, in, version);
    } else if (midiOut && version < kVersionWithMidiOutRange) {
      // Older records keep no range: the kind's own, as a new module has.
      TakeKindRange(m);
    } else if (traits.tail != kTailNone) {
      m.lowValue = ReadFinite(in);
      m.highValue = ReadFinite(in);
      if (traits.tail == kTailMidiOutNumber) m.ctrlNumber = ReadIntIn(in, 0, 127);
      if (traits.tail == kTailRangeAndPlace) m.panelPosition = ReadPoint(in);
    }
  }
}

// Older records keep no length for "Mod. Delay" and "GrainDelay": a new module's.
void KSModul::Streamer::ReadDelayTail(KSModul& m, IInStream& in, int version) {
  if (version < kVersionWithAllDelayLengths &&
      (m.IsIndex(kIndexGrainDelay) || m.IsIndex(kIndexModDelay))) {
    m.highValue = *TraitsOf(m).high;
    return;
  }
  m.highValue = ReadFinite(in);
  if (m.highValue < 0.0f) RefuseStream(in);
}

// --- Sources and switches -------------------------------------------------------------------

void KSModul::Streamer::WriteSourceTail(const KSModul& m, IOutStream& out) {
  out.WriteF32(m.lowValue);
  out.WriteF32(m.highValue);
  const int words[] = {m.ctrlNumber,          m.lowPosition,  m.highPosition,
                       m.snapIsolate ? 1 : 0, m.sourceOption, m.position};
  for (int word : words) out.WriteI32(word);
  WritePoint(out, m.panelPosition);
  const KindTraits& traits = TraitsOf(m);
  if (traits.positionTable) {
    const int n = SnapshotSlots(m.GetInstr());
    out.WriteI32(n);
    for (int i = 0; i < n; ++i) out.WriteI32(m.positionTable ? m.positionTable[i] : 0);
  }
  if (traits.stepSize) out.WriteF64(m.stepSize);
  if (traits.valueTable == kStoredValueTable) {
    float table[kTableSize];
    if (m.valueTable) {
      std::copy(m.valueTable.get(), m.valueTable.get() + kTableSize, table);
    } else {
      FillValueTable(table, m.index, m.lowValue, m.lowPosition, m.highValue, m.highPosition,
                     m.stepSize);
    }
    out.WriteF32Array(table, kTableSize);
  }
  if (traits.syncA || traits.syncB) {
    out.WriteI32(m.sync[0]);
    out.WriteI32(m.sync[1]);
  }
}

void KSModul::Streamer::ReadSourceTail(KSModul& m, IInStream& in, int version) {
  m.lowValue = ReadFinite(in);
  m.highValue = ReadFinite(in);
  m.ctrlNumber = ReadIntIn(in, 0, 127);
  int low = in.ReadI32();
  CheckStream(in);
  if (version < kVersionWithFullLowPosition) low = std::min(low & 0xFF, 127);
  if (low < 0 || low > 127) RefuseStream(in);
  m.lowPosition = low;
  m.highPosition = ReadIntIn(in, 0, 127);
  if (version > 96) {
    m.snapIsolate = ReadIntIn(in, 0, 1) != 0;
    m.sourceOption = ReadIntIn(in, 0, 1);
    m.position = ReadIntIn(in, 0, 127);
  }
  if (version < kVersionWithRemoteWords) {
    m.SetFlag(1, 0x04, ReadIntIn(in, 0, 1) != 0);  // Remote
    m.flags[1] = static_cast<uint8_t>((m.flags[1] & ~0x18) | (ReadIntIn(in, 0, 2) << 3));
  }
  m.panelPosition = ReadPoint(in);
  ReadPositionTable(m, in, version);
  const KindTraits& traits = TraitsOf(m);
  if (traits.stepSize) {
    double step = in.ReadF64();
    CheckStream(in);
    if (step == kNoStepSize) step = 0.0;
    if (!std::isfinite(step) || step < 0.0) RefuseStream(in);
    m.stepSize = step;
  }
  if (traits.valueTable != kNoValueTable) {
    m.valueTable = std::make_unique<float[]>(kTableSize);
    if (traits.valueTable == kStoredValueTable && version >= kVersionWithValueTable) {
      in.ReadF32Array(m.valueTable.get(), kTableSize);
      CheckStream(in);
      for (int i = 0; i < kTableSize; ++i) {
        if (!std::isfinite(m.valueTable[i])) RefuseStream(in);
      }
    } else {
      m.RefillValueTable();
    }
  }
  if (!traits.syncA && !traits.syncB) return;
  if (version >= kVersionWithSync) {
    m.sync[0] = ReadIntIn(in, 0, 0xFFFF);
    m.sync[1] = ReadIntIn(in, 0, 0xFFFF);
  } else {
    // Older records keep no sync settings: the kind's own, as a new module has.
    m.sync[0] = traits.syncA;
    m.sync[1] = traits.syncB;
  }
}

// The snapshot positions: a count (at most 128 + 1; slots beyond 128 are dropped) and the
// positions; older records hold 128 positions without a count, clamped to 0 .. 127.
void KSModul::Streamer::ReadPositionTable(KSModul& m, IInStream& in, int version) {
  if (!TraitsOf(m).positionTable) return;
  m.positionTable = std::make_unique<int[]>(kTableSize);
  if (version < kVersionWithPositionCount) {
    for (int i = 0; i < kTableSize; ++i) m.positionTable[i] = std::clamp(in.ReadI32(), 0, 127);
    CheckStream(in);
  } else {
    const int n = ReadIntIn(in, 0, kTableSize + 1);
    for (int i = 0; i < n; ++i) {
      const int position = ReadIntIn(in, 0, 127);
      if (i < kTableSize) m.positionTable[i] = position;
    }
  }
  m.SetFlag(2, 0x10, true);
}

// --- Tapes and sample players -----------------------------------------------------------------

void KSModul::Streamer::WriteSampleTail(const KSModul& m, IOutStream& out) {
  WritePoint(out, m.panelPosition);
  if (TraitsOf(m).buffer == kPlayerBuffer) out.WriteI32(m.rootNote);
  if (m.IsSaveSample() && !out.Context().IsSnapshot()) {
    WriteSamples(m, out);
  } else if (m.fileName.IsEmpty() && m.highValue != 0.0f) {
    out.WriteF32(m.highValue);
  } else {
    out.WriteF32(0.0f);
    out.WriteString(m.fileName.CStr());
  }
}

void KSModul::Streamer::ReadSampleTail(KSModul& m, IInStream& in, int version) {
  m.panelPosition = ReadPoint(in);
  if (TraitsOf(m).buffer == kPlayerBuffer && version >= kVersionWithRootNote) {
    m.rootNote = ReadIntIn(in, 0, 127);
  }
  if (m.IsSaveSample() && !in.Context().IsSnapshot()) {
    ReadSamples(m, in);
    return;
  }
  const float length = ReadFinite(in);
  if (length < 0.0f) RefuseStream(in);
  if (length == 0.0f) {
    m.fileName = ReadText(in);
  } else {
    m.highValue = length;
  }
}

void KSModul::Streamer::WriteSamples(const KSModul& m, IOutStream& out) {
  TSampleData data;
  const bool usable = m.owner.GetSampleStore().CopySamples(m, data) && data.frames > 0 &&
                      data.frames <= kMaxEmbeddedFrames &&
                      (data.channels == 1 || data.channels == 2) &&
                      data.samples.size() >= static_cast<size_t>(data.frames) * data.channels;
  if (!usable) {
    out.WriteF32(0.0f);
    out.WriteI32(1);
    return;
  }
  const float stored = StoredFrameCount(data.frames);
  out.WriteF32(stored);
  out.WriteI32(data.channels);
  const size_t values = static_cast<size_t>(stored) * static_cast<size_t>(data.channels);
  const size_t held = static_cast<size_t>(data.frames) * static_cast<size_t>(data.channels);
  int16_t piece[kSamplePiece];
  for (size_t done = 0; done < values && !out.Failed();) {
    const size_t n = std::min(kSamplePiece, values - done);
    for (size_t i = 0; i < n; ++i) {
      piece[i] = done + i < held ? FloatToPcm16(data.samples[done + i]) : int16_t{0};
    }
    out.WriteI16Array(piece, n);
    done += n;
  }
}

void KSModul::Streamer::ReadSamples(KSModul& m, IInStream& in) {
  const float stored = ReadFinite(in);
  if (stored < 0.0f || stored > kMaxEmbeddedFrames || std::floor(stored) != stored) {
    RefuseStream(in);
  }
  TSampleData data;
  data.frames = static_cast<int64_t>(stored);
  data.channels = ReadIntIn(in, 1, 2);
  const uint64_t values = static_cast<uint64_t>(data.frames) * data.channels;
  // The file must hold every value before room is made for them.
  if (!in.CanRead(values, sizeof(int16_t))) RefuseStream(in);
  data.samples.resize(values);
  std::vector<int16_t> piece(std::min<uint64_t>(values, kSamplePiece));
  for (uint64_t done = 0; done < values;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kSamplePiece, values - done));
    in.ReadI16Array(piece.data(), n);
    for (size_t i = 0; i < n; ++i) data.samples[done + i] = Pcm16ToFloat(piece[i]);
    done += n;
  }
  CheckStream(in);
  if (data.frames > 0) m.owner.GetSampleStore().LoadSamples(m, data);
}

// --- Instruments ---------------------------------------------------------------------------

void KSModul::Streamer::WriteInstrumentTail(const KSModul& m, IOutStream& out) {
  const KInstr& instr = m.GetInstr();
  out.WriteU32(static_cast<uint32_t>(m.voices + 256 * m.maxUnison + 65536 * m.minUnison));
  const int options = (instr.IsProgChangeEnabled() ? kOptionProgChange : 0) |
                      (instr.IsIncremental() ? kOptionIncremental : 0) |
                      (instr.IsSoftTakeover() ? kOptionSoftTakeover : 0) |
                      (instr.IsPanelToMidiOut() ? kOptionPanelToMidiOut : 0) |
                      (instr.IsRemoteToMidiOut() ? kOptionRemoteToMidiOut : 0);
  const int channels = instr.GetReceiveChannelCount();
  const int settings[] = {instr.GetLowerNoteLimit(),
                          instr.GetUpperNoteLimit(),
                          instr.GetNoteShift(),
                          instr.GetSustainControl(),
                          channels,
                          instr.GetHoldControl(),
                          options};
  for (int word : settings) out.WriteI32(word);
  out.WriteF32(instr.GetTune());
  out.WriteF32(instr.GetUnisonSpread());
  for (int i = 0; i < channels; ++i) out.WriteI32(instr.GetReceiveChannel(i));
  const int slots = SnapshotSlots(instr);
  out.WriteI32(slots);
  for (int i = 0; i < slots; ++i) {
    out.WriteString(instr.GetSnapshotName(i).CStr());
    out.WriteI32(instr.IsSnapshotStored(i) ? 1 : 0);
  }
}

// Older records lack the last settings words (before 144: hold control and options; before
// 145: tune and spread) and the snapshot names (up to 141). An Instrument of an old file that
// plays through its parent's KInstr has its settings read and dropped, as the ensemble record
// drops those of further old instruments.
void KSModul::Streamer::ReadInstrumentTail(KSModul& m, IInStream& in, int version) {
  const uint32_t packed = in.ReadU32();
  CheckStream(in);
  const int voices = static_cast<int>(packed & 0xFF);
  const int maxUnison = static_cast<int>((packed >> 8) & 0xFF);
  const int minUnison = static_cast<int>((packed >> 16) & 0xFF);
  if ((packed >> 24) != 0 || voices < 1 || voices > KInstr::kMaxVoices || maxUnison < 1 ||
      maxUnison > KInstr::kMaxVoices || minUnison < 1 || minUnison > KInstr::kMaxVoices) {
    RefuseStream(in);
  }
  const int lower = ReadIntIn(in, 0, 127);
  const int upper = ReadIntIn(in, 0, 127);
  const int shift = ReadIntIn(in, -127, 127);
  const int sustain = ReadIntIn(in, 0, 127);
  const int channels = ReadIntIn(in, 0, KInstr::kMaxChannels);
  int hold = 66;
  int options = 0;
  if (version >= 144) {
    hold = ReadIntIn(in, 0, 127);
    options = ReadIntIn(in, 0, kAllOptions);
  }
  float tune = 0.0f;
  float spread = 0.05f;
  if (version >= 145) {
    tune = ReadFinite(in);
    spread = ReadFinite(in);
  }
  int channelList[KInstr::kMaxChannels];
  for (int i = 0; i < channels; ++i) channelList[i] = ReadIntIn(in, 0, KInstr::kMaxChannels - 1);

  const bool own = m.ownInstrument != nullptr;
  KInstr& instr = m.GetInstr();
  if (own) {
    m.SetVoiceSettings(voices, maxUnison, minUnison);
    instr.SetNoteLimits(lower, upper);
    instr.SetNoteShift(shift);
    instr.SetSustainControl(sustain);
    instr.SetHoldControl(hold);
    instr.SetProgChangeEnable(options & kOptionProgChange);
    instr.SetIncremental(options & kOptionIncremental);
    instr.SetSoftTakeover(options & kOptionSoftTakeover);
    instr.SetPanelToMidiOut(options & kOptionPanelToMidiOut);
    instr.SetRemoteToMidiOut(options & kOptionRemoteToMidiOut);
    instr.SetTune(tune);
    instr.SetUnisonSpread(spread);
    for (int i = 0; i < channels; ++i) instr.AddReceiveChannel(channelList[i]);
  }

  const int slots = ReadIntIn(in, 0, KInstr::kSnapshots + 1);
  for (int i = 0; i < slots; ++i) {
    const TStr name = version > 141 ? ReadText(in) : TStr();
    const uint32_t stored = in.ReadU32();
    CheckStream(in);
    if (own && i < KInstr::kSnapshots) instr.SetSnapshotEntry(i, name, stored != 0);
  }
}
