// TSettingsStore: the settings file, its text format and its locked, atomic replacement.
//
// The file is UTF-8 text: a version line, then one line per value,
//   i<TAB>name<TAB>-12          a 32-bit number in decimal
//   s<TAB>name<TAB>some text    a text
// Names and texts are escaped so that any bytes but NUL round-trip: backslash, tab, newline and
// carriage return become \\ \t \n \r, other control bytes \xHH; everything else, non-ASCII
// UTF-8 included, is written as it is. A file that breaks any of these rules, or holds a NUL
// byte in a name or text (raw or as \x00), is unparsable.
#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/settings/queued_lock.h"

namespace {

constexpr std::string_view kHeader = "ZandorineSettings 1";
constexpr std::string_view kFileName = "settings";
constexpr std::string_view kLockName = "settings.lock";
constexpr std::string_view kBadName = "settings.bad";
// How long a writer waits while the instance ahead of it does not let go of the lock.
constexpr auto kLockPatience = std::chrono::seconds(2);
// Files above this size are not ours (or broken); writes that would exceed it fail.
constexpr size_t kMaxFileBytes = 64u << 20;

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The last non-empty component of a key path; empty when there is none usable.
std::string KeyFolderName(std::string_view keyPath) {
  size_t end = keyPath.find_last_not_of("\\/");
  if (end == std::string_view::npos) return {};
  size_t start = keyPath.find_last_of("\\/", end);
  start = start == std::string_view::npos ? 0 : start + 1;
  std::string name(keyPath.substr(start, end + 1 - start));
  return name == "." || name == ".." ? std::string() : name;
}

// $XDG_CONFIG_HOME when it is an absolute path, else the home folder's .config.
std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir && entry->pw_dir[0] == '/') {
    return std::string(entry->pw_dir) + "/.config";
  }
  return {};
}

// Creates every missing folder of `path` (private to the user, as the XDG folders are).
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool HoldsNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

