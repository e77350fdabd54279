// The structure window's menu as the kinds' insert commands build it: the sub-menus of
// "Modules" in their order, each with its items by place, the nested ones closing their
// parents, and the window's own commands after "Modules".
#include "resources/structure_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

// The lines of a pop-up: item texts, and "<text>" for a nested pop-up.
using TPopups = std::map<std::string, std::vector<std::string>>;

// Keeps a stack of the pop-ups still open. Each item goes to the innermost open pop-up. A nested
// pop-up is added to its parent as "<text>" and then opened. End closes the innermost one.
// Separators and items outside any pop-up are dropped. Pop-ups with the same text share one map
// entry.
TPopups ReadPopups(std::span<const TMenuRecord> lines) {
  TPopups popups;
  std::vector<std::string> open;
  for (const TMenuRecord& line : lines) {
    switch (line.line) {
      case TMenuLine::Popup:
        // The nested pop-up is added to the parent before it is pushed, so it keeps its place
        // among the parent's items.
        if (!open.empty()) popups[open.back()].push_back("<" + std::string(line.text) + ">");
        open.push_back(line.text);
        break;
      case TMenuLine::End:
        // An End with nothing open means the records close more than they open. The guard keeps
        // pop_back off an empty vector.
        EXPECT_FALSE(open.empty());
        if (!open.empty()) open.pop_back();
        break;
      case TMenuLine::Item:
        if (!open.empty()) popups[open.back()].push_back(line.text);
        break;
      case TMenuLine::Separator:
        break;
    }
  }
  // Every pop-up that was opened must have been closed by the last record.
  EXPECT_TRUE(open.empty());
  return popups;
}

// Picks the structure window's menu by its id. If it is absent, the span is empty, so the tests
// fail on a missing "Modules" instead of reading out of range.
std::span<const TMenuRecord> StructureMenuLines() {
  const auto menus = StructureMenus();
  const auto found = std::ranges::find(menus, kStructureMenuId, &TMenuResource::id);
  return found == menus.end() ? std::span<const TMenuRecord>() : found->lines;
}

TEST(StructureMenus, ModulesShowsEachSubMenuWithItsItemsByPlace) {
  const TPopups popups = ReadPopups(StructureMenuLines());
  // Asserted first so that at() below cannot throw.
  ASSERT_TRUE(popups.contains("Modules"));
  EXPECT_EQ(popups.at("Modules"),
            (std::vector<std::string>{"<Panel>", "<MIDI>", "Constant", "<+, -, X, />", "<Mixer>",
                                      "<Oscillator>", "<Sequencer>", "<Envelope>", "<Filter>",
                                      "<Delay, Sampler>", "<Modifier>", "<Shaper>", "<Auxiliary>",
                                      "<Terminal>"}));
  // For each sub-menu: its line count, with nested pop-ups counted as one "<...>" line, and its
  // first, second and last lines.
  const struct {
    const char* popup;
    size_t count;
    const char* first;
    const char* second;
    const char* last;
  } cases[] = {
      {"Panel", 22, "Fader", "Knob", "Meter"},
      {"MIDI", 16, "Gate", "Single Trig. Gate", "<MIDI Out>"},
      {"MIDI Out", 4, "Controller", "Sel. Poly AT", "Pitchbend"},
      {"+, -, X, /", 22, "Audio Invert", "Audio Add 2", "Event x/y"},
      {"Mixer", 10, "Amp", "Mixer 2", "Stereo Amp"},
      {"Oscillator", 26, "Sawtooth", "Saw FM", "<Multistep>"},
      {"Multistep", 8, "4-Step", "4-Ramp", "8-Ramp"},
      {"Sequencer", 4, "6-Step", "8-Step", "16-Step"},
      {"Envelope", 10, "H", "HR", "ADBR"},
      {"Filter", 10, "HP/LP 1-Pole", "Multi 2-Pole", "Integrator"},
      {"Delay, Sampler", 8, "Static Delay", "Modulation Delay", "Tapedeck 2-Ch"},
      {"Modifier", 15, "Saturator", "Clipper", "Event Freq. Divider"},
      {"Shaper", 14, "Shaper 1 BP", "Shaper 2 BP", "Audio Expon. (F)"},
      {"Auxiliary", 16, "Timer", "Audio Relay 1", "Event Smoother"},
      {"Terminal", 4, "Audio In Port", "Event In Port", "Event Out Port"},
  };
  // "Constant" sits directly in "Modules", so it is counted here. Every other item is counted
  // inside its sub-menu. For example, MIDI's 16 lines include "<MIDI Out>", so MIDI adds 15 and
  // MIDI Out adds its own 4.
  size_t items = 1;  // "Constant"
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    ASSERT_TRUE(popups.contains(c.popup));
    const std::vector<std::string>& lines = popups.at(c.popup);
    // Asserting the size keeps lines[1] and back() in range for the checks that follow.
    ASSERT_EQ(lines.size(), c.count);
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], c.second);
    EXPECT_EQ(lines.back(), c.last);
    items += static_cast<size_t>(
        std::ranges::count_if(lines, [](const std::string& line) { return line.front() != '<'; }));
  }
  // The items counted across all sub-menus must match the number of insert bindings.
  EXPECT_EQ(items, InsertBindings().size());
  // "Structure" opens with the "Modules" pop-up and ends with the window's own Properties command.
  EXPECT_EQ(popups.at("Structure").front(), "<Modules>");
  EXPECT_EQ(popups.at("Structure").back(), "Pr&operties\tAlt+Enter");
}

// Each item of "Modules" sends the command of the binding it shows.
TEST(StructureMenus, EveryModulesItemSendsItsBindingsCommand) {
  int items = 0;
  for (const TMenuRecord& line : StructureMenuLines()) {
    // Only items whose ids fall in the insert-command range are checked.
    if (line.line != TMenuLine::Item || line.id < kCmFirstInsert || line.id > kCmLastInsert) {
      continue;
    }
    const TInsertBinding* binding = FindInsertBinding(line.id);
    if (!binding) continue;  // the window's own commands among the insert ids
    ++items;
    EXPECT_STREQ(line.text, binding->text) << line.id;
  }
  // Every binding must be reached by an item in the insert range.
  EXPECT_EQ(static_cast<size_t>(items), InsertBindings().size());
}

}  // namespace
