// The plug-in tests' home, library, patterns and child processes.
#include "tests/plugin/exports/plugin_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/engine_core.h"
#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/settings.h"
#include "model/smodul.h"

namespace {

constexpr const char* kAppKey = "Software\\Velloran\\Zandorine15";

// Audio In left and right into Audio Out left and right.
void WriteLoopEnsemble(const fs::path& path) {
  KEnsemble ensemble(EngineFactory());
  ensemble.AddAudioModules(true);
  KSModul& in = *ensemble.GetAudioIn();
  KSModul& out = *ensemble.GetAudioOut();
  // Connects output ports 0 and 1 of Audio In to input ports 2 and 3 of Audio Out; ASSERT_EQ
  // returns from this void function on the first refusal, so the ensemble is then not saved.
  for (int c = 0; c < 2; ++c) ASSERT_EQ(out.GetInPort(2 + c)->Connect(*in.GetOutPort(c)), 0);
  ASSERT_TRUE(ensemble.SaveEnsemble(path.c_str()));
}

TPlugInHome MakeHome() {
  TPlugInHome home;
  home.root = fs::temp_directory_path() / ("zan_plugin_" + std::to_string(::getpid()));
  // Clears a folder left by an earlier process that had the same id, so each run starts from empty
  // config and data folders.
  fs::remove_all(home.root);
  fs::create_directories(home.root / "config");
  fs::create_directories(home.root / "data");
  setenv("XDG_CONFIG_HOME", (home.root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.root / "data").c_str(), 1);
  // The plug-in's boxes go to stderr and take their default buttons: no one answers here.
  setenv("ZAN_PROMPTER", "stderr", 1);
  home.loopEnsemble = home.root / "loop.ens";
  OpenAppRegKey(kAppKey);
  WriteLoopEnsemble(home.loopEnsemble);
  WriteRegInt("ReloadLastEns", 1);
  WriteRegStr("ActPath", home.loopEnsemble.c_str());
  CloseAppRegKey();
  return home;
}

// Removes the home at the end of the process that made it (not of its children).
struct THomeRemover {
  ~THomeRemover() {
    // Only the process whose id was recorded removes the folder, so a forked child that reaches
    // its static destructors leaves the parent's home in place.
    if (!root.empty() && ::getpid() == owner) fs::remove_all(root);
  }
  fs::path root;
  pid_t owner = 0;
};

// Standard error or output (`target`) into the file at `path`, unless the path is empty.
bool RedirectTo(const std::string& path, int target) {
  if (path.empty()) return true;
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // After dup2 the target descriptor refers to the file, so the original descriptor is closed and
  // the redirection stays.
  if (file < 0 || dup2(file, target) < 0) return false;
  close(file);
  return true;
}

}  // namespace

const TPlugInHome& PlugInHome() {
  // The remover is constructed before the home, so at exit it is destroyed after the home and
  // removes the folder last; MakeHome runs only on the first call.
  static THomeRemover remover;
  static const TPlugInHome home = MakeHome();
  remover.root = home.root;
  remover.owner = ::getpid();
  return home;
}

std::string ZanxPath() {
  return std::string(ZAN_BUILD_DIR) + "/plugin/libzanx.so";
}

TZanxLibrary OpenZanx() {
  // Builds the home first, so its environment variables and settings exist before the library is
  // opened.
  PlugInHome();
  TZanxLibrary zanx;
  std::string error;
  EXPECT_TRUE(OpenZanxLibrary(ZanxPath(), zanx, error)) << error;
  return zanx;
}

ZanxFormat FormatRecord(uint16_t tag, uint16_t channels, uint32_t rate) {
  // Tag 3 gets 4 bytes and 32 bits per sample, any other tag 2 bytes and 16 bits; for example, tag
  // 1, 2 channels and 44100 Hz give 4 bytes per frame and 176400 bytes per second.
  const uint16_t bytes = uint16_t((tag == 3 ? 4 : 2) * channels);
  return ZanxFormat{tag, channels, rate, rate * bytes, bytes, uint16_t(tag == 3 ? 32 : 16)};
}

