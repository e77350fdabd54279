// The string table.
#include "platform/ui/string_table.h"

#include <map>

namespace {

// A function-local static, so the map exists on first use, whatever order the static initialisers
// of the program run in.
std::map<int, const char*>& Strings() {
  static std::map<int, const char*> strings;
  return strings;
}

}  // namespace

void RegisterStringResources(std::span<const TStringResource> strings) {
  for (const TStringResource& s : strings) Strings()[s.id] = s.text;
}

TStr LoadStringResource(int id) {
  auto it = Strings().find(id);
  return it == Strings().end() ? TStr() : TStr(it->second);
}

// With "Show hints\nShow Hints (Ctrl+H)" the newline is at 10 and the tool tip starts at 11; a
// text without a newline gives an empty tool tip.
TStr LoadToolTip(int id) {
  TStr text = LoadStringResource(id);
  int newline = text.FindChar('\n', 1);
  return newline < 0 ? TStr() : text.SubStr(newline + 1, text.Length());
}
