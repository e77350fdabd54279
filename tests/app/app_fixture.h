// Fixtures of the application tests: a private home (settings and data folders), a prompter
// that answers as scripted and records every box, a fake MIDI backend, a fake audio port whose
// kind, board rates, channels, settings dialog and usage flags a test sets, and a main window
// made the way the application makes it (without running its message loop).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ensemble_window.h"
#include "app/zandori_app.h"
#include "base/prompter.h"
#include "engine/driver_base.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/midi/fake_backend.h"
#include "platform/ui/desktop.h"
#include "tests/model/temp_home.h"

// What the next fake port is made with.
struct TFakePortSettings {
  int kind = kDriverNone;
  bool boardRates = false;
  int inputs = 2;
  int outputs = 2;
  bool settingsDialog = false;
  // Usage flags the control box polls.
  bool overloaded = false;
  bool overloadNotice = false;
  bool inputClip = false;
  bool outputClip = false;
  float usage = 0.0f;
  // What the device reports, and how often the box asked it to tell; `onPoll` stands for what
  // the port does when asked (noting a stop and telling it in a modal box).
  TDeviceStatus device;
  int devicePolls = 0;
  std::function<void()> onPoll;
};
TFakePortSettings& FakePortSettings();

class TFakePort final : public TAudioInOut {
 public:
  explicit TFakePort(KEnsemble& ensemble);

  int GetKind() const override { return settings.kind; }
  int GetNumOutputs() const override { return settings.outputs; }
  int GetNumInputs() const override { return settings.inputs; }
  bool HasBoardRates() const override { return settings.boardRates; }
  bool HasSettings() const override { return settings.settingsDialog; }
  void ShowSettings(int flag) override { settingsShown.push_back(flag); }
  void ResetBuffers() override {}
  void EnableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableInput(int) override {}
  void DisableOutput(int) override {}
  bool IsOverloaded() const override { return FakePortSettings().overloaded; }
  bool TakeOverloadNotice() override {
    return std::exchange(FakePortSettings().overloadNotice, false);
  }
  bool TakeInputClipFlag() override { return FakePortSettings().inputClip; }
  bool TakeOutputClipFlag() override { return FakePortSettings().outputClip; }
  float GetUsage() const override { return FakePortSettings().usage; }
  TDeviceStatus GetDeviceStatus() const override { return FakePortSettings().device; }
  void PollDevice() override {
    ++FakePortSettings().devicePolls;
    if (FakePortSettings().onPoll) FakePortSettings().onPoll();
  }

  std::vector<int> settingsShown;
  int pauses = 0;  // the running device was paused (the first Suspend)

 protected:
  void DeviceStart() override {}
  void DeviceStop() override {}
  void DevicePause() override { ++pauses; }
  void DeviceResume() override {}
  void DeviceRateChanged() override {}
  void DeviceBlockDone() override {}

 private:
  const TFakePortSettings settings;
};

// Kind 0 and every kind listed in UsableFakeKinds make a fake port of that kind; the board's
// (kind 1) has board rates.
const TEngineFactory& FakePortFactory();
std::vector<int>& UsableFakeKinds();

// Answers message boxes from a queue (IDNO when empty), save dialogs with `savePath` (cancelled
// when empty) and open dialogs with `openPath`.
class TScriptedPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override;
  bool OpenFileDialog(const TFileDialogRequest& request, TStr& path) override;
  bool SaveFileDialog(const TFileDialogRequest& request, TStr& path) override;
  // The texts of the boxes shown that start with `start`.
  int Count(const std::string& start) const;

  std::deque<int> answers;
  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<unsigned> styles;
  TStr savePath;
  TStr openPath;
  TStr openedIn;  // the folder the last open dialog started in
  int saveDialogs = 0;
};

// A desktop whose screens are one 1024 x 768 screen at (0, 0), whose mouse stands where the test
// puts it, and which records documents.
class TFakeDesktop final : public IDesktop {
 public:
  TPoint GetCursorPos() override { return cursor; }
  int GetSystemMetrics(int) override { return 0; }
  bool IsOnScreen(const TRect& rect) override;
  bool OpenDocument(const TStr& path) override;

  std::vector<std::string> opened;
  bool opens = true;
  TPoint cursor;  // where the mouse is said to be, in screen coordinates
};

class AppFixture : public ::testing::Test, protected TempHome {
 protected:
  AppFixture();
  ~AppFixture() override;

  // Makes the main window as the application does, creates it and runs the start-up.
  TEnsembleWindow& Start();
  // Closes the window (the save query may refuse) and deletes it when it closed.
  bool Close();
  // Lets posted messages and timers run.
  static void Pump(int rounds = 3);
  bool Enabled(int command);
  // Checked in the menu, or by the command's enabler.
  int Checked(int command);
  TStr MenuText(int command);

  KEnsemble& Ensemble() { return window->GetEnsemble(); }
  KSModul& Root() { return Ensemble().GetRoot(); }
  // Adds a module to the root and marks the ensemble changed, as an edit would.
  KSModul& AddModule(int group = 0, int index = 88);

  TAppSetup setup;
  TScriptedPrompter prompter;
  TFakeDesktop desktop;
  std::vector<std::string> midiInputs;
  TFakeMidiBackend* midi = nullptr;  // owned by the window
  std::unique_ptr<zandoriApp> app;
  TEnsembleWindow* window = nullptr;

 private:
  IPrompter* oldPrompter;
  IDesktop* oldDesktop;
};
