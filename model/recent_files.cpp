// KFilenameRegister: reading and writing the list, moving names, shortening them for menus.
#include "model/recent_files.h"

#include "model/settings.h"

namespace {

// Setting names are one-based, so entry 0 is stored as "File1" and entry 7 as "File8".
TStr ValueName(int i) { return StrPrintf("File%d", i + 1); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

KFilenameRegister::KFilenameRegister() {
  // Reading stops at the first empty value, so if File2 is empty then File3 and later values are
  // dropped.
  while (count < kMaxEntries) {
    TStr name = ReadRegStr(ValueName(count).CStr(), TStr());
    if (name.IsEmpty()) break;
    entries[count++] = name;
  }
}

KFilenameRegister::~KFilenameRegister() {
  // Deleting all eight values first clears any left over from a longer list, such as File6 to
  // File8 after three removals.
  for (int i = 0; i < kMaxEntries; ++i) DeleteRegValue(ValueName(i).CStr());
  for (int i = 0; i < count; ++i) WriteRegStr(ValueName(i).CStr(), entries[i]);
}

void KFilenameRegister::AttachMenu(IRecentFilesMenu* newMenu) {
  menu = newMenu;
  BuildMenu();
}

int KFilenameRegister::Find(const TStr& name) const {
  for (int i = 0; i < count; ++i) {
    if (entries[i] == name) return i;
  }
  return -1;
}

void KFilenameRegister::Add(const TStr& name) {
  if (name == "Untitled.ens") return;
  int at = Find(name);
  if (at < 0) {
    // When a new name arrives and the list is full, count stays at 8 and at becomes 7, so the
    // shift overwrites the oldest entry.
    if (count < kMaxEntries) ++count;
    at = count - 1;
  }
  // Entries 0 to at-1 move down one place, so a name found at 3 moves to 0 and entries 0 to 2
  // become 1 to 3.
  for (int i = at; i > 0; --i) entries[i] = entries[i - 1];
  entries[0] = name;
  BuildMenu();
}

void KFilenameRegister::Remove(const TStr& name) {
  int at = Find(name);
  if (at < 0) return;
  for (int i = at; i + 1 < count; ++i) entries[i] = entries[i + 1];
  entries[--count] = TStr();
  BuildMenu();
}

TStr KFilenameRegister::GetEntry(int i) const {
  return (i >= 0 && i < count) ? entries[i] : TStr();
}

void KFilenameRegister::BuildMenu() {
  if (!menu) return;
  TStr shortened[kMaxEntries];
  for (int i = 0; i < count; ++i) shortened[i] = ShortenName(entries[i]);
  menu->ShowRecentFiles(std::span<const TStr>(shortened, count));
}

TStr KFilenameRegister::ShortenName(const TStr& name) {
  const char* text = name.CStr();
  // An absolute path keeps its first folder the way a drive path keeps its drive.
  int first = IsSeparator(text[0]) ? 1 : 0;
  while (text[first] && !IsSeparator(text[first])) ++first;
  int last = -1;
  int separators = 0;
  // For "D:\x\y\a.ens", first is 2, the separators are at 2, 4 and 6, and last is 6.
  for (int i = first; text[i]; ++i) {
    if (IsSeparator(text[i])) {
      last = i;
      ++separators;
    }
  }
  // With fewer than two separators there are no middle folders to hide, as in "D:\a.ens".
  if (separators < 2) return name;
  // The result keeps the text through the first separator, adds "...", then keeps the text from
  // the last separator on, giving "D:\" + "..." + "\a.ens".
  return name.SubStr(0, first + 1) + "..." + name.SubStr(last, name.Length());
}
