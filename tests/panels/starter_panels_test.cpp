// The panels of the starter instruments, as the program installs them at start: each opens
// with every control inside the panel's window, no control over another, and every label
// inside its control in the panel's own font (not squeezed). A screenshot of each panel and of
// each structure goes to the screenshots folder ("starter-<name>.png",
// "starter-<name>-structure.png").
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "model/files.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window_qt.h"
#include "starter/files/starter_files.h"
#include "structure/structure_library.h"
#include "structure/structure_window.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_test_main.h"

namespace {

constexpr std::string_view kInstruments = "instruments/";

// The font the panel draws labels in at full width.
int LabelWidth(const TStr& text) {
  static const TFont font(TFontSpec{"MS Sans Serif", 8, 6, 400});
  return font.TextWidth(text);
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class StarterPanels : public AppFixture {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(StarterPanels, EachInstrumentsPanelShowsItsControlsApartWithTheirLabelsInside) {
  int checked = 0;
  for (const TEmbeddedFile& file : StarterFiles()) {
    const std::string name = file.name;
    if (!name.starts_with(kInstruments)) continue;
    const std::string stem =
        name.substr(kInstruments.size(), name.size() - kInstruments.size() - 4);
    SCOPED_TRACE(stem);
    const TStr path = JoinPath(GetLibraryFolder(kFileInstrument), TStr(stem.c_str()) + ".ism");
    KSModul* instrument = Root().InsertModuleFromFile(path, kPlaceAtNewChild, false);
    ASSERT_NE(instrument, nullptr) << "installed at start";
    instrument->OpenPanel();
    auto* frame = dynamic_cast<TPanelDecFrame*>(instrument->GetPanelFrame());
    ASSERT_NE(frame, nullptr);
    Pump();
    const std::vector<TCtrlWnd*> controls = frame->GetPanel().GetControls();
    const TRect client = frame->GetPanel().GetClientRect();
    for (size_t i = 0; i < controls.size(); ++i) {
      const TCtrlWnd& c = *controls[i];
      const TStr& name = c.GetModule().GetName();
      const TRect rect = c.GetPanelRect();
      EXPECT_TRUE(Inside(rect, client)) << name.CStr() << " lies outside the panel's window";
      const TCtrlLayout& areas = c.GetAreas();
      if (!areas.label.IsEmpty()) {
        EXPECT_TRUE(Inside(areas.label, areas.window)) << name.CStr();
        EXPECT_LE(LabelWidth(name), areas.label.Width() - 2) << name.CStr() << "'s label is cut";
      }
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(Overlap(rect, controls[j]->GetPanelRect()))
            << name.CStr() << " and " << controls[j]->GetModule().GetName().CStr() << " overlap";
      }
    }
    EXPECT_FALSE(controls.empty() && stem != "Empty Instrument");
    for (TCtrlWnd* c : controls) c->Invalidate();
    SaveScreenshot(frame->GetWidget()->grab().toImage(),
                   QString("starter-") + QString::fromStdString(stem).replace(' ', '-'));
    // The structure too, to look at how the patch is laid out.
    instrument->OpenStructure();
    Pump();
    if (auto* structure = dynamic_cast<TStructureWindow*>(instrument->GetStructureWindow())) {
      SaveScreenshot(
          structure->GetWidget()->grab().toImage(),
          QString("starter-") + QString::fromStdString(stem).replace(' ', '-') + "-structure");
    }
    instrument->CloseStructures();
    instrument->ClosePanels();
    Root().DeleteChild(instrument, true);
    ++checked;
  }
  EXPECT_GE(checked, 9);
}

// Every starter opens its structure window at least as large as a module made in the editor
// does (450 x 300), the empty ones too.
TEST_F(StarterPanels, EachStarterStoresAStructureWindowOfAtLeastTheDefaultSize) {
  int checked = 0;
  for (const TEmbeddedFile& file : StarterFiles()) {
    const std::string name = file.name;
    const bool instrument = name.starts_with(kInstruments);
    const TStr path = JoinPath(GetLibraryFolder(instrument ? kFileInstrument : kFileMacro),
                               TStr(name.substr(name.find('/') + 1).c_str()));
    KSModul* starter = Root().InsertModuleFromFile(path, kPlaceAtNewChild, false);
    ASSERT_NE(starter, nullptr) << name;
    const TRect placement = starter->GetStructurePlacement();
    EXPECT_GE(placement.Width(), 450) << name;
    EXPECT_GE(placement.Height(), 300) << name;
    Root().DeleteChild(starter, true);
    ++checked;
  }
  EXPECT_GE(checked, 19);
}

}  // namespace
