// The ensemble record: the first record of every ensemble file and undo snapshot.
//
// Inside a "KEnsemble" object (class version 1): a header word (old instrument count, format
// version, a field of 15), the keyword "Ensemble", the command id of the chosen sample rate,
// and in undo snapshots the module-id counter. The root's tree follows in the same stream.
// Files older than version 100 kept the root instrument's settings here, and those of further
// instruments, which reading skips.
//
// User-interface thread.
#pragma once

#include <cstdint>

#include "model/ensemble.h"

class IInStream;
class IOutStream;

struct KEnsemble::Streamer {
  static constexpr const char* kClassName = "KEnsemble";
  static constexpr uint32_t kClassVersion = 1;
  // Old files held at most this many instruments in the record.
  static constexpr int kMaxOldInstruments = 16;

  // Writes the record and moves the stream to stage 1.
  static void Write(const KEnsemble& ensemble, IOutStream& out);
  // Reads the record (the stream must be at stage 0) and moves it to stage 1. Returns the
  // stored rate command, 0 when the file has none. An old record's root settings go into the
  // root's KInstr once the whole record was read. Throws the refusal text; a refused record
  // changes nothing.
  static int Read(KEnsemble& ensemble, IInStream& in);
};
