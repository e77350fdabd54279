// What the writers and readers of structure files share: backup names, the write-failure
// report, and opening a file for reading.
//
// Every structure file (ensemble, instrument, macro) is written through a temporary file beside
// the target that is flushed and renamed over it only once complete (platform/pstream); with
// "CreateBackups" set the old file is kept under the backup name first. A failed write leaves
// the target as it was and is reported to the user.
//
// User-interface thread.
#pragma once

#include "base/str.h"

class IInStream;
class IOutStream;

// The path with its extension replaced by the backup extension ("a.ens" gives "a.bak"), or
// "" when the "CreateBackups" setting is off.
TStr BackupPathOf(const TStr& path);
// Commits `out` (a file stream made for `path`). On failure the user is told ("Error while
// writing file " + path + the reason) and false is returned.
bool CommitStructureFile(IOutStream& out, const TStr& path);
// Checks that `in` was read to its end: anything after the last record is refused.
void CheckStreamEnd(IInStream& in);
