// The WAV commands of tape and sample modules, one implementation for the module boxes
// (kCmBoxWav...) and the panels' file controls (kCmCtrlWav...): import a WAV file into the
// module's sample memory, export the memory to a file, read its file again, write it back to
// its file.
//
// The sample memory does the reading and writing, with its file dialogs and messages
// (ISampleBuffer). Here the command is enabled as the memory reports, and afterwards the module
// follows the memory: it keeps the full path of the sample's file (what module files and
// copies store to find the sample again), its panel control shows the file, and the ensemble
// counts as changed, as these commands record no undo step.
//
// User-interface thread only; never under the engine lock (the commands show message boxes).
#pragma once

class KSModul;

// In the order of both menus' command ids.
enum class TWavCommand { Import, Export, Reload, Overwrite };

// Import for any module with sample memory; Export when the memory holds data; Reload and
// Overwrite when it holds data read from or written to a file. False for other kinds.
bool IsWavCommandEnabled(KSModul& module, TWavCommand command);
// Runs the command on the module's sample memory; nothing for other kinds.
void RunWavCommand(KSModul& module, TWavCommand command);
