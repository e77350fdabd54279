// TVirtualMemory: reserving address space and committing memory to it, within a budget.
//
// Sample and delay memories grow and shrink without moving: a block reserves a large range of
// address space once and commits only the pages it uses (engine/flex_mem.h). Here a reserved
// range is an anonymous mapping without access (PROT_NONE, MAP_NORESERVE); committing makes
// pages readable and writable; decommitting hands the pages back to the system
// (madvise MADV_DONTNEED) and removes the access again, so a later commit reads zeros.
//
// Linux overcommits: committing pages that the machine cannot supply succeeds and the process
// is killed later, when they are touched. So every commit is counted against a budget, and a
// commit that would pass it fails, as a reservation without address space would. The system
// budget is the smaller of the memory available when it is first asked for (as the kernel
// reports it, and within the memory limit of the process's control group, when it has one) and
// 75% of the machine's RAM. Whether an allocation can succeed is answered from Remaining(),
// never by trying.
//
// Tests make their own instance with a small budget, or lower the system budget, and can make a
// chosen commit fail (InjectCommitFailure).
//
// Thread-safe: the counters are kept under one mutex. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class TVirtualMemory {
 public:
  // An instance whose commits may total at most `budgetBytes`.
  explicit TVirtualMemory(uint64_t budgetBytes);
  TVirtualMemory(const TVirtualMemory&) = delete;
  TVirtualMemory& operator=(const TVirtualMemory&) = delete;

  // The system's page size in bytes, read once.
  static size_t PageSize();

  // Reserves `bytes` (a positive multiple of the page size) of address space without memory.
  // Null when the system has no such range.
  void* Reserve(size_t bytes);
  // Gives back a whole range from Reserve. Its pages must have been decommitted first (the
  // budget counts only what Decommit returns).
  void Release(void* range, size_t bytes);

  // Makes `bytes` at `address` (page-aligned, inside a reserved range, not committed yet)
  // readable and writable. False, with nothing changed, when the budget would be passed, the
  // system refuses, or an injected failure is due.
  bool Commit(void* address, size_t bytes);
  // Returns committed pages to the system; they read as zeros when committed again. Cannot
  // fail: should the access change be refused (the system's limit of mapped areas), the memory
  // is still handed back and only the access stays.
  void Decommit(void* address, size_t bytes);

  uint64_t Budget() const;
  // Lowers or raises the budget; what is committed stays (Remaining() is then 0 until enough
  // is decommitted).
  void SetBudget(uint64_t budgetBytes);
  // Bytes committed and not yet decommitted.
  uint64_t Committed() const;
  // Bytes that can still be committed: Budget() - Committed(), or 0.
  uint64_t Remaining() const;
  // Bytes of address space reserved and not yet released.
  uint64_t Reserved() const;

  // Test hook: the next `successesFirst` commits go on as usual, the one after them fails (once).
  void InjectCommitFailure(int successesFirst);

 private:
  mutable std::mutex mutex;
  uint64_t budget;
  uint64_t committed = 0;
  uint64_t reserved = 0;
  int commitsBeforeFailure = -1;  // -1: no failure injected
};

// The process-wide instance that the engine's memory blocks use; its budget is measured on the
// first call (see above).
TVirtualMemory& SystemVirtualMemory();
