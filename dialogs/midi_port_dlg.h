// MidiPortDlg: the MIDI port dialog, and RunMidiSettings, the ensemble window's MIDI Settings
// command around it.
//
// The dialog shows a TMidiPortLists (dialogs/midi_port_lists.h) in the four lists of template
// kDlgMidiPort, each entry's item data its index in the list it shows; Insert and Delete act on
// every selected entry, and Insert is grey while 10 devices are installed. What the user does
// changes the lists at once; the caller reads them after OK.
//
// RunMidiSettings pauses MIDI input while the dialog is open: it closes the open inputs, offers
// the input devices that open (each tried once) and every output device, runs the dialog and,
// on OK, closes the output ports, hands over the installed outputs (names, in order) and opens
// them, and remembers the installed inputs; OK or not, it reopens the remembered inputs. The
// ensemble window writes the remembered inputs to the settings at exit.
//
// User-interface thread only; never with the engine lock held.
#pragma once

#include "dialogs/midi_port_lists.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class KEnsemble;

class MidiPortDlg : public TDialog {
 public:
  // The dialog on `templateId` editing `lists`, which must outlive it.
  MidiPortDlg(TWindow* parent, int templateId, TMidiPortLists& lists);
  void SetupWindow() override;
  bool Find(TEventInfo& info) override;

 private:
  struct TPair {
    TMidiPortChoice& choice;
    TListBox* available;
    TListBox* installed;
    int insertId;
  };
  void Show(const TPair& pair);
  void Insert(const TPair& pair);
  void Delete(const TPair& pair);
  void CmInsertInputs() { Insert(inputs); }
  void CmDeleteInputs() { Delete(inputs); }
  void CmInsertOutputs() { Insert(outputs); }
  void CmDeleteOutputs() { Delete(outputs); }

  TPair inputs;
  TPair outputs;

  static const TResponseTable<MidiPortDlg>::TEntry Table[];
};

// Steps of RunMidiSettings, for the command and its tests. The ensemble must have MIDI
// (AttachMidi in engine/engine_face.h).
// The lists to offer, with the inputs closed.
TMidiPortLists GatherMidiPorts(KEnsemble& ensemble);
// Takes the lists over after OK: the output ports replaced and opened, the inputs remembered
// (not yet opened).
void TakeMidiPorts(KEnsemble& ensemble, const TMidiPortLists& lists);

// The MIDI Settings command; nothing for an ensemble without MIDI.
void RunMidiSettings(KEnsemble& ensemble, TWindow* parent);
