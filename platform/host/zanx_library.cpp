// Loading libzanx.so and finding its exports.
#include "platform/host/zanx_library.h"

#include <dlfcn.h>

// Starts from an empty record, so every failure leaves all five fields null. RTLD_NOW resolves all
// of the library's undefined symbols during dlopen, so a missing dependency fails here rather than
// at a first call; RTLD_LOCAL keeps its symbols out of the lookup of later loaded libraries.
bool OpenZanxLibrary(const std::string& path, TZanxLibrary& library, std::string& error) {
  library = TZanxLibrary{};
  library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) {
    error = dlerror();
    return false;
  }
  library.create = reinterpret_cast<ZanxCreateFn>(dlsym(library.handle, "CreateZandorineWindow"));
  library.destroy =
      reinterpret_cast<ZanxDestroyFn>(dlsym(library.handle, "DestroyZandorineWindow"));
  library.transform = reinterpret_cast<ZanxTransformFn>(dlsym(library.handle, "AudioTransform"));
  library.setFormat = reinterpret_cast<ZanxSetFormatFn>(dlsym(library.handle, "SetAudioFormat"));
  // All four exports must resolve. If one is missing, the library is closed and the record
  // cleared, so a caller never holds a partly filled record.
  if (library.create && library.destroy && library.transform && library.setFormat) return true;
  error = path + " does not export the plug-in interface";
  dlclose(library.handle);
  library = TZanxLibrary{};
  return false;
}
