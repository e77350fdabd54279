// libzanx.so through its four exports, as a host uses it (and misuses it): results, formats,
// waits, reloading, and the start failures that must not take the host down.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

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

// Each format in effect runs its blocks through the loop bit for bit at factor 1; a refused
// format is still answered 1 and leaves the one before in effect.
TEST_F(PlugInTest, FormatTable) {
  ASSERT_EQ(zanx.create(0), 1);
  struct Row {
    uint16_t tag, channels;
    uint32_t rate;
    bool isFloat;  // the format in effect afterwards
    int inEffectChannels;
  };
  const Row rows[] = {
      {1, 2, 44100, false, 2}, {3, 1, 48000, true, 1},     {2, 2, 44100, true, 1},
      {1, 6, 44100, true, 1},  {3, 2, 0, true, 1},         {3, 2, 96000, true, 2},
      {1, 1, 22050, false, 1}, {1, 2, 1u << 31, false, 1},
  };
  for (const Row& row : rows) {
    const ZanxFormat format = FormatRecord(row.tag, row.channels, row.rate);
    EXPECT_EQ(zanx.setFormat(&format), 1) << row.tag << "/" << row.channels << "/" << row.rate;
    for (uint32_t frames : {1u, 511u, 5000u}) {
      EXPECT_TRUE(RoundTrip(row.isFloat, row.inEffectChannels, frames))
          << row.tag << "/" << row.channels << "/" << row.rate << ", " << frames << " frames";
    }
  }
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

// A host that ends with the window open: the library closes it on the way out, and the
// process ends normally. In a process of its own.
TEST(PlugInStart, ExitWithTheWindowOpenClosesIt) {
  if (std::getenv("ZAN_PLUGIN_CHILD")) {
    TZanxLibrary zanx = OpenZanx();
    if (zanx.create(0) != 1) std::_Exit(1);
    std::exit(0);
  }
  const std::string self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(RunProcess(self, {"--gtest_filter=PlugInStart.ExitWithTheWindowOpenClosesIt"},
                       {{"ZAN_PLUGIN_CHILD", "1"}}),
            0);
}

}  // namespace
