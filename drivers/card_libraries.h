// The card libraries of the Audiowerk8 and DSP board ports, loaded at run time, and what the
// two ports use of their surroundings.
//
// libzanaw8.so and libzanboard.so are looked for in the program's folder (or CardEnv().folder)
// and loaded once per run, on first use, and never unloaded: a card's own threads may still
// run inside them. A missing library, or one that lacks an entry point, means "no card": the
// port's probe answers 0 and nothing is reported.
//
// User-interface thread (loading); the tables are read-only afterwards.
#pragma once

#include <functional>
#include <string>

#include "drivers/card_ports.h"
#include "platform/aw8/aw8.h"
#include "platform/zanboard/zanboard.h"

inline constexpr char kAw8LibraryName[] = "libzanaw8.so";
inline constexpr char kBoardLibraryName[] = "libzanboard.so";

struct TAw8Library {
  int (*Supported)(int);
  void (*SetBufferLen)(int);
  int (*Open)(const Aw8OpenBlock*);
  void (*Start)();
  void (*Stop)();
  void (*Close)();
};

struct TBoardLibrary {
  void (*Caps)(ZanBoardCaps*);
  int (*Open)(uint16_t*, int, int, ZanBoardNotify, void*, ZanBoardHandle*, int);
  void (*Start)(ZanBoardHandle, int);
  void (*SampleRate)(ZanBoardHandle, uint16_t);
  void (*Close)(ZanBoardHandle);
};

// Set before the first probe; tests replace parts of it.
struct TCardEnv {
  std::string folder;                 // empty: the program's folder
  std::function<void(int ms)> sleep;  // the ports' settling waits; null: a real sleep
  // The settings dialogs (set by the program); null: none.
  std::function<void(IAw8Port&)> aw8Dialog;
  std::function<void(IZanBoardPort&)> boardDialog;
};
TCardEnv& CardEnv();

// The loaded library; null when it is missing or incomplete.
const TAw8Library* Aw8Library();
const TBoardLibrary* BoardLibrary();
// The loaded library's handle for dlsym (tests reach the simulations' control calls); null
// when it is not loaded.
void* Aw8LibraryHandle();
void* BoardLibraryHandle();

// Sleeps `ms` through CardEnv().sleep.
void CardSleep(int ms);
