// Loading libzands.so.
#include "drivers/ds_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

std::string ExecutableFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

template <typename F>
bool Take(void* handle, const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(handle, name));
  return entry != nullptr;
}

}  // namespace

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
  const bool complete = Take(handle, "DsGetNumDevices", l.GetNumDevices) &&
                        Take(handle, "DsGetDeviceName", l.GetDeviceName) &&
                        Take(handle, "DsOpen", l.Open) && Take(handle, "DsClose", l.Close) &&
                        Take(handle, "DsStart", l.Start) && Take(handle, "DsStop", l.Stop) &&
                        Take(handle, "DsLock", l.Lock) && Take(handle, "DsUnLock", l.UnLock) &&
                        Take(handle, "DsGetNumSamplesAhead", l.GetNumSamplesAhead);
  if (!complete) return nullptr;
  return library;
}
