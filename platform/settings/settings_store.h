// TSettingsStore: one settings key kept as a small text file of typed values.
//
// The program keeps all of its settings as named values under one key. On Linux a key is the
// file $XDG_CONFIG_HOME/<last component of the key path>/settings (XDG_CONFIG_HOME defaults to
// ~/.config), so the key "Software\Velloran\Zandorine15" lives in ~/.config/Zandorine15/settings.
// A value is a 32-bit number or a text; value names compare case-insensitively (ASCII letters).
// Names and texts hold no NUL byte (the program's texts end at one).
//
// Several program instances may share the key. Reads see what other instances wrote (the file
// is re-read whenever it changed on disk). Every write or delete goes to disk at once: under an
// flock on the lock file beside the settings file it re-reads the file, applies the change,
// writes a temporary file in the same folder, flushes it and renames it over the settings file,
// so the file is always either the old or the new version (a settings file that is a link stays
// one: the file it names is replaced). A file that cannot be parsed reads as empty and is
// renamed aside to "settings.bad" (or "settings.bad.N" beside earlier ones) so the user's data is
// kept. Reading a key that was never written creates nothing; the folder appears with the first
// write. Writers waiting for the lock are served in the order they asked (TQueuedLock), so that
// busy instances on a slow disk take turns. An instance that keeps the lock without letting go
// is waited for about two seconds: a write that cannot get it fails (the old value kept), and
// a read then leaves an unparsable file where it is.
//
// Standard library and POSIX only. All operations are thread-safe (one mutex per store).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct stat;

class TSettingsStore {
 public:
  // Opens the key `keyPath` (components separated by '\' or '/'); the folder name is its last
  // non-empty component. XDG_CONFIG_HOME (or HOME) is read here, once. Touches no file. A key
  // path without a usable folder name gives a store whose reads are absent and writes fail.
  explicit TSettingsStore(std::string_view keyPath);

  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  // The value's number or text; absent when the value is missing, has the other type, or the
  // file cannot be read.
  std::optional<int32_t> ReadInt(std::string_view name);
  std::optional<std::string> ReadStr(std::string_view name);

  // Replace the value (whatever its type was) and write the file at once. A write takes the
  // spelling of `name` as the value's stored name. False when the file could not be written
  // or the name or text holds a NUL byte; the file then keeps its previous contents.
  bool WriteInt(std::string_view name, int32_t value);
  bool WriteStr(std::string_view name, std::string_view value);
  // Removes the value; true when it is absent afterwards (also when it never existed).
  bool Delete(std::string_view name);

  // The settings file's full path; empty when the key path had no usable folder name.
  const std::string& FilePath() const { return filePath; }

 private:
  using Value = std::variant<int32_t, std::string>;
  struct Entry {
    std::string name;  // as last written
    Value value;
  };
  // Values keyed by their ASCII-lowercased names.
  using Values = std::map<std::string, Entry>;

  // What stat() says about the settings file; a change means another writer replaced it.
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
  };

  static FileStamp StampOf(const struct stat& info);

  enum class LoadResult { kOk, kMissing, kUnreadable, kUnparsable };

  std::string Beside(std::string_view fileName) const;  // a path in the key's folder
  std::optional<Value> Lookup(std::string_view name);
  bool Change(std::string_view name, const Value* value);
  void RefreshIfChanged();
  LoadResult Load(Values& into, FileStamp& stamp) const;
  void SetAsideBadFile(const FileStamp& stamp);
  void KeepBadFile() const;
  std::string FreeBadName() const;
  bool WriteValues(const Values& values) const;

  std::string folder;                   // the key's folder; empty when unusable
  std::string filePath;                 // folder + "/settings"
  std::mutex mutex;                     // guards everything below
  Values cache;                         // the file's values as last read or written
  std::optional<FileStamp> cacheStamp;  // the file the cache reflects; none: read again
};
