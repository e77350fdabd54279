// IStructurePrefs over the structure windows' shared state.
#include "structure/structure_editor_prefs.h"

#include "structure/structure_window.h"

namespace {

class TStructureEditorPrefs final : public IStructurePrefs {
 public:
  unsigned GetBkColor() const override { return TStructureWindow::GetBkColor(); }
  void SetBkColor(unsigned rgb) override { TStructureWindow::SetBkColor(TColorRef(rgb)); }
  unsigned GetDefaultBkColor() const override { return TStructureWindow::GetDefaultBkColor(); }
  TStr GetLibraryFolder(TFileKind kind) const override {
    return TStructureWindow::GetLibraryFolder(kind);
  }
  void SetLibraryFolders(const TStr& instruments, const TStr& macros) override {
    TStructureWindow::SetLibraryFolders(instruments, macros);
  }
  // The shared state reaches every open window as it changes: nothing is left to do.
  void RefreshLibraryMenus(KSModul&) override {}
  void UpdateStructureColors(KSModul&) override {}
};

}  // namespace

IStructurePrefs& StructureEditorPrefs() {
  static TStructureEditorPrefs prefs;
  return prefs;
}
