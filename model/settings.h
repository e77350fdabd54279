// Settings access: the application's one settings key and its typed values.
//
// Every setting of the program is a named value under one key that the entry code opens once
// ("Software\Velloran\Zandorine15"). Reads take a default that is returned whenever the value
// is missing, holds the other type, or cannot be read, so a read never fails visibly. Writes and
// deletes go to disk at once; the first one that fails after the key was opened (once per run)
// tells the user with a message box. Before the key is opened, reads give their defaults and
// writes do nothing. Value names compare case-insensitively (ASCII).
//
// Thread-safe: the UI thread reads and writes, the MIDI input thread may read (a write failure
// is told through the prompter, which only the UI thread calls).
#pragma once

#include "base/str.h"

// Opens (or replaces) the application key; the key's file is created with the first write.
void OpenAppRegKey(const TStr& keyPath);
// Closes the key: afterwards reads give defaults and writes do nothing again. For tests and the
// end of the process.
void CloseAppRegKey();

// The value's 32-bit number, or `def`.
int ReadRegInt(const char* name, int def);
// The value's text, or a copy of `def`. An empty stored text reads as empty, not as `def`.
TStr ReadRegStr(const char* name, const TStr& def);

// Store the value as a number or a text, replacing a value of either type.
void WriteRegInt(const char* name, int value);
void WriteRegStr(const char* name, const TStr& value);
void DeleteRegValue(const char* name);
