// The queue of waiters for a lock file: hidden files that sort in the order of asking, each
// held by its waiter's flock.
#include "platform/settings/queued_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// How often a waiter looks at the queue ahead of it and at the lock.
constexpr auto kPoll = std::chrono::milliseconds(2);
// Attempts at a queue file of our own (each meets another waiter's clean-up only by a rare
// race, see JoinQueue).
constexpr int kJoinAttempts = 10;

// A queue file's name: the stem, the time of asking in nanoseconds as 20 digits (so that names
// sort in the order of asking), the process, the thread that waits and a counter of the process.
std::string QueueName(const std::string& stem) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  char suffix[96];
  std::snprintf(suffix, sizeof suffix, "%020lld-%d-%d-%u", nanoseconds, static_cast<int>(getpid()),
                static_cast<int>(gettid()), counter.fetch_add(1));
  return stem + suffix;
}

// True when the thread that made the queue file named `rest` after the stem is running or
// waiting for the disk, as a holder on a slow disk does while it writes; a holder that never
// lets go sleeps or is stopped. False when that cannot be told.
bool IsBusy(const std::string& rest) {
  int pid = 0;
  int tid = 0;
  if (std::sscanf(rest.c_str(), "%*20[0-9]-%d-%d", &pid, &tid) != 2) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", pid, tid);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char line[512];
  const ssize_t got = read(fd, line, sizeof line - 1);
  close(fd);
  if (got <= 0) return false;
  line[got] = '\0';
  // "pid (name) S ...": the state follows the name, which may itself hold ") ".
  const char* nameEnd = std::strrchr(line, ')');
  if (!nameEnd || nameEnd[1] != ' ') return false;
  return nameEnd[2] == 'R' || nameEnd[2] == 'D';
}

// True when `fd` is the file that `name` in `dir` names now.
bool IsNamedFile(int fd, int dir, const char* name) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// True when a waiter holds the queue file `name` in `dir`. A file that nobody holds belonged
// to a waiter that died: it is removed (unless another file took its name meanwhile).
bool IsHeldByAWaiter(int dir, const char* name) {
  const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;  // gone: its waiter left
  const bool unheld = flock(fd, LOCK_SH | LOCK_NB) == 0;
  if (unheld && IsNamedFile(fd, dir, name)) unlinkat(dir, name, 0);
  close(fd);
  return !unheld;
}

}  // namespace

TQueuedLock::TQueuedLock(const std::string& lockPath, std::chrono::milliseconds patience) {
  const size_t slash = lockPath.rfind('/');
  folder = slash == std::string::npos ? "." : lockPath.substr(0, std::max<size_t>(slash, 1));
  stem = lockPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".wait-";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  lockFd = fd;
  if (!JoinQueue() || !WaitForTurn(patience)) {
    close(lockFd);
    lockFd = -1;
    LeaveQueue();
  }
}

TQueuedLock::~TQueuedLock() {
  if (lockFd >= 0) close(lockFd);  // closing releases the lock, before the next one looks
  LeaveQueue();
}

// Makes our queue file and holds it. A waiter that looks at the queue between the file's
// making and its flock takes it for a dead waiter's and removes it: the file is then made
// again under a new name.
bool TQueuedLock::JoinQueue() {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  for (int attempt = 0; attempt < kJoinAttempts && entryFd < 0; ++attempt) {
    const std::string name = QueueName(stem);
    const int fd = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX) == 0 && IsNamedFile(fd, dir, name.c_str())) {
      entryFd = fd;
      entryName = name;
    } else {
      if (IsNamedFile(fd, dir, name.c_str())) unlinkat(dir, name.c_str(), 0);
      close(fd);
    }
  }
  close(dir);
  return entryFd >= 0;
}

// Waits until no older queue file is held and the lock file's flock is free, then holds it.
// False when the queue ahead (or, first in line, the lock) did not move for `patience` while
// the waiter first in line ahead was not busy.
bool TQueuedLock::WaitForTurn(std::chrono::milliseconds patience) {
  std::optional<std::string> seen;
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const std::string ahead = OldestWaiterAhead();
    if (ahead.empty() && flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (ahead != seen || (!ahead.empty() && IsBusy(ahead.substr(stem.size())))) {
      seen = ahead;
      deadline = now + patience;
    } else if (now >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// The name of the oldest queue file ahead of ours that a waiter holds; empty when none. The
// files of dead waiters met on the way are removed.
std::string TQueuedLock::OldestWaiterAhead() {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::vector<std::string> ahead;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(stem) && name < entryName) ahead.emplace_back(name);
  }
  std::sort(ahead.begin(), ahead.end());
  std::string oldest;
  for (const std::string& name : ahead) {
    if (IsHeldByAWaiter(dirfd(dir), name.c_str())) {
      oldest = name;
      break;
    }
  }
  closedir(dir);
  return oldest;
}

void TQueuedLock::LeaveQueue() {
  if (entryFd < 0) return;
  unlink((folder + "/" + entryName).c_str());
  close(entryFd);
  entryFd = -1;
  entryName.clear();
}