// The text an escaped name or value stands for; none when it breaks the escaping rules or holds
// a NUL byte (raw or escaped), which no name or value of the program holds: such a file is
// damaged.
std::optional<std::string> Unescape(std::string_view text) {
  if (HoldsNul(text)) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0 || high + low == 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// One value line: type letter, tab, escaped name, tab, number or escaped text.
bool ParseLine(std::string_view line, std::string& name,
               std::variant<int32_t, std::string>& value) {
  if (line.size() < 2 || line[1] != '\t') return false;
  size_t tab = line.find('\t', 2);
  if (tab == std::string_view::npos) return false;
  std::string_view field = line.substr(tab + 1);
  if (field.find('\t') != std::string_view::npos) return false;
  auto unescapedName = Unescape(line.substr(2, tab - 2));
  if (!unescapedName) return false;
  name = std::move(*unescapedName);
  if (line[0] == 'i') {
    auto number = ParseInt(field);
    if (!number) return false;
    value = *number;
    return true;
  }
  if (line[0] == 's') {
    auto text = Unescape(field);
    if (!text) return false;
    value = std::move(*text);
    return true;
  }
  return false;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Reads at most `limit` + 1 bytes, so that an oversized file shows as such.
bool ReadAll(int fd, size_t limit, std::string& data) {
  char buffer[65536];
  while (data.size() <= limit) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    data.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

// The file that `path` names once its links are followed, also when a last link names a file
// that does not exist yet; `path` itself when it is no link or the links cannot be followed.
std::string LinkTarget(const std::string& path) {
  constexpr int kMaxHops = 40;  // the system's own limit on links in a path
  std::string at = path;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    struct stat info;
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    ssize_t got = readlink(at.c_str(), target.data(), target.size());
    if (got <= 0 || static_cast<size_t>(got) >= target.size()) return path;
    target.resize(static_cast<size_t>(got));
    at = target[0] == '/' ? target : at.substr(0, at.rfind('/') + 1) + target;
  }
  return path;
}

// The line of `rest` that ends at `end` (npos: the last line), without the carriage return that
// an editor writing CRLF line ends leaves. The writer escapes every carriage return of a value,
// so a bare one can only end a line.
std::string_view LineOf(std::string_view rest, size_t end) {
  std::string_view line = rest.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

TSettingsStore::FileStamp TSettingsStore::StampOf(const struct stat& info) {
  return FileStamp{true,
                   info.st_dev,
                   info.st_ino,
                   info.st_size,
                   Nanoseconds(info.st_mtim),
                   Nanoseconds(info.st_ctim)};
}

TSettingsStore::TSettingsStore(std::string_view keyPath) {
  std::string name = KeyFolderName(keyPath);
  std::string home = ConfigHome();
  if (name.empty() || home.empty()) return;
  folder = home + "/" + name;
  filePath = Beside(kFileName);
}

std::string TSettingsStore::Beside(std::string_view fileName) const {
  return folder + "/" + std::string(fileName);
}

std::optional<int32_t> TSettingsStore::ReadInt(std::string_view name) {
  auto value = Lookup(name);
  if (value && std::holds_alternative<int32_t>(*value)) return std::get<int32_t>(*value);
  return std::nullopt;
}

std::optional<std::string> TSettingsStore::ReadStr(std::string_view name) {
  auto value = Lookup(name);
  if (value && std::holds_alternative<std::string>(*value)) {
    return std::get<std::string>(std::move(*value));
  }
  return std::nullopt;
}

bool TSettingsStore::WriteInt(std::string_view name, int32_t value) {
  Value stored = value;
  return Change(name, &stored);
}

bool TSettingsStore::WriteStr(std::string_view name, std::string_view value) {
  if (HoldsNul(value)) return false;
  Value stored = std::string(value);
  return Change(name, &stored);
}

bool TSettingsStore::Delete(std::string_view name) {
  return Change(name, nullptr);
}

std::optional<TSettingsStore::Value> TSettingsStore::Lookup(std::string_view name) {
  std::lock_guard guard(mutex);
  RefreshIfChanged();
  auto found = cache.find(FoldName(name));
  if (found == cache.end()) return std::nullopt;
  return found->second.value;
}

// Writes `value` under `name`, or deletes the value when `value` is null.
bool TSettingsStore::Change(std::string_view name, const Value* value) {
  std::lock_guard guard(mutex);
  if (folder.empty()) return false;
  if (HoldsNul(name)) return !value;  // no such name is stored
  std::string key = FoldName(name);
  if (!value) {
    // Deleting what is not there needs no write (and creates nothing on a fresh key). Only a
    // cache that reflects the file can tell: an unreadable file goes the locked way and fails.
    RefreshIfChanged();
    if (cacheStamp && !cache.contains(key)) return true;
  }
  if (!MakeFolders(folder)) return false;
  TQueuedLock lock(Beside(kLockName), kLockPatience);
  if (!lock.Held()) return false;

  // Start from what is on disk now: another instance may have written since we last read.
  Values values;
  FileStamp stamp;
  LoadResult loaded = Load(values, stamp);
  if (loaded == LoadResult::kUnreadable) return false;  // never overwrite what we cannot read
  if (loaded == LoadResult::kUnparsable) KeepBadFile();
  cache = values;
  cacheStamp.reset();

  if (value) {
    values.insert_or_assign(key, Entry{std::string(name), *value});
  } else if (values.erase(key) == 0) {
    return true;
  }
  if (!WriteValues(values)) return false;

  struct stat info;
  if (stat(filePath.c_str(), &info) == 0) {
    cacheStamp = StampOf(info);
  }
  cache = std::move(values);
  return true;
}

// Re-reads the file when stat() shows that it changed since the cache was filled. Caller holds
// the mutex.
void TSettingsStore::RefreshIfChanged() {
  if (folder.empty()) return;
  struct stat info;
  if (stat(filePath.c_str(), &info) != 0) {
    cache.clear();
    if (errno == ENOENT) {
      cacheStamp = FileStamp{};
    } else {
      cacheStamp.reset();
    }
    return;
  }
  if (cacheStamp == StampOf(info)) return;

  Values values;
  FileStamp stamp;
  LoadResult loaded = Load(values, stamp);
  cache = std::move(values);
  cacheStamp = stamp;
  if (loaded == LoadResult::kUnreadable) cacheStamp.reset();  // try again next time
  if (loaded == LoadResult::kUnparsable) SetAsideBadFile(stamp);
}

// Reads and parses the settings file into `into` (left empty unless kOk) and records the stamp
// of the file that was read.
TSettingsStore::LoadResult TSettingsStore::Load(Values& into, FileStamp& stamp) const {
  into.clear();
  stamp = FileStamp{};
  int fd = open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LoadResult::kMissing : LoadResult::kUnreadable;
  struct stat info;
  std::string data;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadAll(fd, kMaxFileBytes, data);
  close(fd);
  if (!ok) return LoadResult::kUnreadable;
  stamp = StampOf(info);
  if (data.size() > kMaxFileBytes) return LoadResult::kUnparsable;

  std::string_view rest = data;
  size_t end = rest.find('\n');
  if (LineOf(rest, end) != kHeader) return LoadResult::kUnparsable;
  Values values;
  while (end != std::string_view::npos) {
    rest.remove_prefix(end + 1);
    end = rest.find('\n');
    std::string_view line = LineOf(rest, end);
    if (line.empty()) continue;
    Entry entry;
    if (!ParseLine(line, entry.name, entry.value)) return LoadResult::kUnparsable;
    std::string key = FoldName(entry.name);
    values.insert_or_assign(std::move(key), std::move(entry));
  }
  into = std::move(values);
  return LoadResult::kOk;
}

// Renames an unparsable settings file to settings.bad, under the lock and only when it is still
// the file that failed to parse (another instance may have replaced it meanwhile).
void TSettingsStore::SetAsideBadFile(const FileStamp& stamp) {
  TQueuedLock lock(Beside(kLockName), kLockPatience);
  if (!lock.Held()) return;
  struct stat info;
  if (stat(filePath.c_str(), &info) != 0 || StampOf(info) != stamp) return;
  KeepBadFile();
}

// Renames the settings file to the first free name of the files set aside (below), the one
// way both reads and writes keep an unparsable file. Caller holds the file lock.
void TSettingsStore::KeepBadFile() const {
  rename(filePath.c_str(), FreeBadName().c_str());
}

// "settings.bad", or when a file set aside earlier holds that name, the first free one of
// "settings.bad.1" to "settings.bad.99", so that no file set aside is lost (the last one is
// replaced when every name is taken). Caller holds the file lock.
std::string TSettingsStore::FreeBadName() const {
  constexpr int kMaxBadFiles = 100;
  std::string name = Beside(kBadName);
  for (int n = 1; n < kMaxBadFiles; ++n) {
    struct stat info;
    if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) break;
    name = Beside(kBadName) + "." + std::to_string(n);
  }
  return name;
}

// Writes the whole file as a temporary file beside it, flushes it and renames it into place.
// A settings file that is a link stays one: the file it names is the one replaced. Caller holds
// the mutex and the file lock.
bool TSettingsStore::WriteValues(const Values& values) const {
  std::string data(kHeader);
  data += '\n';
  for (const auto& [key, entry] : values) {
    bool isNumber = std::holds_alternative<int32_t>(entry.value);
    data += isNumber ? "i\t" : "s\t";
    AppendEscaped(data, entry.name);
    data += '\t';
    if (isNumber) {
      data += std::to_string(std::get<int32_t>(entry.value));
    } else {
      AppendEscaped(data, std::get<std::string>(entry.value));
    }
    data += '\n';
  }
  if (data.size() > kMaxFileBytes) return false;

  const std::string target = LinkTarget(filePath);
  std::string tempPath = target + ".tmp.XXXXXX";  // mkostemp fills in the X's
  int fd = mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tempPath.data(), target.c_str()) != 0) {
    unlink(tempPath.data());
    return false;
  }
  // Make the rename itself durable.
  const std::string targetFolder = target.substr(0, target.rfind('/'));
  int dir =
      open(targetFolder.empty() ? "/" : targetFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
