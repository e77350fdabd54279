// The MIDI port dialog over its lists (item data, Insert and Delete on every selected entry,
// Insert grey at 10) and the MIDI Settings command on the scripted backend: the inputs closed
// before the dialog, the outputs replaced and opened on OK, the inputs reopened either way.
#include "dialogs/midi_port_dlg.h"
// Before the toolkit's headers, whose "slots" keyword its members would meet.
#include "engine/engine_face.h"
#include "engine/midi_thread.h"

#include <QListWidget>

#include "platform/midi/fake_backend.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "settings_fixture.h"
#include "tests/ui_test_main.h"

namespace {

using Names = std::vector<std::string>;

// Returns null when the id's widget is not a QListWidget; callers dereference the result, so a
// wrong id crashes the test.
QListWidget* List(const TDialog& d, int id) {
  return qobject_cast<QListWidget*>(DialogItemWidget(d, id));
}

// Collects the item texts in row order, including the " (not available)" suffix the dialog adds,
// which is what the expectations compare against.
Names Texts(const QListWidget& list) {
  Names texts;
  for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
  return texts;
}

// Clears any earlier selection first, so only the given rows are selected; a row past the end
// would dereference a null item.
void Select(QListWidget& list, std::initializer_list<int> rows) {
  list.clearSelection();
  for (int row : rows) list.item(row)->setSelected(true);
}

// Every device is marked available, so only installed names missing from this list show up as not
// available.
std::vector<TMidiPortEntry> Devices(const Names& names) {
  std::vector<TMidiPortEntry> devices;
  for (const std::string& name : names) devices.push_back({name, true});
  return devices;
}

class MidiPortDlgTest : public SettingsFixture {};

TEST_F(MidiPortDlgTest, ListsEditedThroughTheDialog) {
  // Gone:0 is installed but missing from the available inputs, so the dialog shows it as "Gone:0
  // (not available)"; no outputs are installed yet.
  TMidiPortLists lists{
      TMidiPortChoice(Devices({"Keys:0", "Pads:0", "Drums:0"}), {"Keys:0", "Gone:0"}),
      TMidiPortChoice(Devices({"Synth:0", "Sampler:0"}), {})};
  MidiPortDlg dialog(nullptr, kDlgMidiPort, lists);
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(Texts(*List(dialog, kIdcMidiAvailableIn)), (Names{"Keys:0", "Pads:0", "Drums:0"}));
  EXPECT_EQ(Texts(*List(dialog, kIdcMidiInstalledIn)), (Names{"Keys:0", "Gone:0 (not available)"}));

  // Rows 0 and 2 are Keys:0 and Drums:0; Keys:0 is already installed, so Insert adds only Drums:0
  // to the end of the list.
  Select(*List(dialog, kIdcMidiAvailableIn), {0, 2});
  Select(*List(dialog, kIdcMidiAvailableOut), {0, 1});
  qobject_cast<QAbstractButton*>(DialogItemWidget(dialog, kIdcMidiInsertIn))->click();
  qobject_cast<QAbstractButton*>(DialogItemWidget(dialog, kIdcMidiInsertOut))->click();
  EXPECT_EQ(Texts(*List(dialog, kIdcMidiInstalledIn)),
            (Names{"Keys:0", "Gone:0 (not available)", "Drums:0"}));
  EXPECT_EQ(Texts(*List(dialog, kIdcMidiInstalledOut)), (Names{"Synth:0", "Sampler:0"}));
  EXPECT_TRUE(SaveScreenshot(dialog.GetWidget()->grab().toImage(), "midi-port"));

  Select(*List(dialog, kIdcMidiInstalledIn), {0, 1, 2});
  qobject_cast<QAbstractButton*>(DialogItemWidget(dialog, kIdcMidiDeleteIn))->click();
  EXPECT_EQ(List(dialog, kIdcMidiInstalledIn)->count(), 0);
  // Deleting in the dialog empties lists.inputs itself, so the dialog edits the TMidiPortLists it
  // was given and not a copy.
  EXPECT_TRUE(lists.inputs.Installed().empty());
  EXPECT_EQ(lists.outputs.InstalledNames(), (Names{"Synth:0", "Sampler:0"}));
  dialog.CloseWindow(IDOK);
}

TEST_F(MidiPortDlgTest, InsertIsGreyWhileTenAreInstalled) {
  Names names;
  // Eleven devices named In:0 to In:10, of which the first nine are installed.
  for (int i = 0; i < 11; ++i) names.push_back("In:" + std::to_string(i));
  TMidiPortLists lists{TMidiPortChoice(Devices(names), Names(names.begin(), names.begin() + 9)),
                       {}};
  MidiPortDlg dialog(nullptr, kDlgMidiPort, lists);
  ASSERT_TRUE(dialog.Create());
  auto* insert = DialogItemWidget(dialog, kIdcMidiInsertIn);
  EXPECT_TRUE(insert->isEnabled());
  // Rows 9 and 10 are selected, yet only In:9 fits before the limit of 10, and Insert then turns
  // grey.
  Select(*List(dialog, kIdcMidiAvailableIn), {9, 10});
  qobject_cast<QAbstractButton*>(insert)->click();
  EXPECT_EQ(lists.inputs.Installed().size(), 10u);
  EXPECT_FALSE(insert->isEnabled());
  Select(*List(dialog, kIdcMidiInstalledIn), {0});
  qobject_cast<QAbstractButton*>(DialogItemWidget(dialog, kIdcMidiDeleteIn))->click();
  // Deleting one installed entry drops the count to 9, so Insert is enabled again.
  EXPECT_TRUE(insert->isEnabled());
  dialog.CloseWindow(IDCANCEL);
}

// The backend is a base so that it outlives the ensemble, whose MIDI closes its devices.
struct TFakeHolder {
  // Three input devices, the internal port among them, and two output devices.
  TFakeMidiBackend fake{{"Keys:1", "Pads:1", kInternalMidiPortName}, {"Synth:1", "Drums:1"}};
};

class MidiSettingsTest : protected TFakeHolder, public SettingsFixture {
 protected:
  // Attaches the scripted backend, remembers and opens Keys:1 and the internal port, and opens
  // Synth:1 as the only output; the log is then cleared so each test sees only what the command
  // does.
  MidiSettingsTest() {
    AttachMidi(ensemble, fake);
    Thread().SetRememberedInputs({"Keys:1", kInternalMidiPortName});
    Thread().OpenInputs(1);
    ensemble.GetMidiOut().SetPortList({{"Synth:1", 0, false}});
    ensemble.GetMidiOut().OpenPorts();
    fake.ClearLog();
  }
  KMidiThread& Thread() { return MidiThreadOf(ensemble); }
  // Names of the ensemble's output port list, in its order.
  Names ChosenOutputs() {
    Names names;
    for (const MidiOutDevStruct& port : ensemble.GetMidiOut().GetPortList()) {
      names.push_back(port.name.CStr());
    }
    return names;
  }
  // Runs the command; `script` gets the dialog's window and closes it.
  void Run(const std::function<void(QWidget&)>& script) {
    WhileModal(
        [&](QWidget& modal) {
          // This snapshot is taken when the dialog appears, so it holds what the command did
          // before showing it; the tests strip this prefix from the full log to see what came
          // after.
          logBeforeDialog = fake.Log();
          script(modal);
        },
        [&] { RunMidiSettings(ensemble, nullptr); });
  }
  Names logBeforeDialog;
};

TEST_F(MidiSettingsTest, InputsPauseWhileTheDialogIsOpen) {
  Run([](QWidget& modal) { modal.close(); });
  // The open inputs close first (the internal port's own port goes before it closes), then
  // every device is tried once.
  const Names expected{"driver in Keys:1 0x4002",
                       "close in Keys:1",
                       "driver in Zandorine internal Midiport 0x4002",
                       "close in Zandorine internal Midiport",
                       "open in Keys:1",
                       "close in Keys:1",
                       "open in Pads:1",
                       "close in Pads:1",
                       "open in Zandorine internal Midiport",
                       "close in Zandorine internal Midiport",
                       "open out Synth:1",
                       "close out Synth:1",
                       "open out Drums:1",
                       "close out Drums:1"};
  // Before the dialog, the open inputs are closed, then every input and output device is opened
  // and closed once.
  EXPECT_EQ(logBeforeDialog, expected);
  // Closing the window still reopens the remembered inputs in their remembered order.
  EXPECT_EQ(Thread().GetOpenInputs(), (Names{"Keys:1", kInternalMidiPortName}));
}

TEST_F(MidiSettingsTest, OkReplacesTheOutputsThenReopensTheInputs) {
  Run([&](QWidget& modal) {
    // The four lists are taken to come in the order available in, installed in, available out,
    // installed out; only lists 0 and 2 are read and selected.
    QList<QListWidget*> lists = modal.findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 4);
    EXPECT_EQ(Texts(*lists[0]), (Names{"Keys:1", "Pads:1", kInternalMidiPortName}));
    EXPECT_EQ(Texts(*lists[2]), (Names{"Synth:1", "Drums:1"}));
    // Row 1 of each available list: Pads:1 for the inputs and Drums:1 for the outputs.
    Select(*lists[0], {1});
    Select(*lists[2], {1});
    int inserted = 0;
    // Each button labelled Insert is clicked once; exactly two are expected, one for each
    // direction.
    for (QPushButton* button : modal.findChildren<QPushButton*>()) {
      if (button->text() == "Insert") {
        button->click();
        ++inserted;
      }
    }
    EXPECT_EQ(inserted, 2);
    EXPECT_TRUE(ClickButton(modal, "OK"));
  });
  EXPECT_EQ(ChosenOutputs(), (Names{"Synth:1", "Drums:1"}));
  // Pads:1 is appended after the inputs already remembered, and all three are opened again.
  EXPECT_EQ(Thread().GetRememberedInputs(), (Names{"Keys:1", kInternalMidiPortName, "Pads:1"}));
  EXPECT_EQ(Thread().GetOpenInputs(), (Names{"Keys:1", kInternalMidiPortName, "Pads:1"}));

