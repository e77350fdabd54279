// The settings-backed structure preferences used while no structure editor provides its own.
#include "dialogs/structure_prefs.h"

#include <cstdlib>

#include "model/settings.h"

namespace {

// A light warm grey.
constexpr unsigned kDefaultBkColor = 0x00D8E9ECu;

TStr HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset HOME gives a default-constructed TStr.
  return home ? TStr(home) : TStr();
}

class TSettingsStructurePrefs final : public IStructurePrefs {
 public:
  // Either folder falls back to the home folder when its key is missing.
  TSettingsStructurePrefs()
      : instruments(ReadRegStr("InstrPath", HomeFolder())),
        macros(ReadRegStr("MacroPath", HomeFolder())) {
    // -1 serves as "nothing stored" and keeps kDefaultBkColor. Any stored value is masked to its
    // low 24 bits.
    const int stored = ReadRegInt("StructBG", -1);
    if (stored != -1) color = static_cast<unsigned>(stored) & 0xFFFFFFu;
  }
  unsigned GetBkColor() const override { return color; }
  void SetBkColor(unsigned rgb) override {
    // The top byte is dropped before both storing and writing, so the stored value and `color`
    // always agree.
    color = rgb & 0xFFFFFFu;
    WriteRegInt("StructBG", static_cast<int>(color));
  }
  unsigned GetDefaultBkColor() const override { return kDefaultBkColor; }
  TStr GetLibraryFolder(TFileKind kind) const override {
    // Any kind other than kFileMacro yields the instruments folder.
    return kind == kFileMacro ? macros : instruments;
  }
  void SetLibraryFolders(const TStr& newInstruments, const TStr& newMacros) override {
    instruments = newInstruments;
    macros = newMacros;
  }
  // Both refresh hooks do nothing in this implementation.
  void RefreshLibraryMenus(KSModul&) override {}
  void UpdateStructureColors(KSModul&) override {}

 private:
  unsigned color = kDefaultBkColor;
  TStr instruments;
  TStr macros;
};

}  // namespace

IStructurePrefs& SettingsStructurePrefs() {
  // A function-local static is constructed on the first call, which is when the registry is read.
  // Every later call returns the same object.
  static TSettingsStructurePrefs prefs;
  return prefs;
}
