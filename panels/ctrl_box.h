// The control box: the small tool window that runs and stops audio, shows the state of the
// audio ports, the processor usage and MIDI activity, sets the current instrument's voices
// and the sample rate, switches the hints, and handles the processor overload.
//
// Exactly one is made, by the main window's set-up, through CreateCtrlBox; the main window
// calls it through ICtrlBox. It stays above the main window (owned by it, on top, never
// activated when shown). Commands it does not carry out itself (stop/run audio from the menu,
// CPU usage, panels and structures, the control box and hints toggles) go to the main frame,
// so this folder never depends on the application's classes.
//
// The audio thread never posts: the box's 100-ms tick polls the engine's overload notice and
// posts itself message 1081 for it (PostOverload does the same from any thread). The same tick
// polls the audio port's device (IAudioInOut::PollDevice, which tells the user once when
// output or input stops) and shows its state in the status display beside the usage text:
// "Output stopped", "Input stopped", or "Underrun" for three seconds after the device
// underran or a block came when it had all but run dry (a dropout); a stop shows there while
// the message box that tells it is still open.
//
// Settings: "ControlX", "ControlY" (a hidden box is kept 5000 pixels to the left, so one
// stored below -500 starts hidden) and "ShowHints" (default 1: hints on).
//
// User-interface thread, except PostOverload.
#pragma once

#include <span>
#include <vector>

#include "base/str.h"
#include "resources/command_ids.h"

class KEnsemble;
class TFrameWindow;

// The box's own message; its gadget ids are kCmCtrlBox... and kCtrlBoxLamp... (command_ids.h).
inline constexpr unsigned WM_CTRLBOX_OVERLOAD = 1081;
// Lamp states.
inline constexpr int kLampOff = 0;
inline constexpr int kLampActive = 1;
inline constexpr int kLampOverload = 2;
inline constexpr int kLampClipping = 3;

class ICtrlBox {
 public:
  // Shown: hide; hidden: show.
  virtual void ToggleShow() = 0;
  // Running: stop audio; stopped: put the ensemble back into the engine and run it.
  virtual void ToggleAudio() = 0;
  // Hints on or off: the button, main-menu item kCmShowHints and the global hint switch follow.
  virtual void ToggleHints() = 0;
  // Every open panel comes to the top.
  virtual void AllPanelsToFront() = 0;
  // Every structure window of the ensemble closes.
  virtual void CloseAllStructures() = 0;
  // Posts the overload notice (message 1081) to the box. Any thread.
  virtual void PostOverload() = 0;
  // The voices selector shows `voices` (0: no instrument, the selector disabled).
  virtual void SetVoices(int voices) = 0;
  // Selects the rate selector's item of a port rate code (engine/rates.h).
  virtual void SelectSampleRate(int code) = 0;
  // Refills the rate selector with the list of the port's kind and selects its rate.
  virtual void FillSampleRates() = 0;
  // Replaces the rate selector's items (the plug-in's host rates).
  virtual void SetRateTexts(std::span<const TStr> texts) = 0;

  // --- What the box shows (tests, the main window) -------------------------------------------
  virtual bool IsAudioRunning() const = 0;
  virtual bool IsShown() const = 0;
  virtual bool AreHintsOn() const = 0;
  // The state of lamp `id` (kCtrlBoxLamp...).
  virtual int GetLampState(int id) const = 0;
  virtual TStr GetUsageText() const = 0;
  virtual TStr GetStatusText() const = 0;
  virtual std::vector<TStr> GetRateItems() const = 0;
  virtual int GetRateSelection() const = 0;    // -1: none
  virtual int GetVoicesSelection() const = 0;  // -1: none (disabled)

  virtual ~ICtrlBox() = default;
  virtual void Destroy() = 0;
};

// Makes and shows (unless stored hidden) the control box of `mainFrame`, which shows
// `ensemble`; the frame's menu items kCmStopAudio, kCmShowControlBox and kCmShowHints follow the
// box's state.
ICtrlBox* CreateCtrlBox(TFrameWindow& mainFrame, KEnsemble& ensemble);
