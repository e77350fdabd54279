// The module record: header, keyword, the fixed fields, flags, placements, texts, control
// style and module id, and the checked reads every record reader uses. The kind tails are in
// module_tails.cpp.
#include "model/module_record.h"

#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/midi_link.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

constexpr const char* kModuleKeyword = "Module";
// Versions whose records still had spare words and no control style.
constexpr int kVersionWithoutSpares = 120;

// The control styles a module of class `classCode` may carry; none means the style is set up
// from the class when the module is set up.
bool FitsClass(int style, int classCode) {
  if (style == kStyleNone) return true;
  switch (classCode) {
    case kClassFader:
    case kClassButton:
      return style >= kStyleFader && style <= kStyleToggle;
    case kClassSwitch:
      return style == kStyleSwitch;
    case kClassLamp:
      return style >= kStyleLampRed && style <= kStyleLampRed + 3;
    case kClassMeter:
      return style == kStyleMeter;
    case kClassSample:
      return style == kStyleSample;
    case kClassMacro:
    case kClassInstrument:
      return style == kStyleMacroFrame;
    default:
      return false;
  }
}

bool IsTapeOrSampleKind(const KSModul& m) {
  return IsSampleBuffer(FindKindTraits(m.GetGroup(), m.GetIndex()).buffer);
}

// Placements are stored as width, height, left, top.
void WritePlacement(IOutStream& out, const TRect& r) {
  out.WriteI32(r.right - r.left);
  out.WriteI32(r.bottom - r.top);
  out.WriteI32(r.left);
  out.WriteI32(r.top);
}

TRect ReadPlacement(IInStream& in) {
  const int width = ReadIntIn(in, 0, kMaxCoordinate);
  const int height = ReadIntIn(in, 0, kMaxCoordinate);
  const int left = ReadIntIn(in, -kMaxCoordinate, kMaxCoordinate);
  const int top = ReadIntIn(in, -kMaxCoordinate, kMaxCoordinate);
  return {left, top, left + width, top + height};
}

}  // namespace

// --- Texts and checked reads --------------------------------------------------------------

TStr FormatFileVersion(int version) {
  if (version == kFileFormatVersion) return "1.5.3";
  return StrPrintf("%d.%d.%d", version / 100, (version / 10) % 10, version % 10);
}

TStr NewerVersionText(int version) {
  return TStr("This file was created by a newer version of Zandorine (") +
         FormatFileVersion(version) + ").\nPlease get a software update!";
}

TRecordHeader SplitRecordHeader(uint32_t word) {
  return {static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFFF),
          static_cast<int>((word >> 20) & 0x7FF), (word >> 31) != 0};
}

void RefuseRecord(IInStream& in, const TStr& text) {
  if (!in.Failed()) in.Fail(TStreamStatus::kBadData);
  ThrowError(text);
}

void RefuseStream(IInStream& in) {
  RefuseRecord(in, kNotValidFile);
}

// A file that could not be opened or read is reported with the system's reason; anything
// else wrong with a stream is not a valid file.
void CheckStream(IInStream& in) {
  if (!in.Failed()) return;
  const bool system =
      in.Status() == TStreamStatus::kOpenFailed || in.Status() == TStreamStatus::kReadFailed;
  if (system && in.SystemError() != 0) ThrowError(std::strerror(in.SystemError()));
  RefuseStream(in);
}

int ReadIntIn(IInStream& in, int low, int high) {
  const int32_t value = in.ReadI32();
  CheckStream(in);
  if (value < low || value > high) RefuseStream(in);
  return value;
}

float ReadFinite(IInStream& in) {
  const float value = in.ReadF32();
  CheckStream(in);
  if (!std::isfinite(value)) RefuseStream(in);
  return value;
}

void WritePoint(IOutStream& out, TPoint p) {
  out.WriteI32(p.x);
  out.WriteI32(p.y);
}

TPoint ReadPoint(IInStream& in) {
  const int x = ReadIntIn(in, -kMaxCoordinate, kMaxCoordinate);
  const int y = ReadIntIn(in, -kMaxCoordinate, kMaxCoordinate);
  return {x, y};
}

