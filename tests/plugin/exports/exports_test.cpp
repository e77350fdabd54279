// libzanx.so through its four exports, as a host uses it (and misuses it): results, formats
// taken and refused (blocks between guard bytes), waits, reloading, the start failures that
// must not take the host down, and the host's exit.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <utility>

#include "tests/plugin/exports/plugin_fixture.h"

namespace {

// Careless calls, each with its documented result, in the order a careless host makes them.
TEST_F(PlugInTest, CarelessCallsGetTheirResults) {
  int16_t frames[8] = {};
  const ZanxBlock block{frames, 4};
  const ZanxBlock noBuffer{nullptr, 5};
  const ZanxBlock empty{nullptr, 0};
  const ZanxFormat format = FormatRecord(1, 2, 44100);
  // Only the first eight bytes of a format record are read: a record of eight bytes will do.
  auto* shortFormat = static_cast<ZanxFormat*>(std::malloc(ZANX_FORMAT_READ_BYTES));
  std::memcpy(shortFormat, &format, ZANX_FORMAT_READ_BYTES);

  struct Step {
    const char* what;
    std::function<int()> call;
    int result;
  };
  const Step steps[] = {
      {"AudioTransform before Create", [&] { return zanx.transform(&block); }, 0},
      {"SetAudioFormat before Create", [&] { return zanx.setFormat(&format); }, 0},
      {"Destroy before Create", [&] { return zanx.destroy(0); }, 0},
      {"Create", [&] { return zanx.create(0); }, 1},
      {"Create again", [&] { return zanx.create(0); }, 1},
      {"AudioTransform without record", [&] { return zanx.transform(nullptr); }, 0},
      {"AudioTransform without buffer", [&] { return zanx.transform(&noBuffer); }, 0},
      {"AudioTransform of no frames", [&] { return zanx.transform(&empty); }, 1},
      {"SetAudioFormat without record", [&] { return zanx.setFormat(nullptr); }, 0},
      {"SetAudioFormat of eight bytes", [&] { return zanx.setFormat(shortFormat); }, 1},
      {"AudioTransform", [&] { return zanx.transform(&block); }, 1},
      {"Destroy", [&] { return zanx.destroy(0); }, 1},
      {"Destroy again", [&] { return zanx.destroy(0); }, 0},
      {"AudioTransform after Destroy", [&] { return zanx.transform(&block); }, 0},
      {"SetAudioFormat after Destroy", [&] { return zanx.setFormat(&format); }, 0},
  };
  for (const Step& step : steps) EXPECT_EQ(step.call(), step.result) << step.what;
  std::free(shortFormat);
}

// Each format taken runs its blocks through the loop bit for bit at factor 1.
TEST_F(PlugInTest, TakenFormatsRunBitForBit) {
  ASSERT_EQ(zanx.create(0), 1);
  for (const ZanxFormat& format : {FormatRecord(1, 2, 44100), FormatRecord(3, 1, 48000),
                                   FormatRecord(3, 2, 96000), FormatRecord(1, 1, 22050)}) {
    const bool isFloat = format.formatTag == 3;
    EXPECT_EQ(zanx.setFormat(&format), 1) << format.formatTag << "/" << format.channels;
    for (uint32_t frames : {1u, 511u, 5000u}) {
      EXPECT_TRUE(RoundTrip(isFloat, format.channels, frames))
          << format.formatTag << "/" << format.channels << ", " << frames << " frames";
    }
  }
}

// A host block of `length` frames of `frameBytes` each, between guards of marked bytes, in
// an allocation of its own (so that the address sanitizer sees a write past the guards too).
class TGuardedBlock {
 public:
  static constexpr size_t kGuard = 64;
  TGuardedBlock(uint32_t length, size_t frameBytes)
      : length(length), memory(kGuard + length * frameBytes + kGuard) {
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 131 + 7);
    sent = memory;
  }
  ZanxBlock Block() { return {memory.data() + kGuard, length}; }
  bool GuardsIntact() const {
    return std::equal(memory.begin(), memory.begin() + kGuard, sent.begin()) &&
           std::equal(memory.end() - kGuard, memory.end(), sent.end() - kGuard);
  }
  bool AsItCame() const { return memory == sent; }

 private:
  uint32_t length;
  std::vector<uint8_t> memory;
  std::vector<uint8_t> sent;
};

constexpr uint32_t kLengths[] = {0, 1, 511, 5000};

// The frame of a host that uses `format`: its samples (16 bits for any tag but float), at
// least one channel.
size_t HostFrameBytes(const ZanxFormat& format) {
  return (format.formatTag == 3 ? 4 : 2) * std::max<size_t>(format.channels, 1);
}

// Before any format, blocks of the start format (16-bit stereo) stay inside their frames.
TEST_F(PlugInTest, StartFormatBlocksStayInside) {
  ASSERT_EQ(zanx.create(0), 1);
  for (uint32_t length : kLengths) {
    TGuardedBlock block(length, 4);
    const ZanxBlock record = block.Block();
    EXPECT_EQ(zanx.transform(&record), 1) << length;
    EXPECT_TRUE(block.GuardsIntact()) << length;
  }
}

// Every refused format after every format taken: SetAudioFormat answers 0, and the host's
// blocks in its own layout (narrower than the one taken before, as often as not) come back
// exactly as they came, the bytes on either side untouched; the next format taken runs again.
TEST_F(PlugInTest, RefusedFormatsLeaveEveryBlockAlone) {
  ASSERT_EQ(zanx.create(0), 1);
  const ZanxFormat taken[] = {FormatRecord(1, 1, 44100), FormatRecord(1, 2, 44100),
                              FormatRecord(3, 1, 48000), FormatRecord(3, 2, 48000)};
  const ZanxFormat refused[] = {FormatRecord(2, 2, 44100),     FormatRecord(0, 1, 44100),
                                FormatRecord(1, 0, 44100),     FormatRecord(1, 3, 44100),
                                FormatRecord(3, 6, 48000),     FormatRecord(1, 1, 0),
                                FormatRecord(1, 1, 715827883), FormatRecord(1, 2, UINT32_MAX)};
  for (const ZanxFormat& before : taken) {
    for (const ZanxFormat& format : refused) {
      const std::string what =
          std::to_string(before.formatTag) + "/" + std::to_string(before.channels) + " then " +
          std::to_string(format.formatTag) + "/" + std::to_string(format.channels) + "/" +
          std::to_string(format.samplesPerSec);
      ASSERT_EQ(zanx.setFormat(&before), 1) << what;
      EXPECT_EQ(zanx.setFormat(&format), 0) << what;
      for (uint32_t length : kLengths) {
        TGuardedBlock block(length, HostFrameBytes(format));
        const ZanxBlock record = block.Block();
        EXPECT_EQ(zanx.transform(&record), 1) << what << ", " << length << " frames";
        EXPECT_TRUE(block.AsItCame()) << what << ", " << length << " frames";
      }
    }
  }
  const ZanxFormat again = FormatRecord(1, 2, 44100);
  EXPECT_EQ(zanx.setFormat(&again), 1);
  TGuardedBlock block(511, 4);
  const ZanxBlock record = block.Block();
  EXPECT_EQ(zanx.transform(&record), 1);
  EXPECT_TRUE(block.GuardsIntact());
  EXPECT_TRUE(RoundTrip(false, 2, 511));
}

TEST_F(PlugInTest, CreateFromTwoThreadsStartsOneWindow) {
  auto first = std::async(std::launch::async, [&] { return zanx.create(0); });
  auto second = std::async(std::launch::async, [&] { return zanx.create(0); });
  EXPECT_EQ(first.get(), 1);
  EXPECT_EQ(second.get(), 1);
  EXPECT_EQ(zanx.destroy(0), 1);
  EXPECT_EQ(zanx.destroy(0), 0);
}

