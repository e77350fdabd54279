// TDsLibrary: libzands.so, loaded at run time, with its nine entry points; the helpers every
// run-time library of the drivers loads with.
//
// The sound-card port lists and opens the library's devices only when the library loads and
// all nine entry points are there; the optional tenth, DsSetLayout, is used where it is there.
// A missing library is reported to the user; a library that lacks one of the nine is left
// unused without a message.
#pragma once

#include <memory>
#include <string>

#include "base/str.h"
#include "platform/dsound/zands.h"

inline constexpr char kDsLibraryName[] = "libzands.so";
inline constexpr char kDsMissingText[] =
    "libzands.so is missing. Please install this version again. If problem persits contact "
    "us: https://zandorine.invalid/support";

struct TDsLibrary {
  int (*GetNumDevices)();
  const char* (*GetDeviceName)(int);
  int (*Open)(int, void*);
  void (*Close)();
  void (*Start)();
  void (*Stop)();
  TDsRegion* (*Lock)(int);
  void (*UnLock)();
  int (*GetNumSamplesAhead)();
  void (*SetLayout)(int, int) = nullptr;  // optional: null when the library lacks it
  void* handle = nullptr;

  ~TDsLibrary();
};

// The folder of the running program, where its run-time libraries lie.
std::string ExecutableFolder();
// The entry point `name` of a loaded library as `entry`; false when it lacks it.
bool TakeEntry(void* handle, const char* name, void*& entry);
template <typename F>
bool TakeEntry(void* handle, const char* name, F& entry) {
  void* address = nullptr;
  const bool found = TakeEntry(handle, name, address);
  entry = reinterpret_cast<F>(address);
  return found;
}

// Loads libzands.so from `folder` (empty: the executable's folder). Null when it is missing
// (then `message` holds kDsMissingText) or lacks an entry point (then `message` stays empty).
std::unique_ptr<TDsLibrary> LoadDirectSoundSupport(const std::string& folder, TStr& message);