TStr ReadText(IInStream& in, int maxBytes) {
  const uint64_t before = in.Remaining();
  std::string text = in.ReadString();
  CheckStream(in);
  if (before - in.Remaining() > static_cast<uint64_t>(maxBytes) + 4) RefuseStream(in);
  return TStr(text.c_str());
}

// --- Writing ------------------------------------------------------------------------------

void KSModul::Streamer::CopyRuntimeBack(KSModul& m) {
  if (!m.IsGroup(kGroupSources) && !m.IsSwitch()) return;
  // The MIDI thread moves sources under the engine lock.
  TAudioLockGuard lock(m.owner.GetEngineCore());
  const CtrlSourceRec* record = m.runtime;
  if (!record) return;
  m.lowValue = record->lowValue;
  m.highValue = record->highValue;
  m.ctrlNumber = record->number;
  m.sourceOption = record->option;
  m.position = record->position;
}

void KSModul::Streamer::Write(const KSModul& m, IOutStream& out) {
  TStreamContext& context = out.Context();
  const bool snapshot = context.IsSnapshot();
  out.BeginObject(kClassName, kClassVersion);
  out.WriteU32(kRecordHeaderWord);
  if (!context.IsRootStreamed()) out.WriteString(kModuleKeyword);
  context.SetStage(TStreamContext::kRootStreamed);
  WritePoint(out, m.boxPosition);
  out.WriteI32(m.group);
  out.WriteI32(m.index);
  const int counts[] = {m.terminalNumber, m.inPortCount, m.outPortCount, m.eventRecords,
                        m.audioInputs,    m.stateValues, m.childCount,   m.mono ? 1 : 0};
  for (int value : counts) out.WriteI32(value);

  // Bits 1 and 2 say whether name and info are the catalogue's; kinds without fixed ports
  // always store both.
  uint8_t flags[4] = {m.flags[0], m.flags[1], m.flags[2], m.flags[3]};
  flags[0] &= ~(kFlagDefaultName | kFlagDefaultInfo | kFlagInactive | kFlagLiveMark);
  const ModuleDescriptor* d = m.GetDescriptor();
  if (d && d->fixedPorts) {
    if (m.name == d->name) flags[0] |= kFlagDefaultName;
    if (m.info == d->help) flags[0] |= kFlagDefaultInfo;
  }
  for (uint8_t byte : flags) out.WriteU8(byte);

  if (m.IsMacroOrInstrument()) {
    WritePlacement(out, m.panelPlacement);
    WritePlacement(out, m.structurePlacement);
    if (snapshot) {
      out.WriteI32(m.panelStamp);
      out.WriteI32(m.structureStamp);
    }
  }
  if (!(flags[0] & kFlagDefaultName)) out.WriteString(m.name.CStr());
  if (!(flags[0] & kFlagDefaultInfo)) out.WriteString(m.info.CStr());
  if (m.GetClassCode() != kClassOrdinary) out.WriteI32(m.ctrlStyle);
  WriteTail(m, out);
  if (snapshot) out.WriteU32(m.id);
  out.EndObject();
}

// --- Reading ------------------------------------------------------------------------------

TRecordCounts KSModul::Streamer::Read(KSModul& m, IInStream& in, TTreeReadState& state) {
  if (in.Context().GetStage() == TStreamContext::kNothingStreamed) RefuseStream(in);
  if (++state.modules > kMaxModulesPerStream) RefuseStream(in);
  if (in.BeginObject(kClassName, kClassVersion) == 0) RefuseStream(in);
  int version = 0;
  const TRecordCounts counts = ReadFixedFields(m, in, version);
  RepairKind(m, version);
  CheckKind(m, counts, in);

  // From version 99 on an Instrument owns its KInstr. Older files kept the instrument
  // settings in the ensemble record: an Instrument inside another plays through its parent's
  // KInstr (which it took when it was made), and the root keeps the one its ensemble record
  // made.
  if (m.group == kGroupInstrument && version >= kVersionWithOwnInstruments) {
    m.ownInstrument = std::make_unique<KInstr>(m);
    m.instrument = m.ownInstrument.get();
  }
  ReadFlagsAndPlacements(m, in, version);
  ReadTexts(m, in);
  ReadStyle(m, in, version);
  ReadTail(m, in, version);
  ReadModuleId(m, in, state);
  // A record without a parent is the ensemble's root, whatever kind an old file gave it.
  if (!m.parent) m.group = kGroupInstrument;
  if (!in.EndObject()) RefuseStream(in);
  return counts;
}

