// The record of one module in a structure stream (ensemble, instrument and macro files, the
// clipboard and undo snapshots), and what the stream's readers share.
//
// A record stands inside a "KSModul" object (class version 1) and holds, in order: a header
// word (kind byte 0, format version, a field of 15, the transformed-index flag), the keyword
// "Module" in the first record of a stream only, box position, kind, the module's counts, the
// four flag bytes, window placements and (in undo snapshots) window stamps of macros and
// instruments, name and info unless they are the catalogue's, the control style of panel
// kinds, a tail that depends on the kind (source settings and tables, lamp ranges, buffer
// lengths, samples, instrument settings), and (in undo snapshots) the module id.
//
// Reading treats the stream as hostile: the header's version decides what older layouts the
// record holds, and every count, kind and number is checked before it is used. A refused
// record throws its message (ThrowError); the module read so far is the caller's to discard.
//
// User-interface thread.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "base/errors.h"
#include "base/geometry.h"
#include "base/str.h"
#include "model/smodul.h"

class IInStream;
class IOutStream;

// The format version this program writes, and the header word of its records (version 150,
// field 15, kind byte 0).
inline constexpr int kFileFormatVersion = 150;
inline constexpr uint32_t kRecordHeaderWord = 0x00F09600;

// The first format version whose Instrument records have a KInstr of their own.
inline constexpr int kVersionWithOwnInstruments = 99;

// The messages of refused files.
inline constexpr const char* kNotValidFile = "Not a valid Zandorine file.";
// "This file was created by a newer version of Zandorine (1.5.1).\nPlease get a software
// update!" for version 151.
TStr NewerVersionText(int version);
// 150 gives "1.5.3"; any other version v "%d.%d.%d" of v / 100, (v / 10) mod 10, v mod 10.
TStr FormatFileVersion(int version);

// The parts of a record's (or the ensemble record's) header word.
struct TRecordHeader {
  int low = 0;      // bits 0-7: the kind byte (modules), the old instrument count (ensembles)
  int version = 0;  // bits 8-19
  int field = 0;    // bits 20-30
  bool transformed = false;  // bit 31
};
TRecordHeader SplitRecordHeader(uint32_t word);

// Limits of what one stream may build, beyond the per-record limits: far above any tree the
// editor can usefully build (the engine runs at most 999 modules), so that every file this
// program writes reads back, yet a hostile file cannot exhaust the stack or the memory.
inline constexpr int kMaxTreeDepth = 100;  // nesting of macros and instruments
// A record's kind: group 0 to kMaxGroup, index 0 to kMaxIndex.
inline constexpr int kMaxGroup = 9;
inline constexpr int kMaxIndex = 0xFFFF;
// Kinds that older versions stored under numbers now read as other kinds: 0/23 (now 0/88) and
// 1/2 (now mono 1/6). Nothing is made under these numbers today.
inline constexpr bool IsRenumberedKind(int group, int index) {
  return (group == 0 && index == 23) || (group == 1 && index == 2);
}
inline constexpr int kMaxModulesPerStream = 100000;
inline constexpr int kMaxTextBytes = 65536;  // a name, info text or file name
// Positions and sizes are screen coordinates; anything beyond this is refused.
inline constexpr int kMaxCoordinate = 1000000;

// What the reader of one stream keeps from record to record.
struct TTreeReadState {
  bool temporary = false;  // a temporary tree: no panel lists
  int modules = 0;
  std::unordered_set<uint32_t> ids;  // module ids of an undo snapshot, each once
};

// What a record says about the objects that follow it.
struct TRecordCounts {
  int inPorts = 0;
  int outPorts = 0;
  int children = 0;
};

struct KSModul::Streamer {
  static constexpr const char* kClassName = "KSModul";
  static constexpr uint32_t kClassVersion = 1;

  // Writes `m`'s record. The stream's context decides "Module" (and moves the stage to 2) and
  // the snapshot fields. The caller has copied the runtime values back (CopyRuntimeBack).
  static void Write(const KSModul& m, IOutStream& out);
  // Reads a record into the new module `m` (parent set, no ports, no children): its fields,
  // repairs of older versions, its own KInstr for an Instrument. Throws the refusal text.
  static TRecordCounts Read(KSModul& m, IInStream& in, TTreeReadState& state);
  // Takes the values the engine changed (range, controller number, option, position) from
  // the module's runtime record, under the engine lock.
  static void CopyRuntimeBack(KSModul& m);

 private:
  // Header, keyword and the fixed fields; the counts for the caller.
  static TRecordCounts ReadFixedFields(KSModul& m, IInStream& in, int& version);
  static void RepairKind(KSModul& m, int version);
  static void CheckKind(const KSModul& m, const TRecordCounts& counts, IInStream& in);
  static void ReadFlagsAndPlacements(KSModul& m, IInStream& in, int version);
  static void ReadTexts(KSModul& m, IInStream& in);
  static void ReadStyle(KSModul& m, IInStream& in, int version);
  static void ReadModuleId(KSModul& m, IInStream& in, TTreeReadState& state);

  // The kind tails (module_tails.cpp).
  static void WriteTail(const KSModul& m, IOutStream& out);
  static void ReadTail(KSModul& m, IInStream& in, int version);
  static void WriteSourceTail(const KSModul& m, IOutStream& out);
  static void ReadSourceTail(KSModul& m, IInStream& in, int version);
  static void ReadPositionTable(KSModul& m, IInStream& in, int version);
  static void ReadDelayTail(KSModul& m, IInStream& in, int version);
  static void WriteSampleTail(const KSModul& m, IOutStream& out);
  static void ReadSampleTail(KSModul& m, IInStream& in, int version);
  static void WriteSamples(const KSModul& m, IOutStream& out);
  static void ReadSamples(KSModul& m, IInStream& in);
  static void WriteInstrumentTail(const KSModul& m, IOutStream& out);
  static void ReadInstrumentTail(KSModul& m, IInStream& in, int version);
};

// Refusals while reading: the stream is marked failed (so nothing more is read) and the text
// thrown (ThrowError). RefuseStream turns the stream's own failure into its message.
[[noreturn]] void RefuseRecord(IInStream& in, const TStr& text = kNotValidFile);
[[noreturn]] void RefuseStream(IInStream& in);
// Reads into `m` inside one edit bracket: `read` reads; on a refusal `drop` deletes what was
// read, the bracket ends and the refusal goes on, its text kept from the boxes that the end of
// the bracket may show.
template <class Read, class Drop>
void ReadBracketed(KSModul& m, Read read, Drop drop) {
  m.BeginEdit();
  try {
    read();
  } catch (int) {
    const TStr refusal = PendingErrorText();
    drop();
    m.EndEdit();
    ThrowError(refusal);
  }
  m.EndEdit();
}
// Throws the stream's failure when it has failed.
void CheckStream(IInStream& in);
// Checked reads: each refuses the stream when the value is out of range.
int ReadIntIn(IInStream& in, int low, int high);
float ReadFinite(IInStream& in);
TStr ReadText(IInStream& in, int maxBytes = kMaxTextBytes);
// A position (x, y) in a record.
void WritePoint(IOutStream& out, TPoint p);
TPoint ReadPoint(IInStream& in);