std::vector<int16_t> Pattern16(uint32_t frames, int channels, int seed) {
  std::vector<int16_t> samples(size_t(frames) * channels);
  for (size_t i = 0; i < samples.size(); ++i) {
    // For seed 0, i = 0 gives 7919 % 60001 - 30000 = -22081; each seed changes the step between
    // samples.
    samples[i] = int16_t(int((i + 1) * (7919 + seed * 104729)) % 60001 - 30000);
  }
  return samples;
}

std::vector<float> PatternFloat(uint32_t frames, int channels, int seed) {
  std::vector<float> samples(size_t(frames) * channels);
  const std::vector<int16_t> base = Pattern16(frames, channels, seed);
  // Each float is the int16 sample of the same index divided by 30011, so a seed gives the same
  // shape in both sample types.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(base[i]) / 30011.0f;
  return samples;
}

bool PlugInTest::RoundTrip(bool isFloat, int channels, uint32_t frames, int seed) {
  if (isFloat) {
    std::vector<float> samples = PatternFloat(frames, channels, seed);
    const std::vector<float> sent = samples;
    const ZanxBlock block{samples.data(), frames};
    // Compares raw bytes rather than floats, so the check passes only when every sample comes back
    // bit for bit.
    return zanx.transform(&block) == 1 &&
           std::memcmp(samples.data(), sent.data(), sent.size() * 4) == 0;
  }
  std::vector<int16_t> samples = Pattern16(frames, channels, seed);
  const std::vector<int16_t> sent = samples;
  const ZanxBlock block{samples.data(), frames};
  return zanx.transform(&block) == 1 && samples == sent;
}

pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const TProcessRun& run) {
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& [name, value] : run.env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (!RedirectTo(run.errorFile, STDERR_FILENO) || !RedirectTo(run.outputFile, STDOUT_FILENO)) {
      // The child exits with 126 when redirection fails and with 127 when execv fails; the parent
      // sees these as ordinary exit statuses.
      _exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

int WaitProcess(pid_t process) {
  int status = 0;
  waitpid(process, &status, 0);
  // A child ended by a signal yields -1 rather than an exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const TProcessRun& run) {
  const pid_t child = StartProcess(program, args, run);
  if (run.signalAfterMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(run.signalAfterMs));
    // The signal is sent even if the child has already exited; until WaitProcess reaps it, the id
    // still belongs to that child.
    kill(child, run.signal);
  }
  return WaitProcess(child);
}

int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, int interruptAfterMs) {
  TProcessRun run;
  run.env = env;
  run.signalAfterMs = interruptAfterMs;
  return RunProcess(program, args, run);
}

// Xvfb writes its display number and a newline to the -displayfd pipe once it takes
// connections. Without -noreset it would reset whenever its last client left (the plug-in's
// probe of the display is one), refusing the connections that come meanwhile.
TXvfbServer::TXvfbServer() {
  int ready[2];
  if (pipe(ready) != 0) return;
  process = fork();
  if (process == 0) {
    close(ready[0]);
    RedirectTo("/dev/null", STDERR_FILENO);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
           "1024x768x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its write end so that read returns end-of-file if Xvfb exits without
  // writing.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  // Each byte waits up to 10 s; the loop stops at a newline, end-of-file, a timeout, or a failed
  // fork (process is -1).
  while (process > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(ready[0]);
  // The display is set only when a newline ended the number, so "5\n" gives ":5", while a partial
  // read leaves the display empty.
  if (c == '\n' && !number.empty()) display = ":" + number;
}

TXvfbServer::~TXvfbServer() {
  // A process id of 0 or below means pipe or fork failed, so there is no server to stop.
  if (process <= 0) return;
  kill(process, SIGTERM);
  WaitProcess(process);
}
