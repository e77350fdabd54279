// TMidiPortChoice: the two lists of the MIDI port dialog for one direction, without the dialog.
//
// On the left the devices present now, each with whether it can be used (an output that did
// not open is shown, marked); on the right the installed ones, in the order chosen, at most 10.
// Devices are names throughout: a chosen device that is absent now stays installed, marked
// "(not available)", and is kept unless the user deletes it; it is never offered on the left.
// Insert appends the selected devices that are not installed yet, in list order, and stops at
// 10 installed (the rest stays on the left); Delete removes every selected installed entry.
#pragma once

#include <string>
#include <vector>

struct TMidiPortEntry {
  std::string name;
  bool available = true;
};

class TMidiPortChoice {
 public:
  static constexpr int kMaxInstalled = 10;

  TMidiPortChoice() = default;
  // `devices`: the devices present now; `chosen`: the installed names in order (only the first
  // place of a name, and the first 10, are kept).
  TMidiPortChoice(std::vector<TMidiPortEntry> devices, const std::vector<std::string>& chosen);

  const std::vector<TMidiPortEntry>& Available() const { return available; }
  const std::vector<TMidiPortEntry>& Installed() const { return installed; }
  // `selected`: indexes into Available(). Returns how many were installed.
  int Insert(const std::vector<int>& selected);
  // `selected`: indexes into Installed().
  void Delete(const std::vector<int>& selected);
  bool CanInsert() const { return installed.size() < kMaxInstalled; }
  bool IsInstalled(const std::string& name) const;
  std::vector<std::string> InstalledNames() const;

 private:
  std::vector<TMidiPortEntry> available;
  std::vector<TMidiPortEntry> installed;
};

// The text a list shows for an entry: the name, with " (not available)" when it cannot be used.
std::string MidiPortText(const TMidiPortEntry& entry);

// Both directions, as the dialog edits them.
struct TMidiPortLists {
  TMidiPortChoice inputs;
  TMidiPortChoice outputs;
};
