// Writing and reading the ensemble record.
#include "model/ensemble_record.h"

#include "model/errors.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/smodul.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

constexpr const char* kEnsembleKeyword = "Ensemble";
// Old records: 128 snapshot names, each with its flag from version 97 on.
constexpr int kOldSnapshots = 128;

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
  if (version < 100) {
    ReadOldInstrument(ensemble, in, version, true);
    for (int i = 1; i < oldInstruments; ++i) ReadOldInstrument(ensemble, in, version, false);
  }
  if (context.IsSnapshot()) {
    const uint32_t counter = in.ReadU32();
    CheckStream(in);
    if (counter >= 0x80000000u) RefuseStream(in);
    if (counter > 0) ensemble.ReserveModuleId(counter - 1);  // ids go on from the counter
  }
  if (!in.EndObject()) RefuseStream(in);
  context.SetStage(TStreamContext::kHeaderStreamed);
  return rateCommand;
}

// Voices, note limits and shift, the sustain controller, the receive channels, from version 97
// the hold controller and program change, a name (not used) and 128 snapshot names.
void KEnsemble::Streamer::ReadOldInstrument(KEnsemble& ensemble, IInStream& in, int version,
                                            bool keep) {
  const int voices = ReadIntIn(in, 1, KInstr::kMaxVoices);
  const int lower = ReadIntIn(in, 0, 127);
  const int upper = ReadIntIn(in, 0, 127);
  const int shift = ReadIntIn(in, -127, 127);
  const int sustain = ReadIntIn(in, 0, 127);
  const int channels = ReadIntIn(in, 0, KInstr::kMaxChannels);
  int hold = 66;
  int progChange = 0;
  if (version > 96) {
    hold = ReadIntIn(in, 0, 127);
    progChange = ReadIntIn(in, 0, 1);
  }
  int channelList[KInstr::kMaxChannels];
  for (int i = 0; i < channels; ++i) channelList[i] = ReadIntIn(in, 0, KInstr::kMaxChannels - 1);
  ReadText(in);
  TStr names[kOldSnapshots];
  bool stored[kOldSnapshots];
  for (int i = 0; i < kOldSnapshots; ++i) {
    names[i] = ReadText(in);
    stored[i] = version > 96 ? in.ReadU32() != 0 : true;
  }
  CheckStream(in);
  if (!keep) return;

  KSModul& root = ensemble.GetRoot();
  KInstr& instr = root.GetInstr();
  root.SetVoiceSettings(voices, 1, 1);
  instr.SetNoteLimits(lower, upper);
  instr.SetNoteShift(shift);
  instr.SetSustainControl(sustain);
  instr.SetHoldControl(hold);
  instr.SetProgChangeEnable(progChange != 0);
  for (int i = 0; i < channels; ++i) instr.AddReceiveChannel(channelList[i]);
  for (int i = 0; i < kOldSnapshots; ++i) instr.SetSnapshotEntry(i, names[i], stored[i]);
}
