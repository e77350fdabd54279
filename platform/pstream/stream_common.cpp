// Names of the stream statuses.
#include "platform/pstream/stream_common.h"

// Returns a string literal for each status, so the pointer stays valid for the whole program run
// and the caller must not free it.
const char* StreamStatusName(TStreamStatus status) {
  switch (status) {
    case TStreamStatus::kOk:
      return "ok";
    case TStreamStatus::kOpenFailed:
      return "open failed";
    case TStreamStatus::kNotOurFormat:
      return "not an object stream";
    case TStreamStatus::kNewerFormat:
      return "newer stream framing";
    case TStreamStatus::kTruncated:
      return "truncated";
    case TStreamStatus::kWrongClass:
      return "wrong class";
    case TStreamStatus::kNewerClass:
      return "newer class version";
    case TStreamStatus::kBadData:
      return "bad data";
    case TStreamStatus::kTooLarge:
      return "too large";
    case TStreamStatus::kReadFailed:
      return "read failed";
    case TStreamStatus::kWriteFailed:
      return "write failed";
    case TStreamStatus::kBackupFailed:
      return "backup failed";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to TStreamStatus,
  // since each listed status returns inside the switch.
  return "unknown";
}
