// The lists of the MIDI port dialog without the dialog: Insert skips installed names and stops
// at 10, Delete removes every selected entry, absent devices stay installed and marked.
#include "dialogs/midi_port_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every device is marked available; a test that needs an unusable device clears the flag itself.
std::vector<TMidiPortEntry> Devices(const std::vector<std::string>& names) {
  std::vector<TMidiPortEntry> devices;
  for (const std::string& name : names) devices.push_back({name, true});
  return devices;
}

// Names "Dev:0" to "Dev:n-1".
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("Dev:" + std::to_string(i));
  return names;
}

TEST(MidiPortLists, InsertAddsOnlyWhatIsNotInstalledInListOrder) {
  TMidiPortChoice choice(Devices({"A:0", "B:0", "C:0"}), {"B:0"});
  // Index 2 adds C:0 and index 1 is skipped because B:0 is already installed; the return value
  // counts only the entries added.
  EXPECT_EQ(choice.Insert({2, 1}), 1);
  EXPECT_EQ(choice.InstalledNames(), (std::vector<std::string>{"B:0", "C:0"}));
  // A:0 is added once despite the repeat, and 7 and -1 are ignored, so the count is 1.
  EXPECT_EQ(choice.Insert({0, 0, 7, -1}), 1);  // repeated and out-of-range indexes
  EXPECT_EQ(choice.InstalledNames(), (std::vector<std::string>{"B:0", "C:0", "A:0"}));
  // Insert never removes entries from the available list.
  EXPECT_EQ(choice.Available().size(), 3u);
}

TEST(MidiPortLists, DeleteRemovesEverySelectedEntry) {
  TMidiPortChoice choice(Devices({"A:0"}), {"A:0", "B:0", "C:0", "D:0", "E:0"});
  // These indexes are into the installed list: B:0, C:0 and D:0 go, leaving A:0 and E:0.
  choice.Delete({1, 2, 3});
  EXPECT_EQ(choice.InstalledNames(), (std::vector<std::string>{"A:0", "E:0"}));
  // An empty selection removes nothing.
  choice.Delete({});
  EXPECT_EQ(choice.Installed().size(), 2u);
}

TEST(MidiPortLists, InsertStopsAtTenInstalled) {
  const std::vector<std::string> names = Numbered(12);
  TMidiPortChoice full(Devices(names), std::vector<std::string>(names.begin(), names.begin() + 10));
  EXPECT_FALSE(full.CanInsert());
  // With ten installed, Insert adds nothing and returns 0.
  EXPECT_EQ(full.Insert({10}), 0);
  EXPECT_EQ(full.Installed().size(), 10u);

  TMidiPortChoice nine(Devices(names), std::vector<std::string>(names.begin(), names.begin() + 9));
  // Nine installed leave room for one, so only Dev:9, the first selected, is added.
  EXPECT_EQ(nine.Insert({9, 10, 11}), 1);
  EXPECT_EQ(nine.Installed().back().name, "Dev:9");
  EXPECT_FALSE(nine.CanInsert());
}

TEST(MidiPortLists, AbsentAndUnusableDevicesAreMarkedAndKept) {
  std::vector<TMidiPortEntry> devices = Devices({"A:0", "Busy:0"});
  devices[1].available = false;
  // Gone:0 is not a device and Busy:0 is flagged unusable, so both are marked; the repeated A:0 is
  // kept only once.
  TMidiPortChoice choice(devices, {"Gone:0", "A:0", "Busy:0", "A:0"});
  ASSERT_EQ(choice.Installed().size(), 3u);  // a name counts once
  EXPECT_EQ(MidiPortText(choice.Installed()[0]), "Gone:0 (not available)");
  EXPECT_EQ(MidiPortText(choice.Installed()[1]), "A:0");
  EXPECT_EQ(MidiPortText(choice.Installed()[2]), "Busy:0 (not available)");
  EXPECT_EQ(MidiPortText(choice.Available()[1]), "Busy:0 (not available)");
  EXPECT_EQ(choice.InstalledNames(), (std::vector<std::string>{"Gone:0", "A:0", "Busy:0"}));
}

}  // namespace
