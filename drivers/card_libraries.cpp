// Loading libzanaw8.so and libzanboard.so.
#include "drivers/card_libraries.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "drivers/ds_library.h"

namespace {

// A library loaded once, with its table filled when every entry point is there.
template <typename Table>
struct TLoaded {
  // Set before the library is opened, so a missing library or entry point is looked for only once
  // per run and every later call returns the same table, handle and completeness.
  bool tried = false;
  void* handle = nullptr;
  bool complete = false;
  Table table{};
};

// RTLD_NOW resolves every symbol at load, so a library with an unresolved dependency fails here
// instead of at a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
void* Open(const char* name) {
  const std::string folder = CardEnv().folder.empty() ? ExecutableFolder() : CardEnv().folder;
  return dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

TLoaded<TAw8Library>& Aw8() {
  static TLoaded<TAw8Library> loaded;
  if (!loaded.tried) {
    loaded.tried = true;
    loaded.handle = Open(kAw8LibraryName);
    TAw8Library& t = loaded.table;
    void* h = loaded.handle;
    // The && chain stops at the first missing entry, leaving the later table entries null; the
    // handle stays set even when the table is incomplete.
    loaded.complete = h && TakeEntry(h, "SupportedAW8", t.Supported) &&
                      TakeEntry(h, "SetBufferLenAW8", t.SetBufferLen) &&
                      TakeEntry(h, "OpenAW8", t.Open) && TakeEntry(h, "StartAW8", t.Start) &&
                      TakeEntry(h, "StopAW8", t.Stop) && TakeEntry(h, "CloseAW8", t.Close);
  }
  return loaded;
}

TLoaded<TBoardLibrary>& Board() {
  static TLoaded<TBoardLibrary> loaded;
  if (!loaded.tried) {
    loaded.tried = true;
    loaded.handle = Open(kBoardLibraryName);
    TBoardLibrary& t = loaded.table;
    void* h = loaded.handle;
    loaded.complete =
        h && TakeEntry(h, "zanBoardCaps", t.Caps) && TakeEntry(h, "zanBoardOpen", t.Open) &&
        TakeEntry(h, "zanBoardStart", t.Start) &&
        TakeEntry(h, "zanBoardSampleRate", t.SampleRate) && TakeEntry(h, "zanBoardClose", t.Close);
  }
  return loaded;
}

}  // namespace

TCardEnv& CardEnv() {
  static TCardEnv env;
  return env;
}

// The first of the two Aw8() calls does the loading; the second only reads the result.
const TAw8Library* Aw8Library() {
  return Aw8().complete ? &Aw8().table : nullptr;
}

const TBoardLibrary* BoardLibrary() {
  return Board().complete ? &Board().table : nullptr;
}

void* Aw8LibraryHandle() {
  return Aw8().handle;
}

void* BoardLibraryHandle() {
  return Board().handle;
}

// A sleep set in CardEnv replaces the real wait, so tests can run a port's settling waits without
// waiting.
void CardSleep(int ms) {
  if (CardEnv().sleep) {
    CardEnv().sleep(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}
