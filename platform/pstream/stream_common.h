// What the object-stream reader and writer share: the framing constants, the status a stream
// reports after a failure, and the context that the records written into a stream consult.
//
// Layout of every stream (all numbers little-endian):
//   header:  the 8 bytes "ZANDSTRM", then the framing version (u32, kStreamFramingVersion).
//   object:  class name (string), class version (u32, at least 1), body length in bytes (u64),
//            then the body: the class's own fields, possibly with nested objects.
//   string:  byte count (u32), then that many bytes of UTF-8 text (passed through as they are;
//            no NUL byte inside).
// A reader knows which class comes next (records are laid out in a fixed order), so it asks for
// the class by name and names the highest class version it understands.
//
// Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kStreamMagic[8] = {'Z', 'A', 'N', 'D', 'S', 'T', 'R', 'M'};
inline constexpr uint32_t kStreamFramingVersion = 1;
// Bytes of the header: magic and framing version.
inline constexpr size_t kStreamHeaderBytes = sizeof(kStreamMagic) + 4;
// Objects nest at most this deep; deeper framing is refused (reading and writing alike).
inline constexpr int kMaxObjectDepth = 64;
// Class names longer than this are refused on reading.
inline constexpr uint32_t kMaxClassNameBytes = 64;
// Texts longer than this (16 MiB) are refused, on writing and on reading.
inline constexpr uint32_t kMaxStringBytes = uint32_t{1} << 24;

// Why a stream stopped. After the first failure a stream keeps its status and ignores further
// operations: reads give 0 or an empty text, writes write nothing.
enum class TStreamStatus {
  kOk,
  kOpenFailed,    // the file could not be opened or created (SystemError says why)
  kNotOurFormat,  // no stream header: not a file of this program
  kNewerFormat,   // a framing version above kStreamFramingVersion
  kTruncated,     // a read or a declared size runs past the end of its object or the stream
  kWrongClass,    // the next object is not of the class asked for
  kNewerClass,    // the object's class version is above what the reader understands
  kBadData,       // a value out of range: a count above its limit, a NUL in a text or a text
                  // above kMaxStringBytes, a class version of 0, nesting too deep, an object
                  // body not read to its end; also set by callers that find a field invalid
  kTooLarge,      // writing: a text or object too long for its size field
  kReadFailed,    // the file could not be read (SystemError says why)
  kWriteFailed,   // the file could not be written, flushed or renamed (SystemError says why)
  kBackupFailed,  // Commit could not keep the original as the backup; nothing was replaced
};

// A short English name of the status, for logs and test output.
const char* StreamStatusName(TStreamStatus status);

// Per-stream context that the model's records consult while they are written or read. It lives
// in the stream so that two streams (a save and an undo snapshot, or two ensembles in tests)
// never share it.
class TStreamContext {
 public:
  // How far a structure stream has come: nothing yet, the ensemble record (or the announcement
  // of a lone module tree) done, the first module record done.
  enum Stage : int { kNothingStreamed = 0, kHeaderStreamed = 1, kRootStreamed = 2 };

  int GetStage() const { return stage; }
  void SetStage(int value) { stage = value; }
  bool IsHeaderStreamed() const { return stage >= kHeaderStreamed; }
  bool IsRootStreamed() const { return stage >= kRootStreamed; }

  // Set while an undo snapshot is written or read: the records then carry their snapshot-only
  // fields (module ids, window stamps, the module-id counter).
  bool IsSnapshot() const { return snapshot; }
  void SetSnapshot(bool on) { snapshot = on; }

  // Set while a module is saved on its own (instrument and macro files, the clipboard): the
  // ports of the stream's root module are written without their wires to the outside.
  bool LeavesOutOutsideWires() const { return leaveOutOutsideWires; }
  void SetLeaveOutOutsideWires(bool on) { leaveOutOutsideWires = on; }

 private:
  int stage = kNothingStreamed;
  bool snapshot = false;
  bool leaveOutOutsideWires = false;
};
