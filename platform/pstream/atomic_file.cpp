// Writing a file beside its target and renaming it over the target once it is safely on disk.
#include "platform/pstream/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

constexpr int kNameAttempts = 100;
// The tags of the hidden files beside a target: the new contents, and the link to the old file
// that becomes the backup.
constexpr const char* kTemporaryTag = "tmp";
constexpr const char* kBackupTag = "bak";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The start of every hidden name beside `path` with `tag`: ".<name>.<tag>-". The name part is
// cut so that the whole name stays within the folder-entry limit.
std::string SiblingStem(const std::string& path, const char* tag) {
  const size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 160);
  return "." + name + "." + tag + "-";
}

// A hidden name beside `path` that is unlikely to exist: ".<name>.<tag>-<pid>-<n>-<time>".
std::string SiblingName(const std::string& path, const char* tag) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char suffix[80];
  std::snprintf(suffix, sizeof suffix, "%d-%u-%ld", static_cast<int>(getpid()),
                counter.fetch_add(1), static_cast<long>(now.tv_nsec));
  return folder + SiblingStem(path, tag) + suffix;
}

// True when the process that wrote the hidden file named `rest` after its stem ("<pid>-...")
// has ended: a save killed midway left it.
bool WriterIsGone(const char* rest) {
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(rest, &end, 10);
  if (errno != 0 || end == rest || *end != '-' || pid <= 0 || pid > INT_MAX) return false;
  if (pid == getpid()) return false;  // ours: another save of this process may be running
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the hidden files with `tag` that earlier saves left beside `path` when their writer
// has ended (a save that was killed cannot remove its own). Files of running writers are left
// alone.
void RemoveLeftovers(const std::string& path, const char* tag) {
  const std::string stem = SiblingStem(path, tag);
  const std::string folder = FolderOf(path);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(stem) && WriterIsGone(entry->d_name + stem.size())) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

bool WriteAll(int fd, const uint8_t* data, size_t n, int& error) {
  while (n > 0) {
    const ssize_t done = write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      error = done < 0 ? errno : EIO;
      return false;
    }
    data += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// Copies `from` into a new file `to` (replaced atomically). False with errno in `error`.
bool CopyFile(const std::string& from, const std::string& to, int& error) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    return false;
  }
  TAtomicFile copy(to);
  uint8_t piece[64 * 1024];
  bool ok = !copy.Failed();
  while (ok) {
    const ssize_t got = read(in, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      ok = false;
    }
    if (got <= 0) break;
    ok = copy.Write(piece, static_cast<size_t>(got));
  }
  close(in);
  ok = ok && copy.Commit();
  if (!ok && error == 0) error = copy.SystemError() ? copy.SystemError() : EIO;
  return ok;
}

// Keeps the current `original` under the name `backup`, replacing an older backup only once the
// new one is complete: a hard link under a hidden name renamed over the backup, or a copy where
// the file system has no hard links. Hidden links that killed saves left are removed first.
bool KeepBackup(const std::string& original, const std::string& backup, int& error) {
  RemoveLeftovers(backup, kBackupTag);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string link = SiblingName(backup, kBackupTag);
    if (::link(original.c_str(), link.c_str()) == 0) {
      if (rename(link.c_str(), backup.c_str()) == 0) return true;
      error = errno;
      unlink(link.c_str());
      return false;
    }
    if (errno != EEXIST) break;
  }
  error = 0;
  return CopyFile(original, backup, error);
}

// The file a link names, also when that file does not exist yet (a dangling link stays a
// link, and the file appears where it points).
std::string LinkedFile(const std::string& link) {
  if (char* resolved = realpath(link.c_str(), nullptr)) {
    std::string file = resolved;
    std::free(resolved);
    return file;
  }
  char text[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), text, sizeof text);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return link;
  const std::string pointed(text, static_cast<size_t>(n));
  return pointed[0] == '/' ? pointed : FolderOf(link) + "/" + pointed;
}

// A file without any write permission was made read-only by its owner: it is not replaced.
bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The entry that a commit replaces, as it stands now: what a link names when links are
// followed, else the entry itself (a link stays a link).
bool StatTarget(const std::string& path, TLinkMode links, struct stat& info) {
  if (links == TLinkMode::kFollow) return stat(path.c_str(), &info) == 0;
  return lstat(path.c_str(), &info) == 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename itself has happened
  close(fd);
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& targetPath, TLinkMode links)
    : target(targetPath), links(links) {
  struct stat info {};
  if (links == TLinkMode::kFollow && lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    target = LinkedFile(target);
  }
  if (StatTarget(target, links, info) && !S_ISLNK(info.st_mode) &&
      (IsReadOnly(info) || access(target.c_str(), W_OK) != 0)) {
    SetFailed(TStreamStatus::kOpenFailed, EACCES);
    return;
  }
  RemoveLeftovers(target, kTemporaryTag);
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    const std::string name = SiblingName(target, kTemporaryTag);
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
      temporary = name;
    else if (errno != EEXIST)
      break;
  }
  if (fd < 0) {
    SetFailed(TStreamStatus::kOpenFailed, errno);
    return;
  }
  if (StatTarget(target, links, info) && S_ISREG(info.st_mode)) {
    fchmod(fd, info.st_mode & 07777);  // keeping the old permissions is best effort
  }
}

TAtomicFile::~TAtomicFile() {
  Discard();
}

void TAtomicFile::SetFailed(TStreamStatus why, int error) {
  if (status != TStreamStatus::kOk) return;
  status = why;
  systemError = error;
}

void TAtomicFile::Discard() {
  if (fd >= 0) close(fd);
  fd = -1;
  if (!temporary.empty()) unlink(temporary.c_str());
  temporary.clear();
}

bool TAtomicFile::Write(const void* data, size_t n) {
  if (Failed()) return false;
  int error = 0;
  if (!WriteAll(fd, static_cast<const uint8_t*>(data), n, error)) {
    SetFailed(TStreamStatus::kWriteFailed, error);
    return false;
  }
  size += n;
  return true;
}

bool TAtomicFile::WriteAt(uint64_t offset, const void* data, size_t n) {
  if (Failed()) return false;
  assert(offset <= size && n <= size - offset && "WriteAt past what was written");
  if (offset > size || n > size - offset) {
    SetFailed(TStreamStatus::kWriteFailed, EINVAL);
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (n > 0) {
    const ssize_t done = pwrite(fd, bytes, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      SetFailed(TStreamStatus::kWriteFailed, done < 0 ? errno : EIO);
      return false;
    }
    bytes += done;
    offset += static_cast<uint64_t>(done);
    n -= static_cast<size_t>(done);
  }
  return true;
}

bool TAtomicFile::Commit(const std::string& backupPath) {
  if (Failed() || fd < 0) {
    Discard();
    return false;
  }
  if (fsync(fd) != 0) SetFailed(TStreamStatus::kWriteFailed, errno);
  if (close(fd) != 0) SetFailed(TStreamStatus::kWriteFailed, errno);
  fd = -1;
  struct stat info {};
  if (!Failed() && !backupPath.empty() && StatTarget(target, links, info)) {
    int error = 0;
    if (!KeepBackup(target, backupPath, error)) SetFailed(TStreamStatus::kBackupFailed, error);
  }
  if (!Failed() && rename(temporary.c_str(), target.c_str()) != 0) {
    SetFailed(TStreamStatus::kWriteFailed, errno);
  }
  if (Failed()) {
    Discard();
    return false;
  }
  temporary.clear();
  SyncFolder(FolderOf(target));
  return true;
}
