// Fixtures of the tests that use libzanx.so as a host does: a private home whose start-up
// ensemble loops Audio In to Audio Out (so blocks at factor 1 come back bit for bit), the
// library loaded with dlopen from the build folder, WAV files for zanhost and a way to run
// zanhost (or this test program) as a process of its own.
//
// These programs are Qt-free: the toolkit lives inside the library, on its own thread.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/host/zanx_library.h"

namespace fs = std::filesystem;

// The process's private home: XDG_CONFIG_HOME and XDG_DATA_HOME in a temporary folder made
// once, ZAN_PROMPTER=stderr, with "ReloadLastEns" on and "ActPath" naming the loop ensemble.
// Removed at exit.
struct TPlugInHome {
  fs::path root;
  fs::path loopEnsemble;
};
const TPlugInHome& PlugInHome();

// Opens libzanx.so of the build folder (again; it stays loaded) and looks its exports up;
// fails the test when it cannot.
TZanxLibrary OpenZanx();
std::string ZanxPath();

// A test that starts with no window open and closes any it leaves.
class PlugInTest : public ::testing::Test {
 protected:
  void SetUp() override { zanx = OpenZanx(); }
  void TearDown() override { zanx.destroy(0); }

  // A block of `frames` frames of a pattern through AudioTransform; true when it came back
  // bit for bit.
  bool RoundTrip(bool isFloat, int channels, uint32_t frames, int seed = 0);

  TZanxLibrary zanx;
};

ZanxFormat FormatRecord(uint16_t tag, uint16_t channels, uint32_t rate);

// Samples of a test signal: `frames` frames of `channels`, different for each seed.
std::vector<int16_t> Pattern16(uint32_t frames, int channels, int seed = 0);
std::vector<float> PatternFloat(uint32_t frames, int channels, int seed = 0);

// How RunProcess runs a program: the environment changed by `env` (an empty value removes
// the variable); after `signalAfterMs` (when above 0) it is sent `signal`; its standard error
// and output go to `errorFile` and `outputFile` when they are named.
struct TProcessRun {
  std::map<std::string, std::string> env;
  int signalAfterMs = 0;
  int signal = SIGINT;
  std::string errorFile;
  std::string outputFile;
};

// Runs `program` with `args`. The exit status, or -1 when it did not end by itself.
int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const TProcessRun& run);
// RunProcess in two steps, for programs that run at the same time: StartProcess starts it
// (`signalAfterMs` is not used) and returns its process id; WaitProcess waits for it to end
// and returns what RunProcess would.
pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const TProcessRun& run);
int WaitProcess(pid_t process);
int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {}, int interruptAfterMs = 0);

// A private X server (Xvfb) on a display number it chooses itself, ended with the object.
// Display() is ":N", or empty when Xvfb is not installed or did not start within 10 s.
class TXvfbServer {
 public:
  TXvfbServer();
  ~TXvfbServer();
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;
  const std::string& Display() const { return display; }

 private:
  pid_t process = 0;
  std::string display;
};
