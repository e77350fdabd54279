// KFilenameRegister: the list of the most recently opened or saved ensemble files.
//
// The ensemble window shows the list as items of its File menu and opens the file of a chosen
// item; the list is kept across runs as the settings "File1" (newest) to "File8". The model
// keeps only the names: whatever shows them implements IRecentFilesMenu.
#pragma once

#include <span>

#include "base/str.h"

// Receives the shortened names of the list, newest first, whenever the list changes; item i
// stands for entry i. User-interface thread only.
class IRecentFilesMenu {
 public:
  virtual void ShowRecentFiles(std::span<const TStr> shortenedNames) = 0;

 protected:
  ~IRecentFilesMenu() = default;
};

class KFilenameRegister {
 public:
  static constexpr int kMaxEntries = 8;

  // Reads File1, File2, ... up to the first missing or empty value.
  KFilenameRegister();
  // Writes the list back: File1 to File8 are deleted, then one value per entry is written.
  ~KFilenameRegister();
  KFilenameRegister(const KFilenameRegister&) = delete;
  KFilenameRegister& operator=(const KFilenameRegister&) = delete;

  // Keeps `menu` (not owned; null detaches) and shows the list in it.
  void AttachMenu(IRecentFilesMenu* menu);
  // Makes `name` the newest entry (moving it up when present, dropping the oldest of eight);
  // "Untitled.ens" never enters. Names compare case-sensitively.
  void Add(const TStr& name);
  void Remove(const TStr& name);
  // Entry i (0 newest), or the empty name when i is out of range.
  TStr GetEntry(int i) const;
  int Count() const { return count; }

  // The name as a menu shows it: the folders between the first and the last separator become
  // "..." ("/home/u/songs/a.ens" -> "/home/.../a.ens", "D:\x\y\a.ens" -> "D:\...\a.ens").
  static TStr ShortenName(const TStr& name);

 private:
  void BuildMenu();
  int Find(const TStr& name) const;

  IRecentFilesMenu* menu = nullptr;
  TStr entries[kMaxEntries];
  int count = 0;
};