  Names log = fake.Log();
  log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(logBeforeDialog.size()));
  // On OK the old output Synth:1 is closed, the new list is opened, and only then are the inputs
  // reopened.
  const Names expected{"close out Synth:1",
                       "open out Synth:1",
                       "open out Drums:1",
                       "open in Keys:1",
                       "open in Zandorine internal Midiport",
                       "driver in Zandorine internal Midiport 0x4001",
                       "open in Pads:1"};
  EXPECT_EQ(log, expected);
}

TEST_F(MidiSettingsTest, CancelKeepsBothListsAndStillReopens) {
  Run([](QWidget& modal) { EXPECT_TRUE(ClickButton(modal, "Cancel")); });
  // Cancel keeps both lists; the log below shows only the inputs reopened and no output call.
  EXPECT_EQ(ChosenOutputs(), (Names{"Synth:1"}));
  EXPECT_EQ(Thread().GetRememberedInputs(), (Names{"Keys:1", kInternalMidiPortName}));
  EXPECT_EQ(Thread().GetOpenInputs(), (Names{"Keys:1", kInternalMidiPortName}));
  Names log = fake.Log();
  log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(logBeforeDialog.size()));
  const Names expected{"open in Keys:1", "open in Zandorine internal Midiport",
                       "driver in Zandorine internal Midiport 0x4001"};
  EXPECT_EQ(log, expected);  // the output ports are left as they were
}

