// Loading a simulated card library of the build (build/drivers) and reaching its calls.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

// The library `name` of the build's drivers folder, loaded once per test program.
inline void* SimLibrary(const char* name) {
  void* handle = dlopen((std::string(ZAN_BUILD_DIR) + "/drivers/" + name).c_str(), RTLD_NOW);
  EXPECT_NE(handle, nullptr) << dlerror();
  return handle;
}

// The entry `name` of `handle` as a function pointer of type F.
template <typename F>
F SimCall(void* handle, const char* name) {
  F entry = reinterpret_cast<F>(dlsym(handle, name));
  EXPECT_NE(entry, nullptr) << name;
  return entry;
}