// A format handed over while the window is still being opened waits for it and is taken: a
// host thread keeps handing it over (answered 0 while no window is being opened) until it is
// taken, and then the window is up and runs the format.
TEST_F(PlugInTest, SetAudioFormatWaitsForTheWindow) {
  const ZanxFormat format = FormatRecord(3, 2, 48000);
  auto handing = std::async(std::launch::async, [&] {
    int calls = 0;
    while (zanx.setFormat(&format) != 1) ++calls;
    return zanx.transform(nullptr) == 0 && RoundTrip(true, 2, 512);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(zanx.create(0), 1);
  EXPECT_TRUE(handing.get());
}

// Each window starts afresh (its own start-up wait), and takes the host's format again.
TEST_F(PlugInTest, CreateDestroyCreate) {
  const ZanxFormat format = FormatRecord(1, 2, 44100);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(zanx.create(0), 1) << round;
    EXPECT_EQ(zanx.setFormat(&format), 1) << round;
    EXPECT_TRUE(RoundTrip(false, 2, 600)) << round;
    EXPECT_EQ(zanx.destroy(0), 1) << round;
  }
}

// The library stays loaded: closing and opening it again with the window open reaches the
// same window.
TEST_F(PlugInTest, ReopenedLibraryKeepsItsWindow) {
  ASSERT_EQ(zanx.create(0), 1);
  const ZanxFormat format = FormatRecord(1, 2, 44100);
  EXPECT_EQ(zanx.setFormat(&format), 1);
  ASSERT_EQ(dlclose(zanx.handle), 0);
  zanx = OpenZanx();
  EXPECT_TRUE(RoundTrip(false, 2, 100));
  EXPECT_EQ(zanx.destroy(0), 1);
}

// Without a display, or with one that does not answer, Create says so and returns 0: the
// host goes on. In processes of their own (this program again), before any toolkit started.
TEST(PlugInStart, NoDisplayGivesZero) {
  if (std::getenv("ZAN_PLUGIN_CHILD")) {
    TZanxLibrary zanx = OpenZanx();
    std::_Exit(zanx.create(0) == 0 && zanx.destroy(0) == 0 ? 0 : 1);
  }
  const std::string self = fs::read_symlink("/proc/self/exe");
  const std::vector<std::string> args = {"--gtest_filter=PlugInStart.NoDisplayGivesZero"};
  EXPECT_EQ(
      RunProcess(self, args, {{"ZAN_PLUGIN_CHILD", "1"}, {"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}),
      0);
  EXPECT_EQ(RunProcess(self, args,
                       {{"ZAN_PLUGIN_CHILD", "1"}, {"DISPLAY", ":97"}, {"QT_QPA_PLATFORM", ""}}),
            0);
  EXPECT_EQ(RunProcess(self, args,
                       {{"ZAN_PLUGIN_CHILD", "1"}, {"DISPLAY", ":97"}, {"QT_QPA_PLATFORM", "xcb"}}),
            0);
}

// How the child part of a test ended: its exit status (-1 on a signal) and its standard error.
struct TChildEnd {
  int status = 0;
  std::string errors;
};

// Runs the test `name` of this program again, `copies` times at once, each in a process of
// its own, as the child part of the test (ZAN_PLUGIN_CHILD set, and `env`).
std::vector<TChildEnd> RunAsChildren(const std::string& name, int copies,
                                     std::map<std::string, std::string> env = {}) {
  TProcessRun run;
  run.env = std::move(env);
  run.env["ZAN_PLUGIN_CHILD"] = "1";
  const std::string self = fs::read_symlink("/proc/self/exe");
  std::vector<pid_t> children;
  std::vector<std::string> errorFiles;
  for (int copy = 0; copy < copies; ++copy) {
    run.errorFile = PlugInHome().root / (name + "." + std::to_string(copy) + ".err");
    errorFiles.push_back(run.errorFile);
    children.push_back(StartProcess(self, {"--gtest_filter=PlugInExit." + name}, run));
  }
  std::vector<TChildEnd> ends;
  for (int copy = 0; copy < copies; ++copy) {
    TChildEnd& end = ends.emplace_back();
    end.status = WaitProcess(children[copy]);
    std::ifstream file(errorFiles[copy]);
    end.errors.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return ends;
}

int RunAsChild(const std::string& name, std::string& errors,
               std::map<std::string, std::string> env = {}) {
  TChildEnd end = RunAsChildren(name, 1, std::move(env)).front();
  errors = std::move(end.errors);
  return end.status;
}

bool HasToolkitTimerWarning(const std::string& errors) {
  return errors.find("Timers cannot be stopped") != std::string::npos ||
         errors.find("QObject::killTimer") != std::string::npos;
}

// Each of `copies` children of the test `name` at once ends by itself with status 0 and
// without the toolkit's complaint about timers stopped from another thread.
void ExpectQuietEnds(const std::string& name, int copies,
                     const std::map<std::string, std::string>& env) {
  int copy = 0;
  for (const TChildEnd& end : RunAsChildren(name, copies, env)) {
    EXPECT_EQ(end.status, 0) << "copy " << copy << ":\n" << end.errors;
    EXPECT_FALSE(HasToolkitTimerWarning(end.errors)) << "copy " << copy << ":\n" << end.errors;
    ++copy;
  }
}

// A host that ends with the window open, right after it set a format and ran blocks while the
// window paints its first pictures and its new rates: the library closes the window on the way
// out and ends the toolkit on its own thread before anything the window paints with is torn
// down, so that the process ends normally and quietly. Ten copies at once on the offscreen
// platform, which paints fastest, where the exit used to crash or complain in most runs; three
// on a real X server.
TEST(PlugInExit, WithTheWindowOpen) {
  if (std::getenv("ZAN_PLUGIN_CHILD")) {
    TZanxLibrary zanx = OpenZanx();
    const ZanxFormat format = FormatRecord(1, 2, 44100);
    if (zanx.create(0) != 1 || zanx.setFormat(&format) != 1) std::_Exit(1);
    std::vector<int16_t> samples = Pattern16(512, 2);
    const ZanxBlock block{samples.data(), 512};
    for (int i = 0; i < 20; ++i) {
      if (zanx.transform(&block) != 1) std::_Exit(2);
    }
    std::exit(0);
  }
  ExpectQuietEnds("WithTheWindowOpen", 10, {{"QT_QPA_PLATFORM", "offscreen"}});
  TXvfbServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb did not start: no run on an X server";
  ExpectQuietEnds("WithTheWindowOpen", 3,
                  {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", server.Display()}});
}

// The toolkit has ended before the host's own exit handler runs: a window asked for there
// is refused with one line, and the exit goes on.
TEST(PlugInExit, WindowAskedForAfterTheToolkitEnded) {
  static TZanxLibrary zanx;
  if (std::getenv("ZAN_PLUGIN_CHILD")) {
    std::atexit([] {
      if (zanx.create(0) != 0) std::_Exit(3);
    });
    zanx = OpenZanx();
    if (zanx.create(0) != 1 || zanx.destroy(0) != 1) std::_Exit(1);
    std::exit(0);
  }
  std::string errors;
  EXPECT_EQ(RunAsChild("WindowAskedForAfterTheToolkitEnded", errors), 0) << errors;
  EXPECT_NE(errors.find("zanx: the process is exiting"), std::string::npos) << errors;
  EXPECT_FALSE(HasToolkitTimerWarning(errors)) << errors;
}

// A child the host forks after the plug-in ran has no user-interface thread: its exit must
// not wait for one. On the offscreen platform: the X11 platform's D-Bus connection waits at
// the exit of such a child for a thread of its own that the child has not got either.
TEST(PlugInExit, ForkedChildWithoutTheUiThread) {
  if (std::getenv("ZAN_PLUGIN_CHILD")) {
    TZanxLibrary zanx = OpenZanx();
    if (zanx.create(0) != 1 || zanx.destroy(0) != 1) std::_Exit(1);
    const pid_t child = fork();
    if (child == 0) std::exit(0);
    int status = -1;
    for (int waited = 0; waited < 200 && waitpid(child, &status, WNOHANG) == 0; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Ending by itself is what counts: its status may be the leak checker's, which finds the
    // memory of a thread the child has not got.
    if (!WIFEXITED(status)) {
      kill(child, SIGKILL);
      std::_Exit(2);
    }
    std::exit(0);
  }
  std::string errors;
  const int status =
      RunAsChild("ForkedChildWithoutTheUiThread", errors, {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(status, 0) << errors;
}

}  // namespace