TEST_F(MidiSettingsTest, AVanishedDeviceIsMarkedAndKept) {
  // From here Keys:1 and Synth:1 are no longer offered as devices, while both are still remembered
  // as installed.
  fake.SetInputDevices({"Pads:1"});
  fake.SetOutputDevices({"Drums:1"});
  Thread().CloseInputs();
  const TMidiPortLists lists = GatherMidiPorts(ensemble);
  // Only Pads:1 remains available; the installed Keys:1 is kept and marked not available, as is
  // the installed Synth:1 among the outputs.
  EXPECT_EQ(lists.inputs.Available().size(), 1u);
  ASSERT_EQ(lists.inputs.Installed().size(), 2u);
  EXPECT_FALSE(lists.inputs.Installed()[0].available);
  ASSERT_EQ(lists.outputs.Installed().size(), 1u);
  EXPECT_FALSE(lists.outputs.Installed()[0].available);
  // Taking the lists back unchanged keeps the vanished devices chosen rather than dropping them.
  TakeMidiPorts(ensemble, lists);
  EXPECT_EQ(ChosenOutputs(), (Names{"Synth:1"}));
  EXPECT_EQ(Thread().GetRememberedInputs(), (Names{"Keys:1", kInternalMidiPortName}));
}

TEST(MidiSettingsNullTest, NoDevicesOfferNothingAndMarkTheRemembered) {
  TempHome home;
  // The output setting is written before the ensemble is built, and it shows up below as an
  // installed output.
  WriteRegStr("MidiOut1", "Synth:1");
  std::unique_ptr<IMidiBackend> none = NewNullMidiBackend();
  {
    KEnsemble ensemble(EngineFactory());
    AttachMidi(ensemble, *none);
    MidiThreadOf(ensemble).SetRememberedInputs({"Keys:1"});
    const TMidiPortLists lists = GatherMidiPorts(ensemble);
    EXPECT_TRUE(lists.inputs.Available().empty());
    EXPECT_TRUE(lists.outputs.Available().empty());
    ASSERT_EQ(lists.inputs.Installed().size(), 1u);
    EXPECT_EQ(MidiPortText(lists.inputs.Installed()[0]), "Keys:1 (not available)");
    ASSERT_EQ(lists.outputs.Installed().size(), 1u);
    EXPECT_EQ(MidiPortText(lists.outputs.Installed()[0]), "Synth:1 (not available)");
  }
}

TEST(MidiSettingsNullTest, AnEnsembleWithoutMidiShowsNoDialog) {
  TempHome home;
  KEnsemble ensemble(EngineFactory());
  // No MIDI is attached to this ensemble.
  RunMidiSettings(ensemble, nullptr);  // returns at once
}

}  // namespace
