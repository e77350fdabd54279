// The lists of the MIDI port dialog: available and installed devices by name.
#include "dialogs/midi_port_lists.h"

#include <algorithm>
#include <set>

// Chosen names are taken in order, stopping at 10 and skipping repeats; each one is usable only if
// it is present and usable now. For example, chosen A, B, A with only A present gives A, then B
// marked not available.
TMidiPortChoice::TMidiPortChoice(std::vector<TMidiPortEntry> devices,
                                 const std::vector<std::string>& chosen)
    : available(std::move(devices)) {
  for (const std::string& name : chosen) {
    if (!CanInsert()) break;
    if (IsInstalled(name)) continue;
    const auto present = std::find_if(available.begin(), available.end(),
                                      [&name](const TMidiPortEntry& e) { return e.name == name; });
    installed.push_back({name, present != available.end() && present->available});
  }
}

bool TMidiPortChoice::IsInstalled(const std::string& name) const {
  return std::any_of(installed.begin(), installed.end(),
                     [&name](const TMidiPortEntry& e) { return e.name == name; });
}

// The set sorts the indexes and drops duplicates, so devices go in list order whatever the
// selection order; bad indexes are skipped and the loop stops at 10 installed.
int TMidiPortChoice::Insert(const std::vector<int>& selected) {
  const std::set<int> chosen(selected.begin(), selected.end());
  int added = 0;
  for (int i : chosen) {
    if (!CanInsert()) break;
    if (i < 0 || i >= static_cast<int>(available.size())) continue;
    if (IsInstalled(available[i].name)) continue;
    installed.push_back(available[i]);
    ++added;
  }
  return added;
}

// Keeps the unselected entries in their order; indexes out of range match nothing.
void TMidiPortChoice::Delete(const std::vector<int>& selected) {
  const std::set<int> chosen(selected.begin(), selected.end());
  std::vector<TMidiPortEntry> kept;
  for (int i = 0; i < static_cast<int>(installed.size()); ++i) {
    if (!chosen.contains(i)) kept.push_back(std::move(installed[i]));
  }
  installed = std::move(kept);
}

std::vector<std::string> TMidiPortChoice::InstalledNames() const {
  std::vector<std::string> names;
  for (const TMidiPortEntry& e : installed) names.push_back(e.name);
  return names;
}

std::string MidiPortText(const TMidiPortEntry& entry) {
  return entry.available ? entry.name : entry.name + " (not available)";
}
