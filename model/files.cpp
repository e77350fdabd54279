// File kinds, path functions, file dialogs and the depth-first directory walk.
#include "model/files.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "base/prompter.h"

namespace {

// The extension and dialog filter of each file kind.
struct FileKindInfo {
  const char* extension;
  std::span<const TFileFilter> filters;
};

constexpr TFileFilter kAllFiles{"All Files (*.*)", "*.*"};
constexpr TFileFilter kEnsembleFilters[] = {{"Ensembles (*.ens)", "*.ens"}, kAllFiles};
constexpr TFileFilter kInstrumentFilters[] = {{"Instruments (*.ism)", "*.ism"}, kAllFiles};
constexpr TFileFilter kMacroFilters[] = {{"Macros (*.mdl)", "*.mdl"}, kAllFiles};
constexpr TFileFilter kWaveFilters[] = {{"WAV files (*.wav)", "*.wav"}, kAllFiles};
constexpr TFileFilter kDocumentFilters[] = {
    {"Ensembles (*.ens)", "*.ens"},
    {"Zandorine files (*.ens)(*.ism)(*.mdl)", "*.ens;*.ism;*.mdl"},
    {"Instruments (*.ism)", "*.ism"},
    {"Macros (*.mdl)", "*.mdl"},
    kAllFiles,
};

constexpr FileKindInfo kFileKinds[] = {
    {"", {}},
    {"ens", kEnsembleFilters},
    {"ism", kInstrumentFilters},
    {"mdl", kMacroFilters},
    {"wav", kWaveFilters},
    {"", kDocumentFilters},
    {"bak", {}},
};

const FileKindInfo& KindInfo(TFileKind kind) {
  return kFileKinds[(kind >= 0 && kind <= kFileBackup) ? kind : kFileNone];
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

int LastSeparator(const TStr& path) {
  return std::max(path.FindChar('/', 0), path.FindChar('\\', 0));
}

bool IsAbsolute(const TStr& path) {
  return (path.Length() > 0 && IsSeparator(path.CStr()[0])) ||
         (path.Length() > 1 && path.CStr()[1] == ':');
}

TStr Lowered(TStr text) {
  text.ToLower();
  return text;
}

// Fills the shared part of a dialog's answer: name, folder and kind of the chosen path.
void TakeChosenPath(const TStr& chosen, TStr& directory, TFileKind& kind, TStr& fileName) {
  fileName = chosen;
  directory = DirOfPath(chosen);
  kind = FileKindOfName(chosen);
}

TFileDialogRequest MakeRequest(const TStr& title, const TStr& directory, TFileKind kind,
                               const TStr& fileName) {
  return {title, directory, fileName, KindInfo(kind).filters, KindInfo(kind).extension};
}

}  // namespace

TStr MakeFileName(const TStr& base, TFileKind kind) {
  return base + "." + KindInfo(kind).extension;
}

TStr DirOfPath(const TStr& path) {
  if (!IsAbsolute(path)) return TStr();
  int cut = LastSeparator(path);
  if (cut < 0) return path;
  return cut == 0 ? path.SubStr(0, 1) : path.SubStr(0, cut);
}

TStr FileNameOfPath(const TStr& path) {
  int cut = LastSeparator(path);
  return cut < 0 ? path : path.SubStr(cut + 1, path.Length());
}

TStr FileTitleOfPath(const TStr& path) {
  TStr name = FileNameOfPath(path);
  int dot = name.FindChar('.', 0);
  return dot < 0 ? name : name.SubStr(0, dot);
}

TFileKind FileKindOfName(const TStr& fileName) {
  TStr name = FileNameOfPath(fileName);
  int dot = name.FindChar('.', 0);
  TStr extension = dot < 0 ? TStr() : Lowered(name.SubStr(dot + 1, name.Length()));
  if (extension == "wav") return kFileWave;
  if (extension == "mdl") return kFileMacro;
  if (extension == "ism") return kFileInstrument;
  return kFileEnsemble;
}

TStr JoinPath(const TStr& folder, const TStr& name) {
  if (folder.IsEmpty()) return name;
  bool separated = IsSeparator(folder.CStr()[folder.Length() - 1]);
  return separated ? folder + name : folder + "/" + name;
}

int FileExists(const TStr& path) {
  struct stat info;
  return (!path.IsEmpty() && lstat(path.CStr(), &info) == 0) ? 1 : 0;
}

void DeleteFileIfExists(const TStr& path) {
  if (FileExists(path)) unlink(path.CStr());
}

void RenameFileIfExists(const TStr& from, const TStr& to) {
  if (FileExists(from)) std::rename(from.CStr(), to.CStr());
}

// The user's home folder: $HOME when it is absolute, else the account's; never relative, so
// the data folder cannot move with the working directory.
TStr HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* account = getpwuid(getuid());
  if (account && account->pw_dir && account->pw_dir[0] == '/') return account->pw_dir;
  return "/tmp";
}

