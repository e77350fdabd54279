// Loading libzands.so.
#include "drivers/ds_library.h"

#include <dlfcn.h>

#include <filesystem>

std::string ExecutableFolder() {
  std::error_code error;
  // With the error_code overload a failed read gives an empty path, and so an empty folder.
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

bool TakeEntry(void* handle, const char* name, void*& entry) {
  // The entry is overwritten either way: null when the library lacks the name.
  entry = dlsym(handle, name);
  return entry != nullptr;
}

// Closes the library whenever a TDsLibrary is destroyed, including one LoadDirectSoundSupport
// drops for a missing entry point.
TDsLibrary::~TDsLibrary() {
  if (handle) dlclose(handle);
}

std::unique_ptr<TDsLibrary> LoadDirectSoundSupport(const std::string& folder, TStr& message) {
  const std::string path = (folder.empty() ? ExecutableFolder() : folder) + "/" + kDsLibraryName;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    message = kDsMissingText;
    return nullptr;
  }
  auto library = std::make_unique<TDsLibrary>();
  library->handle = handle;
  TDsLibrary& l = *library;
  const bool complete =
      TakeEntry(handle, "DsGetNumDevices", l.GetNumDevices) &&
      TakeEntry(handle, "DsGetDeviceName", l.GetDeviceName) &&
      TakeEntry(handle, "DsOpen", l.Open) && TakeEntry(handle, "DsClose", l.Close) &&
      TakeEntry(handle, "DsStart", l.Start) && TakeEntry(handle, "DsStop", l.Stop) &&
      TakeEntry(handle, "DsLock", l.Lock) && TakeEntry(handle, "DsUnLock", l.UnLock) &&
      TakeEntry(handle, "DsGetNumSamplesAhead", l.GetNumSamplesAhead);
  // Dropping the unique_ptr closes the handle, and `message` stays empty.
  if (!complete) return nullptr;
  // Its result is ignored: when the name is missing SetLayout stays null, and OpenOutput skips it.
  TakeEntry(handle, "DsSetLayout", l.SetLayout);
  return library;
}
