// Loading libzanx.so as a host does: dlopen, then the four exports of zanx.h by name.
//
// Shared by zanhost and the tests that play host. Any thread.
#pragma once

#include <string>

#include "platform/host/zanx.h"

struct TZanxLibrary {
  void* handle = nullptr;
  ZanxCreateFn create = nullptr;
  ZanxDestroyFn destroy = nullptr;
  ZanxTransformFn transform = nullptr;
  ZanxSetFormatFn setFormat = nullptr;
};

// Opens the library at `path` and looks up its exports; false with the reason in `error` (and
// the library closed again) when it cannot be loaded or lacks one of them.
bool OpenZanxLibrary(const std::string& path, TZanxLibrary& library, std::string& error);
