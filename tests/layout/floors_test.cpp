// The folders stand on floors (README, "Folders"): a source file includes only headers of its
// own floor and those below it, and only the platform layer includes Qt. A link step
// does not catch an upward include of a header-only piece; this reads every source file's
// includes and does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The floor of each folder, most specific path first. Within the window floors the dialogs
// stand below the structure editor and the panels.
struct TFloor {
  std::string_view path;
  int floor;
};
constexpr TFloor kFloors[] = {
    {"base/", 1},
    {"platform/", 2},
    {"model/", 3},
    {"engine/", 4},
    {"resources/", 4},
    {"starter/", 4},
    {"shell/", 5},
    {"dialogs/", 6},
    {"structure/", 7},
    {"panels/", 7},
    {"app/", 8},
    {"drivers/", 9},
    {"plugin/", 9},
};

// The floor of a path relative to the source folder; 0 when it is on none (tests, tools).
int FloorOf(std::string_view path) {
  for (const TFloor& f : kFloors) {
    if (path.starts_with(f.path)) return f.floor;
  }
  return 0;
}

bool IsSource(const fs::path& path) {
  return path.extension() == ".h" || path.extension() == ".cpp";
}

// Calls `see(file, line)` for every line of every source file on a floor.
template <typename F>
void ForEachLine(F see) {
  const fs::path root = ZAN_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string file = fs::relative(entry.path(), root).string();
    if (!entry.is_regular_file() || !IsSource(entry.path()) || FloorOf(file) == 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) see(file, line);
  }
}

// Calls `see(file, included)` for every include of every source file on a floor; an include
// that starts with "./" or "../" is given as the path it reaches from the file's folder.
template <typename F>
void ForEachInclude(F see) {
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  ForEachLine([&](const std::string& file, const std::string& line) {
    std::smatch match;
    if (!std::regex_search(line, match, include)) return;
    const std::string included = match[1].str();
    if (!included.starts_with("./") && !included.starts_with("../")) {
      see(file, included);
      return;
    }
    see(file, (fs::path(file).parent_path() / included).lexically_normal().generic_string());
  });
}

// Qt's headers: its classes (<QWidget>), its modules (<QtCore/...>) and its lower-case headers
// (<qglobal.h>, <QtCore/qstring.h>).
bool IsQtHeader(const std::string& included) {
  static const std::regex lowerCase(R"((^|/)q[a-z0-9_]*\.h$)");
  return included.starts_with("Q") || std::regex_search(included, lowerCase);
}

// The windows: the window bases, the dialogs, the structure editor, the panels, the application.
bool IsWindowFile(const std::string& file) {
  const int floor = FloorOf(file);
  return floor >= FloorOf("shell/") && floor <= FloorOf("app/");
}

TEST(Floors, NoFileIncludesAFloorAboveItsOwn) {
  int seen = 0;
  ForEachInclude([&](const std::string& file, const std::string& included) {
    const int target = FloorOf(included);
    if (target == 0) return;
    ++seen;
    EXPECT_LE(target, FloorOf(file)) << file << " includes " << included;
  });
  EXPECT_GT(seen, 1000);  // the walk found the tree
}

TEST(Floors, QtStaysInsideThePlatformLayer) {
  ForEachInclude([](const std::string& file, const std::string& included) {
    if (FloorOf(file) == 2) return;  // the window framework sits on Qt
    EXPECT_FALSE(IsQtHeader(included)) << file << " includes " << included;
  });
}

// The windows see the engine through its face alone: no other engine header, and none of the
// engine's runtime records or its lock by name (the face reads and locks for them).
TEST(Floors, WindowsSeeTheEngineThroughItsFaceAlone) {
  ForEachInclude([](const std::string& file, const std::string& included) {
    if (!IsWindowFile(file) || !included.starts_with("engine/")) return;
    EXPECT_EQ(included, "engine/engine_face.h") << file;
  });
  ForEachLine([](const std::string& file, const std::string& line) {
    if (!IsWindowFile(file)) return;
    for (const char* inside : {"GetRuntime(", "CtrlSourceRec", "TAudioLockGuard"}) {
      EXPECT_EQ(line.find(inside), std::string::npos) << file << " names " << inside;
    }
  });
}

}  // namespace
