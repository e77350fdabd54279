// Where new controls land on a panel: macros and instruments inserted from files bring their
// controls as one group to the next free place, Create Control finds room beside what stands
// there, and nothing new lies left of or above the panel's corner; the positions stored in an
// opened file stay as they were.
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "model/ensemble.h"
#include "model/files.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/window_qt.h"
#include "structure/port_window.h"
#include "structure/structure_library.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_test_main.h"

namespace {

// Whether `frame` is a macro around `m`.
bool Holds(const KSModul& frame, const KSModul& m) {
  for (const KSModul* up = m.GetParent(); up; up = up->GetParent()) {
    if (up == &frame) return true;
  }
  return false;
}

KInPort& InPortNamed(KSModul& m, const char* name) {
  for (int i = 0; i < m.GetInPortCount(); ++i) {
    if (m.GetInPort(i)->GetName() == TStr(name)) return *m.GetInPort(i);
  }
  ADD_FAILURE() << "no in-port " << name;
  return *m.GetInPort(0);
}

class PanelLayout : public AppFixture {
 protected:
  void SetUp() override { Start(); }

  TStr Library(TFileKind kind, const char* name) {
    return JoinPath(GetLibraryFolder(kind), TStr(name) + (kind == kFileMacro ? ".mdl" : ".ism"));
  }

  // An ADSR in `parent` with Create Control on its A, D, S, R and G, as from its ports' menus.
  void AdsrWithControls(KSModul& parent) {
    KSModul* adsr = parent.InsertModule(kGroupProcessing, kIndexAdsrEnv, kPlaceAtNewChild, true);
    ASSERT_NE(adsr, nullptr);
    for (const char* port : {"A", "D", "S", "R", "G"}) {
      EXPECT_NE(CreateControlFor(InPortNamed(*adsr, port), {16, 16}), nullptr) << port;
    }
  }

  // Opens the panel of `module`; every control on it has its window at x, y >= 0, and none
  // covers another but a macro frame its own controls.
  TPanelDecFrame& ExpectApart(KSModul& module) {
    module.OpenPanel();
    Pump();
    auto* frame = dynamic_cast<TPanelDecFrame*>(module.GetPanelFrame());
    EXPECT_NE(frame, nullptr);
    const std::vector<TCtrlWnd*> controls = frame->GetPanel().GetControls();
    EXPECT_EQ(int(controls.size()), module.GetPanelControlCount());
    for (size_t i = 0; i < controls.size(); ++i) {
      const KSModul& a = controls[i]->GetModule();
      const TRect r = controls[i]->GetPanelRect();
      EXPECT_FALSE(r.IsEmpty()) << a.GetName().CStr();
      EXPECT_GE(r.left, 0) << a.GetName().CStr();
      EXPECT_GE(r.top, 0) << a.GetName().CStr();
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const KSModul& b = controls[j]->GetModule();
        if (Holds(a, b) || Holds(b, a)) continue;
        EXPECT_FALSE(r.Overlaps(controls[j]->GetPanelRect()))
            << a.GetName().CStr() << " and " << b.GetName().CStr() << " overlap";
      }
    }
    return *frame;
  }
};

// The Empty Instrument, three macros from the library and the controls of an ADSR: the frames
// and the knobs stand apart, the frames holding their own knobs. The ensemble's own panel
// likewise takes an ADSR's controls where nothing else is.
TEST_F(PanelLayout, InsertedMacrosAndCreatedControlsStandApart) {
  KSModul* instrument = Root().InsertModuleFromFile(Library(kFileInstrument, "Empty Instrument"),
                                                    kPlaceAtNewChild, true);
  ASSERT_NE(instrument, nullptr);
  for (const char* macro : {"Envelope Amp", "Filter Envelope", "Voice Combiner"}) {
    ASSERT_NE(instrument->InsertModuleFromFile(Library(kFileMacro, macro), kPlaceAtNewChild, true),
              nullptr)
        << macro;
  }
  AdsrWithControls(*instrument);
  TPanelDecFrame& frame = ExpectApart(*instrument);
  frame.MoveWindow({0, 0, 640, 480});
  Pump();
  for (TCtrlWnd* c : frame.GetPanel().GetControls()) c->Invalidate();
  SaveScreenshot(frame.GetWidget()->grab().toImage(), "panel-inserted-macros");

  AdsrWithControls(Root());
  AdsrWithControls(Root());
  ExpectApart(Root());
}

// A paste brings a macro's knobs along with its frame, clear of what is on the panel.
TEST_F(PanelLayout, APastedMacroKeepsItsKnobsInsideItsFrame) {
  KSModul* instrument = Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, true);
  ASSERT_NE(instrument, nullptr);
  ASSERT_NE(
      instrument->InsertModuleFromFile(Library(kFileMacro, "Envelope Amp"), kPlaceAtNewChild, true),
      nullptr);
  ASSERT_TRUE(instrument->SaveToFile(PathOf("paste.mdl")));
  ASSERT_TRUE(instrument->ImportFile(PathOf("paste.mdl")));
  ExpectApart(*instrument);
}

// Opening an ensemble, or an instrument file into it, keeps every stored panel position, even
// of controls a user laid over each other.
TEST_F(PanelLayout, AnOpenedFileKeepsItsPanelPositions) {
  KSModul* instrument = Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, true);
  ASSERT_NE(instrument, nullptr);
  const TPoint places[] = {{200, 120}, {204, 124}, {300, 40}};
  std::vector<KSModul*> controls;
  for (const TPoint& p : places) {
    controls.push_back(
        instrument->InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, true));
    ASSERT_NE(controls.back(), nullptr);
    controls.back()->SetPosition(p);
  }
  KSModul* knob = Root().InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, true);
  ASSERT_NE(knob, nullptr);
  knob->SetPosition({12, 340});
  const auto expectKept = [&](KSModul& opened) {
    ASSERT_EQ(opened.GetPanelControlCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(opened.GetPanelControl(i)->GetPosition(), places[i]) << i;
  };

  ASSERT_TRUE(instrument->SaveToFile(PathOf("kept.ism")));
  ASSERT_TRUE(Ensemble().OpenEnsemble(PathOf("kept.ism"), kFileInstrument));
  expectKept(*Root().GetChild(Root().GetChildCount() - 1));

  ASSERT_TRUE(Ensemble().SaveEnsemble(PathOf("kept.ens")));
  ASSERT_TRUE(Ensemble().OpenEnsemble(PathOf("kept.ens"), kFileEnsemble));
  int instruments = 0;
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (!Root().GetChild(i)->IsGroup(kGroupInstrument)) continue;
    expectKept(*Root().GetChild(i));
    ++instruments;
  }
  EXPECT_EQ(instruments, 2);
  EXPECT_EQ(Root().GetPanelControl(0)->GetPosition(), TPoint(12, 340));
}

}  // namespace
