// Other processes that hold a file lock, for the tests of the settings store and its queued
// lock: a writer that hangs, a waiter ahead in the queue.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

// Forks a process that takes an flock on the file that `name()` gives in it (made when
// missing), then runs `then` and ends. Returns once the lock is held; -1 when it could not be.
inline pid_t HolderProcess(const std::function<std::filesystem::path()>& name,
                           const std::function<void()>& then) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = open(name().c_str(), O_RDWR | O_CREAT, 0600);
    const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
    (void)!write(ready[1], &held, 1);
    then();
    _exit(0);
  }
  char held = 0;
  const bool ok = holder > 0 && read(ready[0], &held, 1) == 1 && held == 1;
  close(ready[0]);
  close(ready[1]);
  return ok ? holder : -1;
}

// A process holding an flock on `file` until it is killed: a hung instance.
inline pid_t HoldUntilKilled(const std::filesystem::path& file) {
  return HolderProcess([&] { return file; }, [] { pause(); });
}

// Kills `process` and waits for its end.
inline void End(pid_t process) {
  kill(process, SIGKILL);
  waitpid(process, nullptr, 0);
}
