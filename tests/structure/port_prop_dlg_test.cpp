// The port properties dialog: its caption and type texts, what OK applies (only what changed),
// and its picture.
#include "structure/port_prop_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "model/kind_ids.h"
#include "model/ports.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_test_main.h"

namespace {

// Each test opens at most one dialog at a time; TearDown destroys the dialog that is still held.
class PortPropDlgTest : public AppFixture {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    if (dialog) dialog->Destroy();
  }
  KSModul& Saw() { return AddModule(kGroupProcessing, kIndexSawtooth); }
  // `in` tells the dialog whether the port is an in-port or an out-port, which sets the type text
  // it shows.
  TPortPropDlg& Open(KPort& port, bool in) {
    dialog = new TPortPropDlg(nullptr, port, in);
    EXPECT_TRUE(dialog->Create());
    return *dialog;
  }
  QWidget* Item(int id) { return DialogItemWidget(*dialog, id); }
  // True only when closing with OK both removed the window and left the result as OK.
  bool Ok() {
    dialog->CloseWindow(IDOK);
    return !dialog->IsWindow() && dialog->IsOk();
  }

  TPortPropDlg* dialog = nullptr;
};

TEST_F(PortPropDlgTest, CaptionsAndTypesFollowThePort) {
  KSModul& saw = Saw();
  KInPort& pitch = *saw.GetInPort(0);
  KOutPort& out = *saw.GetOutPort(0);
  // CaptionOf appends " - Properties" to the port's name, and an empty name falls back to "In" or
  // "Out" by direction; the sawtooth's input 0 is an event port and input 1 an audio port.
  EXPECT_EQ(TPortPropDlg::CaptionOf(pitch, true), pitch.GetName() + " - Properties");
  EXPECT_EQ(TPortPropDlg::TypeOf(pitch, true), "Event In");
  EXPECT_EQ(TPortPropDlg::TypeOf(*saw.GetInPort(1), true), "Audio In");
  EXPECT_EQ(TPortPropDlg::TypeOf(out, false), "Audio Out");
  pitch.SetName("");
  out.SetName("");
  EXPECT_EQ(TPortPropDlg::CaptionOf(pitch, true), "In - Properties");
  EXPECT_EQ(TPortPropDlg::CaptionOf(out, false), "Out - Properties");
  out.SetName("Gain");
  EXPECT_EQ(TPortPropDlg::CaptionOf(out, false), "Gain - Properties");
}

TEST_F(PortPropDlgTest, OkWithoutChangesChangesNothing) {
  KSModul& saw = Saw();
  KInPort& port = *saw.GetInPort(1);
  // Marking the ensemble saved sets a baseline, so IsUnmodified shows whether OK changed anything.
  Ensemble().MarkSaved();
  Open(port, true);
  ASSERT_TRUE(Ok());
  // Apply reports false when no field differs from the port.
  EXPECT_FALSE(dialog->Apply());
  EXPECT_FALSE(port.IsMuted());
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// Unchecking Mute on a muted in-port unmutes it; the change marks the ensemble changed.
TEST_F(PortPropDlgTest, MuteFollowsTheBoxOnOk) {
  KSModul& saw = Saw();
  KInPort& port = *saw.GetInPort(1);
  // The port is muted before the dialog opens, so the box starts checked.
  port.Mute();
  Ensemble().MarkSaved();
  Open(port, true);
  auto* mute = qobject_cast<QCheckBox*>(Item(kIdcPortMute));
  ASSERT_NE(mute, nullptr);
  EXPECT_TRUE(mute->isChecked());
  EXPECT_FALSE(Item(kIdcPortType)->isEnabled());
  EXPECT_FALSE(Item(kIdcPortMono)->isEnabled());
  SaveScreenshot(dialog->GetWidget()->grab().toImage(), "port-properties");
  mute->setChecked(false);
  ASSERT_TRUE(Ok());
  // Apply reports true because the mute state changed, and the change marks the ensemble modified.
  EXPECT_TRUE(dialog->Apply());
  EXPECT_FALSE(port.IsMuted());
  EXPECT_FALSE(Ensemble().IsUnmodified());
}

// Label and Info are greyed where they cannot be edited: a sawtooth's port keeps its texts, a
// switch input takes both, its Label only while it has one.
TEST_F(PortPropDlgTest, FieldsThatCannotBeEditedAreDisabled) {
  KSModul& saw = Saw();
  KSModul& choice = AddModule(kGroupSwitch, kSwitchAudio2);
  // Clearing the name gives the second switch input no label, so its Label field must be disabled.
  choice.GetInPort(1)->SetName("");
  struct Case {
    const char* what;
    KPort& port;
    bool label;
    bool info;
  };
  const Case cases[] = {
      {"a sawtooth's port", *saw.GetInPort(1), false, false},
      {"a labelled switch input", *choice.GetInPort(0), true, true},
      {"an unlabelled switch input", *choice.GetInPort(1), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.port, true);
    EXPECT_EQ(Item(kIdcPortLabel)->isEnabled(), c.label);
    EXPECT_EQ(Item(kIdcPortInfo)->isEnabled(), c.info);
    EXPECT_FALSE(Item(kIdcPortType)->isEnabled());
    if (&c.port == saw.GetInPort(1)) {
      SaveScreenshot(dialog->GetWidget()->grab().toImage(), "port-properties-fixed-texts");
    }
    dialog->CloseWindow(IDCANCEL);
    dialog->Destroy();
    // Nulled after Destroy so that TearDown does not destroy the same dialog again.
    dialog = nullptr;
  }
}

TEST_F(PortPropDlgTest, CancelChangesNothing) {
  KSModul& saw = Saw();
  KInPort& port = *saw.GetInPort(1);
  Open(port, true);
  // The box is checked but the dialog is cancelled, so the port must stay unmuted.
  qobject_cast<QCheckBox*>(Item(kIdcPortMute))->setChecked(true);
  dialog->CloseWindow(IDCANCEL);
  EXPECT_FALSE(dialog->IsOk());
  EXPECT_FALSE(port.IsMuted());
}

}  // namespace