TRecordCounts KSModul::Streamer::ReadFixedFields(KSModul& m, IInStream& in, int& version) {
  TStreamContext& context = in.Context();
  const TRecordHeader header = SplitRecordHeader(in.ReadU32());
  CheckStream(in);
  version = header.version;
  // Files of this program never transform the index; no reader knows how to undo it.
  if (header.transformed) RefuseStream(in);
  if (version > 99 && header.low != 0) RefuseStream(in);
  if (version > kFileFormatVersion) RefuseRecord(in, NewerVersionText(version));
  if (version > 99) {
    if ((version > 100 || header.field != 0) && !context.IsRootStreamed() &&
        ReadText(in) != kModuleKeyword) {
      RefuseStream(in);
    }
  } else if (header.field != 0) {
    RefuseStream(in);
  }
  context.SetStage(TStreamContext::kRootStreamed);
  m.recordVersion = version;

  const bool spares = version < kVersionWithoutSpares;
  m.boxPosition = ReadPoint(in);
  m.group = ReadIntIn(in, 0, kMaxGroup);
  m.index = ReadIntIn(in, 0, kMaxIndex);
  m.terminalNumber = ReadIntIn(in, 0, kMaxTerminalPorts - 1);
  TRecordCounts counts;
  counts.inPorts = ReadIntIn(in, 0, kMaxPorts);
  if (spares) in.Skip(3 * 4);
  counts.outPorts = ReadIntIn(in, 0, kMaxPorts);
  if (spares) in.Skip(4);
  m.eventRecords = ReadIntIn(in, 0, kMaxEventRecords);
  if (spares) in.Skip(4);
  m.audioInputs = ReadIntIn(in, 0, kMaxPorts);
  m.stateValues = ReadIntIn(in, 0, 0xFFFF);
  counts.children = ReadIntIn(in, 0, kMaxChildren);
  if (spares) in.Skip(2 * 4);
  m.mono = ReadIntIn(in, 0, 1) != 0;
  return counts;
}

// Kinds that older versions stored under other numbers. Terminals of index 0 and 2 are mono
// terminals of older files, except inside an instrument, where they are what the add step makes
// of every terminal today.
void KSModul::Streamer::RepairKind(KSModul& m, int version) {
  if (m.IsType(kGroupProcessing, 23))
    m.index = kIndexSawtooth;  // the renumbered kinds (IsRenumberedKind)
  if (m.IsType(kGroupProcessing, kIndexEventDelay) && version < 100) m.audioInputs = 1;
  const bool inInstrument = m.parent && m.parent->IsGroup(kGroupInstrument);
  if ((m.IsInTerminal() || m.IsOutTerminal()) && (m.index == 0 || m.index == 2) && !inInstrument) {
    ++m.index;
    m.mono = true;
  }
  if (m.IsType(kGroupSources, 2)) {
    m.index = kSourceGate;
    m.mono = true;
  }
}

// The kind must name a catalogue entry (the driver's kinds always do); only macros and
// instruments have children, only macros and instruments inside the root have ports made by
// terminals, and a kind with fixed ports has no more ports than its list.
void KSModul::Streamer::CheckKind(const KSModul& m, const TRecordCounts& counts, IInStream& in) {
  // The ensemble's root has no ports: nothing is outside it.
  if (!m.parent && (counts.inPorts > 0 || counts.outPorts > 0)) RefuseStream(in);
  // The editor's rules of placement (a terminal in the root, ...).
  if (m.parent && !m.parent->MayHold(m.group, m.index)) RefuseStream(in);
  if (m.IsGroup(kGroupProcessing) && IsDriverKindIndex(m.index)) return;
  const ModuleDescriptor* d = m.GetDescriptor();
  if (!d) RefuseStream(in);
  if (counts.children > 0 && !m.IsMacroOrInstrument()) RefuseStream(in);
  if (m.IsMacroOrInstrument()) {
    if (counts.inPorts > kMaxTerminalPorts || counts.outPorts > kMaxTerminalPorts) {
      RefuseStream(in);
    }
    return;
  }
  if (counts.inPorts > static_cast<int>(d->inPorts.size()) ||
      counts.outPorts > static_cast<int>(d->outPorts.size())) {
    RefuseStream(in);
  }
}

