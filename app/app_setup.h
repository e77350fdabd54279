// TAppSetup: what differs between the standalone program and the plug-in, handed to the
// application object.
//
// Both deliverables run the same application and main window. They differ in whether the user
// may close the window from inside (the plug-in refuses until the host allows it), the engine
// factory with its audio ports, the port items of the menu and the question which port kinds
// are usable, the MIDI backend, the main menu's table, the window maker, the start-up file and
// a hook run at the end of start-up (the plug-in sets the event its host waits for there) and
// the handler of the messages the plug-in posts its main window from its host's threads.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/str.h"
#include "model/audio_in_out.h"
#include "platform/midi/midi_backend.h"
#include "platform/ui/menu_types.h"

class KEnsemble;
class TEnsembleWindow;
struct TMsg;
class TFrameWindow;
class TWindowMaker;

enum class TAppMode { Standalone, PlugIn };

// The plug-in's own messages to its main window (WParam and LParam are the plug-in's): a call
// its host's thread waits for, and the close its host requested.
inline constexpr unsigned WM_HOST_CALL = 1128;
inline constexpr unsigned WM_HOST_CLOSE = 1129;

struct TAppSetup {
  TAppMode mode = TAppMode::Standalone;
  // How ensembles make their engine and drivers.
  const TEngineFactory* engine = nullptr;
  // Whether port `kind` is usable while the port in use has `currentKind`.
  std::function<int(int kind, int currentKind)> isAudioPortSupported;
  // The port kinds with an item (kCmAudioPortBase + kind) in the "Audio &Port" pop-up: {1, 2, 3}
  // or {4}.
  std::vector<int> portKinds;
  // Makes the MIDI backend the ensemble's MIDI thread and output use.
  std::function<std::unique_ptr<IMidiBackend>()> newMidiBackend;
  // The main menu (kMainMenuId).
  std::span<const TMenuRecord> mainMenu;
  // Makes the window maker of the main window (null: the application's own).
  std::function<std::unique_ptr<TWindowMaker>(TFrameWindow& mainWindow, KEnsemble& ensemble)>
      newWindowMaker;
  // The ensemble file named on the command line (empty: none).
  TStr startupFile;
  // Runs at the end of start-up, once the start-up ensemble is open.
  std::function<void(TEnsembleWindow& window)> started;
  // Handles WM_HOST_CALL and WM_HOST_CLOSE (null: they are ignored).
  std::function<void(TEnsembleWindow& window, const TMsg& msg)> hostMessage;
};
