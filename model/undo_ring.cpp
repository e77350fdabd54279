// The undo ring's files, the lock that decides who owns the shared folder, and the clean-up at
// the start and the normal end of a run.
#include "model/undo_ring.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/data_folder.h"
#include "model/files.h"
#include "model/settings.h"
#include "platform/pstream/atomic_file.h"

namespace {

constexpr const char* kLockName = "undo.lock";
constexpr const char* kPrivatePrefix = "private-undo-";
constexpr const char* kMakingPrefix = "making-undo-";  // a private folder being set up
constexpr const char* kUndoValue = "Undo";
constexpr const char* kDocumentName = "undo.path";
constexpr long kMaxDocumentBytes = 64 * 1024;

// "undo<n>.ens" for any whole number n (ring and redo snapshots).
bool IsSnapshotName(const char* name) {
  if (std::strncmp(name, "undo", 4) != 0) return false;
  const char* p = name + 4;
  if (*p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  return std::strcmp(p, ".ens") == 0;
}

// The names in `folder` that `keep` accepts.
template <class Keep>
std::vector<std::string> NamesIn(const TStr& folder, Keep keep) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.CStr())) {
    while (const dirent* entry = readdir(dir)) {
      if (keep(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  return names;
}

// Opens (creating) the lock file of `folder` and takes it without waiting; -1 when another
// program holds it or it cannot be made.
int LockFolder(const TStr& folder) {
  const TStr path = JoinPath(folder, kLockName);
  const int fd = open(path.CStr(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Deletes the snapshot files, the document path and the lock file of a private folder, then
// the folder.
void RemovePrivateFolder(const TStr& folder) {
  for (const std::string& name : NamesIn(folder, IsSnapshotName)) {
    unlink(JoinPath(folder, name.c_str()).CStr());
  }
  unlink(JoinPath(folder, kDocumentName).CStr());
  unlink(JoinPath(folder, kLockName).CStr());
  rmdir(folder.CStr());
}

// The document path kept in `folder`; "" when there is none (or it is no text we wrote).
TStr ReadDocument(const TStr& folder) {
  FILE* file = std::fopen(JoinPath(folder, kDocumentName).CStr(), "rb");
  if (!file) return TStr();
  std::string text(kMaxDocumentBytes + 1, '\0');
  const size_t got = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  text.resize(got);
  if (got > static_cast<size_t>(kMaxDocumentBytes) || text.find('\0') != std::string::npos) {
    return TStr();
  }
  return text.c_str();
}

}  // namespace

TUndoRing::~TUndoRing() {
  if (!acquired) return;
  for (int n = 0; n <= highestUsed; ++n) DeleteFile(n);
  for (int r = 1; r < redoCounter; ++r) DeleteFile(-r);
  if (owner) WriteRegInt(kUndoValue, -1);
  if (owner) unlink(JoinPath(folder, kDocumentName).CStr());
  if (!privateFolder.empty()) RemovePrivateFolder(folder);
  if (lockFd >= 0) close(lockFd);
}

void TUndoRing::Acquire() {
  if (acquired) return;
  acquired = true;
  const TStr shared = DataFolder();
  lockFd = LockFolder(shared);
  if (lockFd >= 0) {
    owner = true;
    folder = shared;
    earlierDocument = ReadDocument(folder);
  } else {
    MakePrivateFolder(shared);
  }
  WriteDocument();
}

// Replaces the kept document path by this ring's (an untitled ensemble keeps its untitled name).
void TUndoRing::WriteDocument() {
  if (!owner && privateFolder.empty()) return;
  TAtomicFile file(JoinPath(folder, kDocumentName).CStr(), TLinkMode::kReplace);
  file.Write(document.CStr(), static_cast<size_t>(document.Length()));
  file.Commit();  // best effort: without it a restore is untitled
}

void TUndoRing::NoteDocument(const TStr& path) {
  if (path == document) return;
  document = path;
  if (acquired) WriteDocument();
}

TStr TUndoRing::EarlierDocument() {
  return IsOwner() && !earlierRunForgotten ? earlierDocument : TStr();
}

bool TUndoRing::IsUsable() {
  Acquire();
  if (!owner && privateFolder.empty()) return false;
  struct stat info {};
  return stat(folder.CStr(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(folder.CStr(), W_OK | X_OK) == 0;
}

const TStr& TUndoRing::Folder() {
  Acquire();
  return folder;
}

// A fresh folder beside the shared one's files, locked by this ring for as long as it lives.
// It is made and locked under a name the owner's sweep of ended programs' folders passes
// over, and only then given its private name, so the sweep can never take it.
void TUndoRing::MakePrivateFolder(const TStr& base) {
  std::string making = JoinPath(base, kMakingPrefix).CStr();
  making += "XXXXXX";
  if (!mkdtemp(making.data())) {
    folder = base;  // no private folder: snapshots will fail and be skipped with a warning
    return;
  }
  lockFd = LockFolder(making.c_str());
  const std::string suffix = making.substr(making.size() - 6);
  privateFolder = std::string(JoinPath(base, kPrivatePrefix).CStr()) + suffix;
  if (std::rename(making.c_str(), privateFolder.c_str()) != 0) privateFolder = making;
  folder = privateFolder.c_str();
}

TStr TUndoRing::FileName(int n) {
  Acquire();
  if (!owner && privateFolder.empty()) return TStr();  // nowhere to write
  if (n > highestUsed) highestUsed = n;
  return JoinPath(folder, StrPrintf("undo%d.ens", n));
}

void TUndoRing::DeleteFile(int n) {
  if (!acquired) return;  // nothing written yet
  const TStr name = FileName(n);
  if (!name.IsEmpty()) unlink(name.CStr());
}

void TUndoRing::NoteNewest(int n) {
  if (acquired && owner) WriteRegInt(kUndoValue, n);
}

bool TUndoRing::IsOwner() {
  Acquire();
  return owner;
}

TStr TUndoRing::FindRestoreFile() {
  if (!IsOwner() || earlierRunForgotten) return TStr();
  const int newest = ReadRegInt(kUndoValue, -1);
  if (newest < 0) return TStr();
  const TStr name = JoinPath(folder, StrPrintf("undo%d.ens", newest));
  return FileExists(name) ? name : TStr();
}

void TUndoRing::ForgetEarlierRun() {
  if (!IsOwner() || earlierRunForgotten) return;
  earlierRunForgotten = true;
  for (const std::string& name : NamesIn(folder, IsSnapshotName)) {
    unlink(JoinPath(folder, name.c_str()).CStr());
  }
  RemoveStalePrivateFolders();
  WriteRegInt(kUndoValue, -1);
}

// Private folders whose lock can be taken belong to programs that have ended.
void TUndoRing::RemoveStalePrivateFolders() {
  const auto isPrivate = [](const char* name) {
    return std::strncmp(name, kPrivatePrefix, std::strlen(kPrivatePrefix)) == 0;
  };
  for (const std::string& name : NamesIn(folder, isPrivate)) {
    const TStr path = JoinPath(folder, name.c_str());
    struct stat info {};
    if (lstat(path.CStr(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const int fd = LockFolder(path);
    if (fd < 0) continue;  // still in use
    RemovePrivateFolder(path);
    close(fd);
  }
}
