// The MIDI port dialog and the MIDI Settings command.
#include "dialogs/midi_port_dlg.h"

#include <algorithm>

#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "resources/control_ids.h"

namespace {

// Each item's data is set at the position AddString returned and carries the entry's index, so a
// selected item maps back to its entry wherever the list placed it.
void Fill(TListBox& list, const std::vector<TMidiPortEntry>& entries) {
  list.ClearList();
  for (size_t i = 0; i < entries.size(); ++i) {
    const int index = list.AddString(MidiPortText(entries[i]).c_str());
    list.SetItemData(index, static_cast<std::uint32_t>(i));
  }
}

// The entries selected in `list`, as the indexes their item data hold.
std::vector<int> SelectedEntries(const TListBox& list) {
  std::vector<int> entries;
  for (int index : list.GetSelIndexes())
    entries.push_back(static_cast<int>(list.GetItemData(index)));
  return entries;
}

}  // namespace

// Each pair ties one direction's choice to its two list boxes and its Insert button; `lists` is
// edited in place.
MidiPortDlg::MidiPortDlg(TWindow* parent, int templateId, TMidiPortLists& lists)
    : TDialog(parent, templateId),
      inputs{lists.inputs, new TListBox(this, kIdcMidiAvailableIn),
             new TListBox(this, kIdcMidiInstalledIn), kIdcMidiInsertIn},
      outputs{lists.outputs, new TListBox(this, kIdcMidiAvailableOut),
              new TListBox(this, kIdcMidiInstalledOut), kIdcMidiInsertOut} {}

void MidiPortDlg::SetupWindow() {
  TDialog::SetupWindow();
  Show(inputs);
  Show(outputs);
}

// Rebuilds both lists from the choice and greys Insert once the installed list is full; every
// change goes through here, so the boxes always match the choice.
void MidiPortDlg::Show(const TPair& pair) {
  Fill(*pair.available, pair.choice.Available());
  Fill(*pair.installed, pair.choice.Installed());
  EnableDlgItem(pair.insertId, pair.choice.CanInsert());
}

// Refreshes only when something was added: no selection, or only devices already installed, leaves
// the lists as they are.
void MidiPortDlg::Insert(const TPair& pair) {
  if (pair.choice.Insert(SelectedEntries(*pair.available)) > 0) Show(pair);
}

// These indexes are positions in the installed list, read from item data just as on the available
// side.
void MidiPortDlg::Delete(const TPair& pair) {
  const std::vector<int> selected = SelectedEntries(*pair.installed);
  if (selected.empty()) return;
  pair.choice.Delete(selected);
  Show(pair);
}

// Maps the four Insert and Delete buttons to their handlers; Find searches this table with TDialog
// as the base.
const TResponseTable<MidiPortDlg>::TEntry MidiPortDlg::Table[] = {
    TResponseTable<MidiPortDlg>::Command<&MidiPortDlg::CmInsertInputs>(kIdcMidiInsertIn),
    TResponseTable<MidiPortDlg>::Command<&MidiPortDlg::CmDeleteInputs>(kIdcMidiDeleteIn),
    TResponseTable<MidiPortDlg>::Command<&MidiPortDlg::CmInsertOutputs>(kIdcMidiInsertOut),
    TResponseTable<MidiPortDlg>::Command<&MidiPortDlg::CmDeleteOutputs>(kIdcMidiDeleteOut),
};

bool MidiPortDlg::Find(TEventInfo& info) {
  return FindInTables<TDialog>(this, Table, info);
}

// --- The command ---------------------------------------------------------------------------------

TMidiPortLists GatherMidiPorts(KEnsemble& ensemble) {
  // Every input found is offered as usable; with nothing remembered, the installed inputs start
  // empty.
  std::vector<TMidiPortEntry> inputs;
  for (std::string& name : AvailableMidiInputs(ensemble)) inputs.push_back({std::move(name), true});
  const std::vector<std::string> remembered =
      RememberedMidiInputs(ensemble).value_or(std::vector<std::string>{});

  IMidiOut& out = ensemble.GetMidiOut();
  std::vector<TMidiPortEntry> outputs;
  // Outputs are offered whether or not they opened, marked by their open state; the installed ones
  // come from the current port list, in its order.
  for (const MidiOutDevStruct& port : out.EnumPorts()) {
    outputs.push_back({port.name.CStr(), port.open});
  }
  std::vector<std::string> chosen;
  for (const MidiOutDevStruct& port : out.GetPortList()) chosen.push_back(port.name.CStr());

  return {TMidiPortChoice(std::move(inputs), remembered),
          TMidiPortChoice(std::move(outputs), chosen)};
}

void TakeMidiPorts(KEnsemble& ensemble, const TMidiPortLists& lists) {
  IMidiOut& out = ensemble.GetMidiOut();
  // The ports are closed before the list is replaced and opened again once it is set.
  out.ClosePorts();
  const std::vector<TMidiPortEntry>& devices = lists.outputs.Available();
  TMidiPortList ports;
  for (const TMidiPortEntry& entry : lists.outputs.Installed()) {
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&entry](const auto& d) { return d.name == entry.name; });
    // An installed name that is missing now gets device id -1; otherwise the id is its position in
    // the available list, so the third device gets 2.
    const int deviceId = found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
    ports.push_back({entry.name.c_str(), deviceId, false});
  }
  out.SetPortList(ports);
  out.OpenPorts();
  SetRememberedMidiInputs(ensemble, lists.inputs.InstalledNames());
}

void RunMidiSettings(KEnsemble& ensemble, TWindow* parent) {
  // Without a MIDI thread nothing happens. The inputs are closed before gathering and reopened
  // from the remembered list whether or not OK was pressed.
  if (!ensemble.GetMidiThread()) return;
  CloseMidiInputs(ensemble);
  TMidiPortLists lists = GatherMidiPorts(ensemble);
  MidiPortDlg dialog(parent, kDlgMidiPort, lists);
  if (dialog.Execute() == IDOK) TakeMidiPorts(ensemble, lists);
  ensemble.GetMidiThread()->OpenInputs(1);
}
