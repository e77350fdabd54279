// Loading the simulated card libraries of the build (build/drivers) and reaching their calls:
// the card calls and the simulations' control calls, as tables of function pointers.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/aw8/aw8_sim.h"
#include "platform/zanboard/zanboard_sim.h"

// The library `name` of the build's drivers folder, loaded once per test program.
inline void* SimLibrary(const char* name) {
  // RTLD_NOW binds every symbol while loading, so a library with an unresolved reference fails
  // here rather than at its first call. EXPECT_NE (not ASSERT) lets the test go on with a null
  // handle; the dlerror() text is streamed only when the check fails.
  void* handle = dlopen((std::string(ZAN_BUILD_DIR) + "/drivers/" + name).c_str(), RTLD_NOW);
  EXPECT_NE(handle, nullptr) << dlerror();
  return handle;
}

// The entry `name` of `handle` as a function pointer of type F.
template <typename F>
F SimCall(void* handle, const char* name) {
  // dlsym looks up the exact exported symbol name and returns void*, which POSIX lets a program
  // cast to a function pointer. F must match the real signature, which the decltype of the header
  // declaration gives at each use below.
  F entry = reinterpret_cast<F>(dlsym(handle, name));
  EXPECT_NE(entry, nullptr) << name;
  return entry;
}

// libzanaw8.so's calls.
struct TAw8Calls {
  // Default member initializers run in declaration order, so h is loaded before any SimCall below
  // reads it; moving h after them would hand dlsym an unset handle.
  void* h = SimLibrary("libzanaw8.so");
  // decltype(&SupportedAW8) takes the pointer type from the declaration in aw8_sim.h, so a changed
  // signature there changes this field with it. The string must equal the symbol as the library
  // exports it, or the lookup fails.
  decltype(&SupportedAW8) supported = SimCall<decltype(supported)>(h, "SupportedAW8");
  decltype(&SetBufferLenAW8) setBufferLen = SimCall<decltype(setBufferLen)>(h, "SetBufferLenAW8");
  decltype(&OpenAW8) open = SimCall<decltype(open)>(h, "OpenAW8");
  decltype(&StartAW8) start = SimCall<decltype(start)>(h, "StartAW8");
  decltype(&StopAW8) stop = SimCall<decltype(stop)>(h, "StopAW8");
  decltype(&CloseAW8) close = SimCall<decltype(close)>(h, "CloseAW8");
  // From here on the entries are the simulation's own control calls (reset, presence, timing,
  // stepping, input and inspection), used by tests to drive the simulated card and check what the
  // card calls did.
  decltype(&aw8SimReset) reset = SimCall<decltype(reset)>(h, "aw8SimReset");
  decltype(&aw8SimSetPresent) setPresent = SimCall<decltype(setPresent)>(h, "aw8SimSetPresent");
  decltype(&aw8SimSetTimed) setTimed = SimCall<decltype(setTimed)>(h, "aw8SimSetTimed");
  decltype(&aw8SimSetReportedLength) setLength =
      SimCall<decltype(setLength)>(h, "aw8SimSetReportedLength");
  decltype(&aw8SimStep) step = SimCall<decltype(step)>(h, "aw8SimStep");
  decltype(&aw8SimSetInput) setInput = SimCall<decltype(setInput)>(h, "aw8SimSetInput");
  decltype(&aw8SimReadArea) readArea = SimCall<decltype(readArea)>(h, "aw8SimReadArea");
  decltype(&aw8SimReadSecond) readSecond = SimCall<decltype(readSecond)>(h, "aw8SimReadSecond");
  decltype(&aw8SimBlocks) blocks = SimCall<decltype(blocks)>(h, "aw8SimBlocks");
  decltype(&aw8SimIsOpen) isOpen = SimCall<decltype(isOpen)>(h, "aw8SimIsOpen");
  decltype(&aw8SimIsStarted) isStarted = SimCall<decltype(isStarted)>(h, "aw8SimIsStarted");
  decltype(&aw8SimOpenCount) openCount = SimCall<decltype(openCount)>(h, "aw8SimOpenCount");
  decltype(&aw8SimLastOpen) lastOpen = SimCall<decltype(lastOpen)>(h, "aw8SimLastOpen");
  decltype(&aw8SimBufferLen) bufferLen = SimCall<decltype(bufferLen)>(h, "aw8SimBufferLen");
};

// libzanboard.so's calls.
struct TBoardCalls {
  // Same pattern as TAw8Calls: the handle first, then each entry resolved from it in declaration
  // order, with types taken from zanboard_sim.h.
  void* h = SimLibrary("libzanboard.so");
  decltype(&zanBoardCaps) caps = SimCall<decltype(caps)>(h, "zanBoardCaps");
  decltype(&zanBoardOpen) open = SimCall<decltype(open)>(h, "zanBoardOpen");
  decltype(&zanBoardStart) start = SimCall<decltype(start)>(h, "zanBoardStart");
  decltype(&zanBoardSampleRate) rate = SimCall<decltype(rate)>(h, "zanBoardSampleRate");
  decltype(&zanBoardClose) close = SimCall<decltype(close)>(h, "zanBoardClose");
  // The entries from here on are the board simulation's control and inspection calls, not card
  // calls.
  decltype(&zanBoardSimReset) reset = SimCall<decltype(reset)>(h, "zanBoardSimReset");
  decltype(&zanBoardSimSetPresent) setPresent =
      SimCall<decltype(setPresent)>(h, "zanBoardSimSetPresent");
  decltype(&zanBoardSimSetCaps) setCaps = SimCall<decltype(setCaps)>(h, "zanBoardSimSetCaps");
  decltype(&zanBoardSimSetNeverAnswers) setNever =
      SimCall<decltype(setNever)>(h, "zanBoardSimSetNeverAnswers");
  decltype(&zanBoardSimSetTimed) setTimed = SimCall<decltype(setTimed)>(h, "zanBoardSimSetTimed");
  decltype(&zanBoardSimStep) step = SimCall<decltype(step)>(h, "zanBoardSimStep");
  decltype(&zanBoardSimReadTaken) readTaken =
      SimCall<decltype(readTaken)>(h, "zanBoardSimReadTaken");
  decltype(&zanBoardSimTaken) taken = SimCall<decltype(taken)>(h, "zanBoardSimTaken");
  decltype(&zanBoardSimIsOpen) isOpen = SimCall<decltype(isOpen)>(h, "zanBoardSimIsOpen");
  decltype(&zanBoardSimRateCode) rateCode = SimCall<decltype(rateCode)>(h, "zanBoardSimRateCode");
  decltype(&zanBoardSimRateCalls) rateCalls =
      SimCall<decltype(rateCalls)>(h, "zanBoardSimRateCalls");
  decltype(&zanBoardSimOpenCount) openCount =
      SimCall<decltype(openCount)>(h, "zanBoardSimOpenCount");
  decltype(&zanBoardSimOpenFrames) openFrames =
      SimCall<decltype(openFrames)>(h, "zanBoardSimOpenFrames");
  decltype(&zanBoardSimOpenMode) openMode = SimCall<decltype(openMode)>(h, "zanBoardSimOpenMode");
};
