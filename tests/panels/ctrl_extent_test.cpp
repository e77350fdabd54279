// A control's rectangle worked out from its module alone matches the control window the open
// panel makes for it, for every kind, in both designs, hidden, and for macro frames.
#include "panels/ctrl_extent.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/kind_ids.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "tests/panels/control_kinds_fixture.h"
#include "tests/ui_test_main.h"

namespace {

// Fader, knob, button, two- and three-row switches, a lamp, both meters, a sampler.
constexpr TKindRow kKinds[] = {
    {kGroupSources, kSourceFader, 0},        {kGroupSources, kSourceFader, kStyleKnob},
    {kGroupSources, kSourceButton, 0},       {kGroupSwitch, kSwitchAudio2, 0},
    {kGroupSwitch, kSwitchAudio3, 0},        {kGroupProcessing, kIndexAudioLamp, 0},
    {kGroupProcessing, kIndexAudioMeter, 0}, {kGroupProcessing, kIndexEventMeter, 0},
    {kGroupProcessing, kIndexSampler, 0},
};

class CtrlExtent : public ControlKindsFixture {
 protected:
  void SetUp() override {
    Start();
    AddKinds(kKinds);
    macro = &AddModule(kGroupMacro, 0);
    macro->SetControlShown(true);
    for (int index : {kSourceFader, kSourceButton}) {
      KSModul* inner = macro->InsertModule(kGroupSources, index, kPlaceAtNewChild, false);
      ASSERT_NE(inner, nullptr);
      modules.push_back(inner);
    }
    modules.push_back(macro);
    Root().OpenPanel();
    Pump();
  }
  // Every module's rectangle, worked out and as its window has it.
  void ExpectAllMatch(const char* what) {
    for (KSModul* m : modules) {
      auto* wnd = dynamic_cast<TCtrlWnd*>(&m->GetCtrlWnd());
      ASSERT_NE(wnd, nullptr) << m->GetName().CStr();
      const TRect shown = wnd->GetPanelRect();
      const TRect worked = ControlRectOf(*m);
      EXPECT_EQ(worked, shown) << what << ": " << m->GetName().CStr() << " (" << worked.left << ","
                               << worked.top << "," << worked.right << "," << worked.bottom << ")";
    }
  }
  // The panel lays its controls out again from the modules.
  void Relayout() {
    Root().GetPanelFrame()->Refresh();
    Pump();
  }

  KSModul* macro = nullptr;
};

TEST_F(CtrlExtent, MatchesTheControlWindowsOfEveryKind) {
  ExpectAllMatch("normal");
  for (KSModul* m : modules) m->SetSmallDesign(true);
  Relayout();
  ExpectAllMatch("small");
  for (KSModul* m : modules) m->SetLabelShown(false);
  Relayout();
  ExpectAllMatch("small, no label");
}

TEST_F(CtrlExtent, AHiddenControlTakesNoRoom) {
  modules[0]->SetControlShown(false);
  EXPECT_TRUE(ControlRectOf(*modules[0]).IsEmpty());
  // A frame whose macro shows no control, and one around no visible control.
  macro->SetControlShown(false);
  EXPECT_TRUE(ControlRectOf(*macro).IsEmpty());
  macro->SetControlShown(true);
  for (int i = 0; i < macro->GetChildCount(); ++i) macro->GetChild(i)->SetControlShown(false);
  EXPECT_TRUE(ControlRectOf(*macro).IsEmpty());
  // Modules that are no panel element.
  EXPECT_TRUE(ControlRectOf(AddModule(kGroupProcessing, kIndexSawtooth)).IsEmpty());
  EXPECT_TRUE(ControlRectOf(AddModule(kGroupInstrument, 0)).IsEmpty());
}

}  // namespace