void KSModul::Streamer::ReadFlagsAndPlacements(KSModul& m, IInStream& in, int version) {
  if (version > 95) {
    for (uint8_t& byte : m.flags) byte = in.ReadU8();
    CheckStream(in);
  }
  // The live analysis of the next edit bracket decides what enters the engine.
  m.flags[0] = static_cast<uint8_t>((m.flags[0] | kFlagInactive) & ~kFlagLiveMark);
  if (version < kVersionWithoutSpares) m.SetInterpolation(1);
  if (!m.IsMacroOrInstrument()) return;
  if (version < kVersionWithoutSpares) m.SetFlag(1, 0x01, in.ReadU32() & 1);  // panel Lock
  m.panelPlacement = ReadPlacement(in);
  m.structurePlacement = ReadPlacement(in);
  if (in.Context().IsSnapshot()) {
    m.panelStamp = ReadIntIn(in, 0, INT32_MAX);
    m.structureStamp = ReadIntIn(in, 0, INT32_MAX);
  }
}

// Names and info texts that equal the catalogue's are not stored: the catalogue's are taken.
void KSModul::Streamer::ReadTexts(KSModul& m, IInStream& in) {
  const ModuleDescriptor* d = m.GetDescriptor();
  if (m.flags[0] & kFlagDefaultName) {
    m.name = d ? d->name : "";
  } else {
    m.name = ReadText(in);
  }
  if (m.flags[0] & kFlagDefaultInfo) {
    m.info = d ? d->help : "";
  } else {
    m.info = ReadText(in);
  }
}

void KSModul::Streamer::ReadStyle(KSModul& m, IInStream& in, int version) {
  const bool panelKind = m.GetClassCode() != kClassOrdinary;
  const bool tapeOrSample = IsTapeOrSampleKind(m);
  bool read = version > 119 && panelKind && (version > 121 || !m.IsMacroOrInstrument());
  if (version >= 120 && version <= 139 && tapeOrSample) read = false;
  if (read) {
    m.ctrlStyle = in.ReadI32();
    CheckStream(in);
    if (!FitsClass(m.ctrlStyle, m.GetClassCode())) RefuseStream(in);
  } else {
    // Records without a style show the switches, Fader and Button on their panels.
    if (m.IsSwitch()) m.ctrlStyle = kStyleSwitch;
    if (IsPanelElement(m)) m.SetFlag(3, 0x01, true);
  }
  if (m.IsGroup(kGroupMacro) && m.ctrlStyle == kStyleNone) {
    m.ctrlStyle = kStyleMacroFrame;
    m.SetFlag(3, 0x01, false);
  } else if (m.IsGroup(kGroupMacro) && version < 140) {
    m.SetFlag(3, 0x01, true);
  }
  if (tapeOrSample && m.ctrlStyle == kStyleNone) {
    m.ctrlStyle = kStyleSample;
    m.SetFlag(0, 0x40, false);  // label shown
    m.SetFlag(3, 0x01, false);
  }
}

// Module ids come only with undo snapshots; each id stands for one module.
void KSModul::Streamer::ReadModuleId(KSModul& m, IInStream& in, TTreeReadState& state) {
  if (!in.Context().IsSnapshot()) return;
  const uint32_t id = in.ReadU32();
  CheckStream(in);
  if (!KEnsemble::IdLeavesRoom(id) || !state.ids.insert(id).second) RefuseStream(in);
  m.id = id;
  m.owner.ReserveModuleId(id);
}
