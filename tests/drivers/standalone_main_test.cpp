// The program entry: the command line's words, the display check.
#include "drivers/standalone_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// StartupFileOf joins the words after the program name with single spaces, so "/songs/my", "new"
// and "song.ens" give one name. A relative name is resolved against the working directory, and no
// words give an empty string.
TEST(StandaloneMain, CommandLineWordsMakeOneAbsoluteName) {
  char program[] = "zandori";
  char a[] = "/songs/my";
  char b[] = "new";
  char c[] = "song.ens";
  char* three[] = {program, a, b, c};
  EXPECT_EQ(StartupFileOf(4, three), "/songs/my new song.ens");
  char* none[] = {program};
  EXPECT_EQ(StartupFileOf(1, none), "");
  char relative[] = "song.ens";
  char* one[] = {program, relative};
  EXPECT_EQ(StartupFileOf(2, one), (std::filesystem::current_path() / "song.ens").string().c_str());
}

TEST(StandaloneMain, WithoutADisplayItSaysHowToStart) {
  // The platform variable is saved here and put back at the end, so removing it does not leak into
  // later tests in the same process.
  const char* kept = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = kept ? kept : "";
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(HasDisplay());
  char program[] = "zandori";
  char* argv[] = {program};
  testing::internal::CaptureStderr();
  // With no display variables set, StandaloneMain returns 2 and writes kNoDisplayMessage plus a
  // newline to stderr.
  EXPECT_EQ(StandaloneMain(1, argv), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kNoDisplayMessage) + "\n");
  // DISPLAY alone is enough for HasDisplay; it stays set after the test.
  setenv("DISPLAY", ":99", 1);
  EXPECT_TRUE(HasDisplay());
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace
