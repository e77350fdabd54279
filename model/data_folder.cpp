// The data folder from the settings, the names of the files in it, and the writer of the
// program's own files there.
#include "model/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/files.h"
#include "model/settings.h"

TStr DataFolder() {
  const TStr stored = ReadRegStr("HelpPath", "");
  if (stored.Length() > 0 && stored.CStr()[0] == '/') return stored;
  return UserDataDir();
}

TStr NewEnsembleTemplatePath() {
  return JoinPath(DataFolder(), "new.ens");
}

TStr ClipboardPath() {
  return JoinPath(DataFolder(), "paste.mdl");
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

bool ReplaceDataFile(const TStr& path, std::string_view bytes) {
  const std::filesystem::path target(path.CStr());
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".new-XXXXXX"));
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  const bool written = WriteAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

bool ReplaceDataFileIfDifferent(const TStr& path, std::string_view bytes) {
  struct stat entry {};
  if (::lstat(path.CStr(), &entry) == 0 && S_ISREG(entry.st_mode)) {
    std::ifstream in(path.CStr(), std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() || in.eof()) {
      if (old == bytes) return true;
    }
  }
  return ReplaceDataFile(path, bytes);
}

bool WriteDataFileIfMissing(const TStr& path, std::string_view bytes) {
  struct stat entry {};
  if (::lstat(path.CStr(), &entry) == 0) {
    // A link counts as present while it leads to something (or its end cannot be told); a
    // dangling one leads nowhere and is replaced, as ReplaceDataFile never writes through it.
    if (!S_ISLNK(entry.st_mode) || ::stat(path.CStr(), &entry) == 0) return true;
    if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) return true;
  }
  return ReplaceDataFile(path, bytes);
}
