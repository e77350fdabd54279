// Installation of the embedded starter library into the library folders.
#include "starter/files/starter_files.h"

#include <string>
#include <string_view>

#include "model/data_folder.h"
#include "model/files.h"

namespace {

constexpr std::string_view kInstruments = "instruments/";
constexpr std::string_view kMacros = "macros/";

// A library folder given relative (a hand-edited setting) would put the files wherever the
// program happens to start: such a folder gets none.
bool IsAbsolute(const TStr& folder) {
  return folder.Length() > 0 && folder.CStr()[0] == '/';
}

}  // namespace

bool InstallStarterLibrary(const TStr& instrumentFolder, const TStr& macroFolder) {
  bool written = true;
  for (const TEmbeddedFile& file : StarterFiles()) {
    const std::string_view name(file.name);
    const bool instrument = name.starts_with(kInstruments);
    const std::string_view base = name.substr((instrument ? kInstruments : kMacros).size());
    const TStr& folder = instrument ? instrumentFolder : macroFolder;
    if (!IsAbsolute(folder)) {
      written = false;
      continue;
    }
    const TStr path = JoinPath(folder, TStr(std::string(base).c_str()));
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()),
                                 file.bytes.size());
    written = WriteDataFileIfMissing(path, bytes) && written;
  }
  return written;
}
