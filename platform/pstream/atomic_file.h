// TAtomicFile: replaces a file only when its new contents are completely on disk.
//
// Every save of the program (ensemble, instrument and macro files, WAV exports) goes through
// it: the data is written to a temporary file in the target's folder; Commit flushes it to disk
// (fsync), optionally keeps the original as a backup, and renames the temporary file over the
// target, so the target is always either the old or the complete new file. Any failure, or
// destruction without Commit, removes the temporary file and leaves the target as it was.
// A target that is a symbolic link is followed by default: the file it names is replaced, the
// link stays (a user's document kept elsewhere behind a link). The program's own files (the
// clipboard, snapshots) replace the link itself instead, so that a link of that name never
// makes the program overwrite what it points to. A replaced file keeps its permission bits; a
// new one gets 0666 less the umask. Hidden files that a killed save left beside the target are
// removed by the next save (the temporary file) or by the next one that keeps a backup (the
// link that the backup step makes).
//
// One thread at a time. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pstream/stream_common.h"

// What a target that is a symbolic link stands for.
enum class TLinkMode {
  kFollow,   // the file the link names is replaced; the link stays
  kReplace,  // the link itself is replaced by the new file; what it names is never touched
};

class TAtomicFile {
 public:
  // Creates the temporary file beside `targetPath`. On failure Status() is kOpenFailed.
  explicit TAtomicFile(const std::string& targetPath, TLinkMode links = TLinkMode::kFollow);
  // Without a successful Commit the temporary file is removed and the target untouched.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  bool Failed() const { return status != TStreamStatus::kOk; }
  // kOk, kOpenFailed, kWriteFailed or kBackupFailed.
  TStreamStatus Status() const { return status; }
  // The errno of the first failure; 0 when none.
  int SystemError() const { return systemError; }

  // Appends `n` bytes (unbuffered: callers write in pieces). False once failed.
  bool Write(const void* data, size_t n);
  // Overwrites `n` bytes at `offset`, which must lie within what was written. False once failed.
  bool WriteAt(uint64_t offset, const void* data, size_t n);
  // Bytes appended so far.
  uint64_t Size() const { return size; }

  // Flushes the file to disk and renames it over the target. With a non-empty `backupPath` and
  // an existing target, the target is first kept under that name (hard link, or a copy where
  // links are not possible), replacing an older backup; when that fails (kBackupFailed) the
  // target is not replaced. True when the target now holds the new contents. One call only.
  bool Commit(const std::string& backupPath = {});

 private:
  void SetFailed(TStreamStatus why, int error);
  void Discard();

  std::string target;  // the name to replace (a followed link resolved)
  TLinkMode links;
  std::string temporary;  // the temporary file beside it; empty when none
  int fd = -1;
  uint64_t size = 0;
  TStreamStatus status = TStreamStatus::kOk;
  int systemError = 0;
};
