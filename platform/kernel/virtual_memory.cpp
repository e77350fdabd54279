// Reserve and commit on anonymous mappings, the commit budget, and how the system budget is
// measured (/proc/meminfo, the control group's memory limits, the amount of RAM).
#include "platform/kernel/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <fstream>
#include <optional>
#include <string>

namespace {

// A field of /proc/meminfo in bytes ("MemAvailable:   24280500 kB").
std::optional<uint64_t> MemInfoBytes(const std::string& field) {
  std::ifstream info("/proc/meminfo");
  std::string name;
  uint64_t kilobytes = 0;
  std::string unit;
  while (info >> name >> kilobytes >> unit) {
    if (name == field + ":") return kilobytes * 1024;
  }
  return std::nullopt;
}

// A number in a control-group file; absent for "max", a missing file or anything else.
std::optional<uint64_t> ControlGroupValue(const std::string& path) {
  std::ifstream file(path);
  uint64_t value = 0;
  if (file >> value) return value;
  return std::nullopt;
}

// What the memory limits of this process's control group (version 2) and its ancestors still
// allow; absent when no level sets a limit.
std::optional<uint64_t> ControlGroupRoom() {
  std::ifstream membership("/proc/self/cgroup");
  std::string line;
  std::string group;
  while (std::getline(membership, line)) {
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  }
  if (group.empty() || group[0] != '/') return std::nullopt;
  std::optional<uint64_t> room;
  while (true) {
    const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
    const auto limit = ControlGroupValue(folder + "/memory.max");
    if (limit) {
      const uint64_t used = ControlGroupValue(folder + "/memory.current").value_or(0);
      const uint64_t left = *limit > used ? *limit - used : 0;
      room = room ? std::min(*room, left) : left;
    }
    if (group == "/") break;
    const size_t slash = group.find_last_of('/');
    group = slash == 0 ? "/" : group.substr(0, slash);
  }
  return room;
}

uint64_t MeasureSystemBudget() {
  const uint64_t page = TVirtualMemory::PageSize();
  const uint64_t ram = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * page;
  uint64_t available = MemInfoBytes("MemAvailable")
                           .value_or(static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * page);
  if (const auto room = ControlGroupRoom()) available = std::min(available, *room);
  return std::min(available, ram / 4 * 3);
}

}  // namespace

TVirtualMemory::TVirtualMemory(uint64_t budgetBytes) : budget(budgetBytes) {}

size_t TVirtualMemory::PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

void* TVirtualMemory::Reserve(size_t bytes) {
  assert(bytes > 0 && bytes % PageSize() == 0);
  void* range = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) return nullptr;
  std::lock_guard lock(mutex);
  reserved += bytes;
  return range;
}

void TVirtualMemory::Release(void* range, size_t bytes) {
  // Unmapping a whole mapping splits nothing, so it cannot run out of mapped areas.
  munmap(range, bytes);
  std::lock_guard lock(mutex);
  assert(reserved >= bytes);
  reserved -= bytes;
}

bool TVirtualMemory::Commit(void* address, size_t bytes) {
  assert(reinterpret_cast<uintptr_t>(address) % PageSize() == 0 && bytes % PageSize() == 0);
  std::lock_guard lock(mutex);
  if (commitsBeforeFailure >= 0 && commitsBeforeFailure-- == 0) return false;
  if (bytes > budget || committed > budget - bytes) return false;
  if (mprotect(address, bytes, PROT_READ | PROT_WRITE) != 0) return false;
  committed += bytes;
  return true;
}

void TVirtualMemory::Decommit(void* address, size_t bytes) {
  assert(reinterpret_cast<uintptr_t>(address) % PageSize() == 0 && bytes % PageSize() == 0);
  // Hands the pages back at once (private anonymous pages read as zeros afterwards); removing
  // the access is a safety net that may fail when the mapping cannot be split any further.
  madvise(address, bytes, MADV_DONTNEED);
  mprotect(address, bytes, PROT_NONE);
  std::lock_guard lock(mutex);
  assert(committed >= bytes);
  committed -= bytes;
}

uint64_t TVirtualMemory::Budget() const {
  std::lock_guard lock(mutex);
  return budget;
}

void TVirtualMemory::SetBudget(uint64_t budgetBytes) {
  std::lock_guard lock(mutex);
  budget = budgetBytes;
}

uint64_t TVirtualMemory::Committed() const {
  std::lock_guard lock(mutex);
  return committed;
}

uint64_t TVirtualMemory::Remaining() const {
  std::lock_guard lock(mutex);
  return budget > committed ? budget - committed : 0;
}

uint64_t TVirtualMemory::Reserved() const {
  std::lock_guard lock(mutex);
  return reserved;
}

void TVirtualMemory::InjectCommitFailure(int successesFirst) {
  std::lock_guard lock(mutex);
  commitsBeforeFailure = successesFirst;
}

TVirtualMemory& SystemVirtualMemory() {
  static TVirtualMemory memory(MeasureSystemBudget());
  return memory;
}