TStr UserDataDir() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const TStr base =
      dataHome && dataHome[0] == '/' ? TStr(dataHome) : JoinPath(HomeFolder(), ".local/share");
  TStr folder = JoinPath(base, "Zandorine15");
  // Create each missing level of the folder; existing levels are left as they are.
  for (int i = 1; i <= folder.Length(); ++i) {
    if (i == folder.Length() || folder.CStr()[i] == '/') mkdir(folder.SubStr(0, i).CStr(), 0700);
  }
  return folder;
}

int OpenFileDialog(const TStr& title, TStr& directory, TFileKind& kind, TStr& fileName) {
  TStr chosen;
  if (!GetPrompter()->OpenFileDialog(MakeRequest(title, directory, kind, TStr()), chosen)) {
    return 0;
  }
  TakeChosenPath(chosen, directory, kind, fileName);
  return 1;
}

int SaveFileDialog(const TStr& title, TStr& directory, TFileKind& kind, TStr& fileName) {
  TStr chosen;
  TFileDialogRequest request = MakeRequest(title, directory, kind, FileNameOfPath(fileName));
  if (!GetPrompter()->SaveFileDialog(request, chosen)) return 0;
  TakeChosenPath(chosen, directory, kind, fileName);
  return 1;
}

namespace {

// The walk keeps one open directory stream per level, from the root down to the current
// directory. Each level is read twice: first for sub-directories, then for matching files.
class TFileSearch : public virtual IFileSearch {
 public:
  TFileSearch(const TStr& root, TFileKind kind)
      : current(JoinPath(root, "")), extension(Lowered(TStr(".") + KindInfo(kind).extension)) {}
  ~TFileSearch() override {
    for (Level& level : levels) {
      if (level.stream) closedir(level.stream);
    }
  }
  int Next(TStr& name, TStr& directory) override;
  void Destroy() override { delete this; }

 private:
  static constexpr int kMaxLevels = 100;
  struct Level {
    DIR* stream = nullptr;
    bool lookingForDirectories = true;
  };

  bool IsDirectory(const dirent& entry) const;
  bool IsRegularFile(const dirent& entry) const;
  bool Matches(const char* fileName) const;
  void LeaveLevel();

  Level levels[kMaxLevels];
  int depth = 0;
  bool startLevel = true;
  bool finished = false;
  TStr current;    // always ends with '/'
  TStr extension;  // "." + the kind's extension, lower case
};

// A link to a directory is not followed: a link back up the tree would loop.
bool TFileSearch::IsDirectory(const dirent& entry) const {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat info;
  TStr path = current + entry.d_name;
  return lstat(path.CStr(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file found is a regular file, also through a link; a link to a directory is neither
// entered nor reported.
bool TFileSearch::IsRegularFile(const dirent& entry) const {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  TStr path = current + entry.d_name;
  return stat(path.CStr(), &info) == 0 && S_ISREG(info.st_mode);
}

bool TFileSearch::Matches(const char* fileName) const {
  TStr name = Lowered(fileName);
  int at = name.Length() - extension.Length();
  return at >= 0 && name.SubStr(at, extension.Length()) == extension;
}

void TFileSearch::LeaveLevel() {
  Level& level = levels[depth];
  if (level.stream) closedir(level.stream);
  level.stream = nullptr;
  if (depth == 0) {
    finished = true;
    return;
  }
  --depth;
  // Drop the last component of the current directory, keeping the trailing '/'. The walk
  // joins with '/' only: a '\' belongs to a folder's name.
  const std::string parent(current.CStr(), static_cast<size_t>(current.Length() - 1));
  current = parent.substr(0, parent.rfind('/') + 1).c_str();
}

int TFileSearch::Next(TStr& name, TStr& directory) {
  directory = current;
  name = TStr();
  if (finished) return 0;
  Level& level = levels[depth];
  if (startLevel) {
    startLevel = false;
    level.stream = opendir(current.CStr());
    level.lookingForDirectories = true;
  }
  while (level.stream) {
    const dirent* entry = readdir(level.stream);
    if (!entry) {
      if (!level.lookingForDirectories) break;
      rewinddir(level.stream);
      level.lookingForDirectories = false;
      continue;
    }
    TStr entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    if (level.lookingForDirectories) {
      if (!IsDirectory(*entry)) continue;
      if (depth + 1 >= kMaxLevels) continue;  // too deep to enter: left out
      name = entryName;
      ++depth;
      current = current + entryName + "/";
      startLevel = true;
      return 1;
    }
    if (IsRegularFile(*entry) && Matches(entry->d_name)) {
      name = entryName;
      return 0;
    }
  }
  LeaveLevel();
  return 0;
}

}  // namespace

IFileSearch* CreateFileSearch(const TStr& root, TFileKind kind, int, int) {
  return new TFileSearch(root, kind);
}
