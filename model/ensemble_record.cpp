// Writing and reading the ensemble record.
#include "model/ensemble_record.h"

#include <memory>
#include <vector>

#include "base/errors.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/smodul.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

constexpr const char* kEnsembleKeyword = "Ensemble";
// Old records: 128 snapshot names, each with its flag from version 97 on.
constexpr int kOldSnapshots = 128;

// One old instrument's settings as the record holds them. Before version 97 the hold
// controller and program change were not stored, and every snapshot counted as stored.
struct TOldInstrument {
  int voices = 1;
  int lower = 0;
  int upper = 127;
  int shift = 0;
  int sustain = 0;
  int hold = 66;
  bool progChange = false;
  std::vector<int> channels;
  TStr names[kOldSnapshots];
  bool stored[kOldSnapshots] = {};
};

// Voices, note limits and shift, the sustain controller, the receive channels, from version 97
// the hold controller and program change, a name (not used) and 128 snapshot names.
std::unique_ptr<TOldInstrument> ReadOldInstrument(IInStream& in, int version) {
  auto old = std::make_unique<TOldInstrument>();
  old->voices = ReadIntIn(in, 1, KInstr::kMaxVoices);
  old->lower = ReadIntIn(in, 0, 127);
  old->upper = ReadIntIn(in, 0, 127);
  old->shift = ReadIntIn(in, -127, 127);
  old->sustain = ReadIntIn(in, 0, 127);
  const int channels = ReadIntIn(in, 0, KInstr::kMaxChannels);
  if (version > 96) {
    old->hold = ReadIntIn(in, 0, 127);
    old->progChange = ReadIntIn(in, 0, 1) != 0;
  }
  for (int i = 0; i < channels; ++i) {
    old->channels.push_back(ReadIntIn(in, 0, KInstr::kMaxChannels - 1));
  }
  ReadText(in);
  for (int i = 0; i < kOldSnapshots; ++i) {
    old->names[i] = ReadText(in);
    old->stored[i] = version > 96 ? in.ReadU32() != 0 : true;
  }
  CheckStream(in);
  return old;
}

void ApplyOldInstrument(KSModul& root, const TOldInstrument& old) {
  KInstr& instr = root.GetInstr();
  root.SetVoiceSettings(old.voices, 1, 1);
  instr.SetNoteLimits(old.lower, old.upper);
  instr.SetNoteShift(old.shift);
  instr.SetSustainControl(old.sustain);
  instr.SetHoldControl(old.hold);
  instr.SetProgChangeEnable(old.progChange);
  for (int channel : old.channels) instr.AddReceiveChannel(channel);
  for (int i = 0; i < kOldSnapshots; ++i) instr.SetSnapshotEntry(i, old.names[i], old.stored[i]);
}

}  // namespace

void KEnsemble::Streamer::Write(const KEnsemble& ensemble, IOutStream& out) {
  TStreamContext& context = out.Context();
  out.BeginObject(kClassName, kClassVersion);
  out.WriteU32(kRecordHeaderWord);
  out.WriteString(kEnsembleKeyword);
  out.WriteI32(ensemble.rateCommand);
  if (context.IsSnapshot()) out.WriteU32(ensemble.nextModuleId);
  out.EndObject();
  context.SetStage(TStreamContext::kHeaderStreamed);
}

int KEnsemble::Streamer::Read(KEnsemble& ensemble, IInStream& in) {
  TStreamContext& context = in.Context();
  if (context.IsHeaderStreamed()) RefuseStream(in);
  if (in.BeginObject(kClassName, kClassVersion) == 0) RefuseStream(in);
  const TRecordHeader header = SplitRecordHeader(in.ReadU32());
  CheckStream(in);
  const int version = header.version;
  const int oldInstruments = header.low;
  if (header.transformed || oldInstruments > kMaxOldInstruments ||
      (version > 99 && oldInstruments != 0)) {
    RefuseStream(in);
  }
  if (version > kFileFormatVersion) RefuseRecord(in, NewerVersionText(version));
  if (version > 99) {
    if ((version > 100 || header.field != 0) && ReadText(in) != kEnsembleKeyword) {
      RefuseStream(in);
    }
  } else if (header.field != 0) {
    RefuseStream(in);
  }
  int rateCommand = 0;
  if (version > 97) {
    rateCommand = in.ReadI32();
    CheckStream(in);
  }
  // Only the first old instrument's settings are kept: they are the root's.
  std::unique_ptr<TOldInstrument> rootSettings;
  if (version < 100) {
    rootSettings = ReadOldInstrument(in, version);
    for (int i = 1; i < oldInstruments; ++i) ReadOldInstrument(in, version);
  }
  uint32_t counter = 0;
  if (context.IsSnapshot()) {
    counter = in.ReadU32();
    CheckStream(in);
    if (counter > 0 && !KEnsemble::IdLeavesRoom(counter - 1)) RefuseStream(in);
  }
  if (!in.EndObject()) RefuseStream(in);
  // The whole record was read: only now does it change the ensemble.
  if (rootSettings) ApplyOldInstrument(ensemble.GetRoot(), *rootSettings);
  if (counter > 0) ensemble.ReserveModuleId(counter - 1);  // ids go on from the counter
  context.SetStage(TStreamContext::kHeaderStreamed);
  return rateCommand;
}
