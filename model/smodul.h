// KSModul: one node of the structure tree.
//
// The ensemble root, every instrument and macro, the In and Out terminals, panel controls,
// comments and all processing modules are KSModul objects that differ only by their kind
// (group, index) in the module catalogue; there is no subclass per kind. A module owns its
// in-ports, its out-ports and its child modules, holds links to its windows (through the view
// interfaces of model/views.h) and, while it takes part in the sound, to its runtime record in
// the engine.
//
// Every change of the tree runs inside the counted edit bracket BeginEdit/EndEdit, which holds
// the engine lock from the outermost begin to the outermost end; at the outermost end the
// engine is brought up to date with the tree.
//
// Threads: the user-interface thread makes every change; a switch moved by MIDI posts the move
// to it through the mailbox. The MIDI thread reads options and runtime values under the engine
// lock, which the bracket holds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/geometry.h"
#include "base/str.h"
#include "model/catalogue.h"
#include "model/kind_ids.h"

class IInStream;
class IOutStream;
class KEnsemble;
class KInPort;
class KOutPort;
class KInstr;
class IAudioInOut;
class IShapeWindow;
class IStructureWindow;
class IPanelDecFrame;
class ICtrlWnd;
struct CtrlSourceRec;

// Where InsertModule places the new child's box.
enum Placement : int {
  kPlaceAtNewChild = 1,  // 1 and 2: at the parent's next free position
  kPlaceAtNewChild2 = 2,
  kPlaceOutTerminal = 3,  // at the right edge of the window
  kPlaceInTerminal = 4,   // at the left edge of the window
};

// Panel-control style codes.
enum CtrlStyle : int {
  kStyleNone = 0,
  kStyleFader = 1,
  kStyleKnob = 2,
  kStyleTrigger = 3,
  kStyleGate = 4,
  kStyleToggle = 5,
  kStyleMacroFrame = 100,
  kStyleSwitch = 200,
  kStyleLampRed = 300,
  kStyleMeter = 400,
  kStyleSample = 500,
};

// What a new module starts with, and what the emptied ensemble root takes again
// (KSModul::ResetAsRoot): box and window places, voices, texts, flags, style and kind. The texts
// are the root's; a module made from a descriptor takes its name and info from there.
struct TModuleStart {
  TPoint boxPosition;
  TRect panelPlacement{50, 50, 50 + 480, 50 + 240};
  TRect structurePlacement{75, 75, 75 + 450, 75 + 300};
  int panelStamp = 0;
  int structureStamp = 0;
  int voices = 6;
  int maxUnison = 1;
  int minUnison = 1;
  bool mono = false;
  TStr name = "Ensemble";
  TStr info = "Top level instrument, containing all other modules and instruments.";
  TStr fileName;
  TPoint newChildPosition{8, 8};
  TPoint newControlPosition{8, 8};
  uint8_t flags[4] = {8, 160, 16, 1};
  int ctrlStyle = kStyleNone;
  int group = kGroupMacro;
  int index = 0;
  int recordVersion = 0;
};

// Why the live analysis left a module out of the engine, where it can tell: the module's signal
// has a way to a live module, but a poly conflict at an in-port on that way stops it (the
// nearest such port); or no way at all leads from it to an output (the Audio Out, a recorder,
// a lamp, meter or MIDI output), whatever the mutes and switches. Neither: the signal reaches
// an output only through muted, disabled or switched-off ports, or only displays that nothing
// live feeds.
struct TInactiveReason {
  uint32_t conflictModule = 0;  // id of the module whose in-port stops the signal
  int conflictPort = -1;        // that in-port's number; -1: no conflict known
  bool noOutput = false;        // nothing it feeds leads to an output
  bool IsKnown() const { return conflictPort >= 0; }
};

class KSModul : private TModuleStart {
 public:
  static constexpr int kMaxPorts = 20;          // port arrays
  static constexpr int kMaxTerminalPorts = 19;  // ports a macro gets from terminals
  static constexpr int kMaxChildren = 100;      // by import
  static constexpr int kMaxInsertedChildren = 99;
  static constexpr int kMaxPanelControls = 400;
  static constexpr int kTableSize = 128;  // position and value tables of sources

  // A new module of the ensemble `owner` below `parent` (none for the root), kind (4, 0),
  // with the defaults of a new module and the next module id. It is not yet one of the
  // parent's children: InsertModule creates and adds in one go.
  KSModul(KEnsemble& owner, KSModul* parent);
  // Takes the module out of the engine, the panel-control list, the selection and the
  // ensemble's references; deletes its ports (which unlink their wires at both ends) and, for
  // an Instrument, its KInstr. Children are deleted by the callers (DeleteChild,
  // DeleteSubtree), not here. Inside an edit bracket.
  ~KSModul();
  KSModul(const KSModul&) = delete;
  KSModul& operator=(const KSModul&) = delete;

  // --- Kind -------------------------------------------------------------------------------
  int GetGroup() const { return group; }
  int GetIndex() const { return index; }
  // Sets the kind without touching ports or settings (the root becomes group 9 this way).
  void SetKind(int newGroup, int newIndex) {
    group = newGroup;
    index = newIndex;
  }
  bool IsType(int g, int i) const { return group == g && index == i; }
  bool IsGroup(int g) const { return group == g; }
  bool IsIndex(int i) const { return index == i; }
  // The catalogue record of the kind (the audio kinds through the ensemble's driver), or none.
  const ModuleDescriptor* GetDescriptor() const;
  int GetClassCode() const;  // ModuleClass; 0 without a descriptor
  bool IsMacroOrInstrument() const { return group == kGroupMacro || group == kGroupInstrument; }
  bool IsInTerminal() const { return group == kGroupInTerminal; }
  bool IsOutTerminal() const { return group == kGroupOutTerminal; }
  bool IsSwitch() const { return group == kGroupSwitch; }
  // Groups 0, 1, 2, 3 and 7: the kinds that take part in the engine.
  bool IsEngineGroup() const;

  // --- Tree -------------------------------------------------------------------------------
  KEnsemble& GetOwner() const { return owner; }
  KSModul* GetParent() const { return parent; }
  int GetChildCount() const { return childCount; }
  KSModul* GetChild(int i) const { return i >= 0 && i < childCount ? children[i] : nullptr; }
  // The child's number among this module's children, -1 when it is none of them.
  int ChildNumber(const KSModul* child) const;
  int GetInPortCount() const { return inPortCount; }
  int GetOutPortCount() const { return outPortCount; }
  KInPort* GetInPort(int i) const;
  KOutPort* GetOutPort(int i) const;
  int PortNumber(const KInPort* port) const;
  int PortNumber(const KOutPort* port) const;
  // The KInstr of the module: its own for an Instrument (and the root), else the parent's.
  KInstr& GetInstr() const { return *instrument; }
  // The Instrument module (or root) whose KInstr this module uses.
  KSModul& GetOwnerInstr() const;
  // Makes the emptied ensemble root (no children left) a new root again: the defaults of a
  // new module, group 9, "Ensemble", and a fresh KInstr (the old one leaves its receive
  // channels). Its windows stay.
  void ResetAsRoot();

  // Creates a child of kind (group, index), adds it and returns it; none when the parent is
  // full (99 children), the kind may not stand here (MayHold), or a terminal is refused. A child
  // too deep to be read back is refused with its message. `withUndo` records the step for undo.
  KSModul* InsertModule(int group, int index, int placement, bool withUndo);
  // Room for a new child of this module: the grid point nearest `wanted` at which the child's
  // box covers no other box of this level. The sizes come from the ensemble's window maker;
  // without one, and when `wanted` is free, the answer is `wanted`.
  TPoint FreeBoxSpot(const KSModul& child, TPoint wanted) const;

  // --- What a tree may hold ------------------------------------------------------------------
  // One set of rules for the editor (insert, paste, import) and the reader, so that whatever
  // the editor builds reads back. A kind may stand as a child of this module when this is a
  // macro or instrument, the kind is under its own number (the numbers older files used for
  // other kinds, 0/23 and 1/2, are read as those kinds), and it is no In or Out terminal in
  // the root (nothing lies outside the root for a terminal's port). The catalogue decides
  // beyond that (the reader also keeps the audio kinds of other drivers).
  bool MayHold(int group, int index) const;
  // Ancestors above this module (0 for the root).
  int GetDepth() const;
  // Levels below this module (0 without children).
  int GetHeight() const;
  // A subtree of `height` levels below its own root fits as a child of this module: no
  // module would lie deeper than kMaxTreeDepth below the ensemble root.
  bool HasRoomBelow(int height) const;
  // Deletes `module` wherever it is in this subtree, with its own subtree; false when it is
  // not found. `quiet` spares the structure window's redraw.
  bool DeleteChild(KSModul* module, bool quiet);
  // Takes a child out without windows or panel list (for moving modules between levels);
  // the caller owns it afterwards. Its wires to its former siblings are removed (a wire only
  // joins siblings). Inside an edit bracket of its own.
  void RemoveChild(KSModul* module);
  // Destroys `module` after its descendants, inside an edit bracket of its own.
  static void DeleteSubtree(KSModul* module);

  // --- Edit bracket and engine walks (edit_bracket.cpp) -----------------------------------
  // The counted bracket around every change of the tree. The outermost begin takes the
  // engine lock, raises the replay counter and disconnects every in-port from the engine; the
  // outermost end resolves every in-port's sources, runs the live analysis (which settles
  // which modules are in the engine, puts the entries in tree order and connects the in-ports
  // again), refreshes the runtime values and releases the lock; messages raised meanwhile
  // are shown after that. Any module of the tree may open it; it acts on the whole ensemble.
  // Every BeginEdit enters the (recursive) engine lock, so a second thread waits until the
  // first thread's outermost EndEdit; the MIDI thread never opens a bracket.
  void BeginEdit();
  void EndEdit();
  // True while a file is read into a scratch module and this module is outside the tree: its
  // brackets do nothing (KEnsemble::BeginScratchRead).
  bool IsScratch() const;
  // Walks over this subtree (the module, then its children), under the engine lock.
  // ResolveInPorts: every unmuted in-port of a module that is not a macro, instrument, Out
  // terminal or switch connects to the engine (in the bracket's closing step only).
  void ResolveInPorts();
  // DisconnectInPorts: every in-port leaves the engine.
  void DisconnectInPorts();
  // RemoveFromEngine: every module with an entry leaves the engine.
  void RemoveFromEngine();
  // AddToEngine: every module of the engine groups that is neither muted nor inactive enters
  // the engine, and its event setters run with 0 for every voice.
  void AddToEngine();
  // RefreshRuntime: with the replay counter raised, stored values are pushed into the engine.
  void RefreshRuntime();

  // --- Live analysis (live_analysis.cpp) ----------------------------------------------------
  // Decides which modules the engine computes: those whose signal reaches a sink (Audio Out,
  // tape decks, BeatLoop), a lamp, meter or MIDI output that is fed by a live module, and the
  // always-live panel elements (switches, Fader, Button). Settles the flags and the engine
  // entries of every module, puts the entries in tree order and connects the in-ports. Run
  // on the root by the closing step of the outermost bracket only.
  void LiveAnalysis();

  // --- Wires and port records (wiring.cpp, port_records.cpp) -------------------------------
  // Makes the wires that the children's in-port records named (after reading them); pairs
  // that name no fitting port are dropped. Inside an edit bracket of its own. Returns how
  // many were dropped.
  int RebuildChildWires();
  // The module's in-port records, then its out-port records. `withOutsideWires` false leaves
  // out the in-ports' wires (they join the module's siblings, which a module saved on its
  // own does not have).
  void WritePortRecords(IOutStream& out, bool withOutsideWires) const;
  // Replaces the module's ports by `inCount` in-ports and `outCount` out-ports read from
  // their records (at most 20 each). The ports are re-synchronised with the catalogue and
  // their derived flags set; the wires are made later by the parent's RebuildChildWires. On a
  // failed stream (or a count above 20) the module keeps its ports and false is returned.
  // Inside an edit bracket of its own.
  bool ReadPortRecords(IInStream& in, int inCount, int outCount);
  // The port flags that follow from the module and the driver, set after loading: no poly
  // conflict yet, disabled channels from the driver's channel counts, switched-off inputs
  // from a switch's position (only the routed input on).
  void DerivePortFlags();

  // --- Options of the whole program ---------------------------------------------------------
  // "CreateBackups" (saving keeps the old file as the backup), "ReloadLastEns" (the last
  // ensemble opens at start) and "OpenPanelWhenLoadEns" (opening an ensemble reopens the panels
  // that were open when it was saved): settings values, default on, read whenever asked and
  // written at once. User-interface thread.
  static bool GetCreateBackups();
  static void SetCreateBackups(bool on);
  static bool GetReloadLastEns();
  static void SetReloadLastEns(bool on);
  static bool GetOpenPanelWhenLoadEns();
  static void SetOpenPanelWhenLoadEns(bool on);

  // --- Mono, poly, mute -------------------------------------------------------------------
  // Each acts on the module and its subtree inside one edit bracket.
  void SetMono();
  void SetPoly();
  void Mute();
  void Unmute();
  bool IsMono() const { return mono; }
  bool IsMuted() const { return flags[0] & kFlagMute; }
  // Muted, or inactive by the live analysis.
  bool IsInactive() const { return flags[0] & (kFlagMute | kFlagInactive); }
  // Taken out of the engine by the live analysis (a new module is, until the first analysis).
  bool IsLiveInactive() const { return flags[0] & kFlagInactive; }
  // For a module the last live analysis left inactive: the poly conflict that stops its
  // signal, or that it reaches no output, when that is why (see TInactiveReason).
  // User-interface thread.
  const TInactiveReason& GetInactiveReason() const { return inactiveReason; }

  // --- Selection --------------------------------------------------------------------------
  void Select();
  void Deselect();
  bool IsSelected() const { return selected; }
  // Makes the ensemble's current instrument the common instrument of the selected Instrument
  // children (none when two differ), or this module's own when none is selected.
  void SelectCurrentInstr();

  // --- Tree walks -------------------------------------------------------------------------
  void DeselectAll();
  void UpdateInstrVoices();
  void ClosePanels();
  // Brings every open panel frame of this subtree to the top, in tree order.
  void RaisePanels();
  // Opens this instrument's or macro's panel frame through the ensemble's window maker, or
  // brings the open one to the top; nothing without a window maker.
  void OpenPanel();
  // Opens the panel of every module of this subtree whose panel-open mark is set.
  void ReopenPanels();
  // Opens the panels and structure windows of this subtree that have a stamp, in one ascending
  // order of their stamps (a panel before a structure window of the same stamp), so that the
  // one used last stands in front. The root's structure window is the main window's client:
  // its turn brings the main window to the front (OpenStructure), so that the windows used
  // before it stand behind it again.
  void ReopenWindows();
  void CloseStructures();
  // After the audio driver changed: the ensemble's Audio In and Audio Out take the ports and
  // labels of the driver's kinds, ports beyond them go unless wired, the driver's channels are
  // enabled and the others disabled, and both boxes are laid out again. One edit bracket.
  void UpdateAudioIOPorts();
  // Control style, engine counts, audio channels and panel listing from the catalogue; run
  // for new modules and after loading. `listOnPanel` false leaves the instrument's panel list
  // alone (temporary trees, which join an instrument only later).
  void SetUpRuntime(bool listOnPanel = true);
  // Takes the engine's usage figures into this subtree.
  void UpdateUsage(IAudioInOut& engine);
  float GetUsage() const { return usage; }
  KSModul* FindById(uint32_t id);
  // True when the module is reachable from the ensemble's root (a module being read or built
  // outside the tree, not yet anyone's child, is not).
  bool IsInTree() const;
  // Calls visit(module) for this module, then for each child's subtree in order.
  template <class Visit>
  void Walk(Visit&& visit) {
    visit(*this);
    for (int i = 0; i < childCount; ++i) children[i]->Walk(visit);
  }
  // The first Instrument after `last` in tree order (from the start when none) with automatic
  // voice reduction and more than one voice.
  KSModul* FindPolyInstrument(const KSModul* last);

  // --- Records and files (module_record.cpp, structure_file.cpp, audio_checks.cpp) --------
  // One module's record in a persistent object stream (model/module_record.h).
  struct Streamer;
  // The module's tree: its record, its in-port and out-port records, then each child's tree.
  // Sources copy their runtime values back first (under the engine lock). The stream's
  // context decides the "Module" keyword, the snapshot fields and whether the ports of the
  // stream's first module keep their wires to the outside.
  void WriteTree(IOutStream& out);
  // Reads a tree into this module, which is new and empty (no ports, no children). Every
  // count, kind and number is checked before use; a refused stream throws the error text
  // (ThrowError) and leaves this module without children and ports. The modules read enter
  // the engine at the end of the outermost edit bracket, like any new module. ReadTempTree
  // leaves the instrument's panel list alone (clipboard and other temporary trees).
  void ReadTree(IInStream& in);
  void ReadTempTree(IInStream& in);
  // Writes this instrument or macro with its subtree to `path`, without its wires to the
  // outside, through a temporary file renamed over the target ("CreateBackups" keeps the old
  // file as the backup). On failure the target stays as it was, the user is told, and false
  // is returned.
  bool SaveToFile(const TStr& path);
  // Writes the selected children of this module, as this module's file holding only them, to
  // `path` (the clipboard), replacing it only when the whole file was written; a link named
  // `path` is replaced, never written through. False after the user was told.
  bool CopySelectionToFile(const TStr& path);
  // Reads an instrument or macro file into this new, empty module (parent set, not yet one of
  // its children). 1 on success; on failure the error is shown and 0 returned.
  int LoadFromFile(const TStr& path);
  // The same for a temporary file (the clipboard); the instruments' voices are updated.
  int LoadFromTempFile(const TStr& path);
  // Creates a child from an instrument or macro file: the file is read outside the tree and
  // the engine, then (with `withUndo`, "Insert Module" is recorded) the child is added as
  // InsertModule adds one. The path becomes the child's file name. None when the file is
  // refused or this module already has 99 children.
  KSModul* InsertModuleFromFile(const TStr& path, int placement, bool withUndo);
  // Merges the children of an instrument or macro file into this macro. Nothing changes
  // unless the whole file is read and fits (100 children, 19 terminal ports); then "Paste
  // Module(s)" is recorded and the modules are added: their boxes, arranged as in the file,
  // with their top-left corner at the insert position, their controls from the next panel
  // position on. True when imported.
  bool ImportFile(const TStr& path);
  // Writes to `path` (the clipboard) a macro holding a copy of each of `controls` (kind,
  // settings, panel position; no wires, no recorded sample data), for pasting into a panel.
  // The macro and its copies are built outside the tree: no engine, windows, panel list or
  // undo. More than kMaxChildren controls are refused with the message; false then and when
  // the file cannot be written. No backup is kept, and a link named `path` is replaced.
  bool SaveControlCopies(std::span<KSModul* const> controls, const TStr& path);
  // Takes the settings of `other`, a module of the same kind: name, info, options, control
  // style, range, value and position tables, position, controller number and file name.
  void CopySettings(const KSModul& other);
  // Load-time checks after an ensemble was read (on the root): see audio_checks.cpp.
  // CheckAudioIO returns the warnings it raised (0 when none); with `markSaved` and none
  // raised the ensemble is marked saved.
  int CheckAudioIO(bool markSaved);
  void ConvertOldLevels();
  // A tree read from an instrument, macro or clipboard file holds no audio module: any found
  // below this module is deleted, with the message. True when one was.
  bool DropAudioModules();

  // Placements of the module's panel frame and structure window (left, top, right, bottom),
  // kept in the files; the windows store theirs before every save.
  TRect GetPanelPlacement() const { return panelPlacement; }
  void SetPanelPlacement(const TRect& r) { panelPlacement = r; }
  TRect GetStructurePlacement() const { return structurePlacement; }
  void SetStructurePlacement(const TRect& r) { structurePlacement = r; }
  // When the panel and the structure window were opened (0: closed); undo snapshots keep
  // them, so that the windows reopen in the same order.
  int GetPanelStamp() const { return panelStamp; }
  void SetPanelStamp(int stamp) { panelStamp = stamp; }
  int GetStructureStamp() const { return structureStamp; }
  void SetStructureStamp(int stamp) { structureStamp = stamp; }

  // --- Engine record ----------------------------------------------------------------------
  // The runtime record while the module is in the processing list; none otherwise. Set by
  // the engine under the engine lock.
  CtrlSourceRec* GetRuntime() const { return runtime; }
  void SetRuntime(CtrlSourceRec* record) { runtime = record; }
  // The instrument's bookkeeping of a source or switch whose runtime record has just been made
  // or is about to go: it joins or leaves the instrument's lists, and a key that went up while
  // it was outside the engine moves it (see KInstr::ApplyMissedKeyUp). Nothing for other kinds
  // or without a record. EnterEngine and LeaveEngine call them; takes the engine lock.
  void JoinInstrument();
  void LeaveInstrument();
  // Counts the engine needs for the entry (from the catalogue).
  int GetEventRecords() const { return eventRecords; }
  int GetAudioInputs() const { return audioInputs; }
  int GetStateValues() const { return stateValues; }

  // --- Source settings (sources, switches, lamps, buffers) --------------------------------
  float GetLowValue() const { return lowValue; }
  float GetHighValue() const { return highValue; }  // the buffer length of delay/sample kinds
  void SetLowValue(float v) { lowValue = v; }
  void SetHighValue(float v) { highValue = v; }
  int GetLowPosition() const { return lowPosition; }
  int GetHighPosition() const { return highPosition; }
  // The positions of the value range; SetCtrlRange (engine/sources.h) checks them.
  void SetPositionRange(int low, int high) {
    lowPosition = low;
    highPosition = high;
  }
  int GetCtrlNumber() const { return ctrlNumber; }  // controller or note number
  void SetCtrlNumber(int n);
  int GetSourceOption() const { return sourceOption; }
  void SetSourceOption(int v) { sourceOption = v; }
  int GetStoredPosition() const { return position; }
  void SetStoredPosition(int p) { position = p; }
  // The runtime record's controller word (the last controller value for "Soft Takeover",
  // whether "Sync" runs, a one-voice "Gate"'s voice, a switch's dropped hand-over), kept here
  // while the module is outside the engine, as the position is, and given back on entry.
  int GetLastControllerValue() const { return lastControllerValue; }
  void SetLastControllerValue(int v) { lastControllerValue = v; }
  // The in-port a switch of `inputs` inputs routes at `position`, -1 for none: position p
  // routes in-port n-1-p (position 0 is the last input); a one-input switch routes its input
  // at position 0 and nothing at 1. The position is clamped to the switch's range first.
  static int SwitchRoutedInput(int inputs, int position);
  int* GetPositionTable() const { return positionTable.get(); }
  float* GetValueTable() const { return valueTable.get(); }
  // The value table (when the kind has one) again from the range, its positions and the step.
  void RefillValueTable();
  bool IsSnapIsolate() const { return snapIsolate; }
  // The flag only; SetSnapIsolate (engine/sources.h) also updates the snapshot list.
  void SetSnapIsolateFlag(bool on) { snapIsolate = on; }
  int GetSyncSetting(int i) const { return sync[i & 1]; }
  // "Sync" setting i (0 division, 1 pulse length, in clocks; 0..65535 as the files hold them).
  // Takes the engine lock: the MIDI thread reads them.
  void SetSyncSetting(int i, int clocks);

  // --- Names, places, windows -------------------------------------------------------------
  const TStr& GetName() const { return name; }
  const TStr& GetInfo() const { return info; }
  const TStr& GetFileName() const { return fileName; }
  void SetName(const TStr& text);
  void SetInfo(const TStr& text);
  void SetFileName(const TStr& text) { fileName = text; }
  uint32_t GetId() const { return id; }
  int GetTerminalNumber() const { return terminalNumber; }
  TPoint GetBoxPosition() const { return boxPosition; }
  void SetBoxPosition(TPoint p) { boxPosition = p; }
  TPoint GetPosition() const { return panelPosition; }  // of the panel control
  // Where the panel puts the next control inserted into this instrument (its insert point).
  void SetNewControlPosition(TPoint p) { newControlPosition = p; }
  void SetPosition(TPoint p) { panelPosition = p; }
  int GetCtrlStyle() const { return ctrlStyle; }
  void SetCtrlStyle(int style);
  int GetRecordVersion() const { return recordVersion; }
  void SetRecordVersion(int v) { recordVersion = v; }
  int GetPanelControlCount() const { return static_cast<int>(panelControls.size()); }
  KSModul* GetPanelControl(int i) const;

  IShapeWindow* GetShapeWindow() const { return shapeWindow; }
  IStructureWindow* GetStructureWindow() const { return structureWindow; }
  IPanelDecFrame* GetPanelFrame() const { return panelFrame; }
  ICtrlWnd& GetCtrlWnd() const { return *ctrlWnd; }
  // The module takes ownership of the window; null closes what it had.
  void SetShapeWindow(IShapeWindow* window);
  void SetStructureWindow(IStructureWindow* window);
  void SetPanelFrame(IPanelDecFrame* frame);
  // Null gives the shared dummy back.
  void SetCtrlWnd(ICtrlWnd* window);
  // Opens the structure window of this module (through the ensemble's window maker) or brings
  // the open one to the top; nothing without a maker. The root's brings the main window to the
  // front.
  void OpenStructure();
  // Where the next inserted or pasted child's box goes (the last click on the background).
  TPoint GetInsertPosition() const { return newChildPosition; }
  void SetInsertPosition(TPoint p) { newChildPosition = p; }
  // A new box for this module in `window`, replacing the one it had.
  void CreateShapeWindow(IStructureWindow& window);
  // Redraws the box, when shown.
  void RedrawBox();

  // --- Options (flag bytes) ---------------------------------------------------------------
  // The MIDI thread reads the remote and MIDI-out bits, and the buffers read loop, direction
  // and interpolation under the engine lock; the other options share their bytes. Every setter
  // below therefore writes under the engine lock (a module outside the tree, being read or
  // built, is seen by no other thread and needs none). User-interface thread; the getters need
  // no lock there. A setter of a panel option tells the control window to update itself.
  bool IsPanelLocked() const { return Flag(1, 0x01); }
  void SetPanelLocked(bool on) { SetPanelFlag(1, 0x01, on); }
  bool IsPanelOpen() const { return Flag(1, 0x02); }
  void SetPanelOpen(bool on) { SetOption(1, 0x02, on); }
  bool IsPanelOnTop() const { return Flag(3, 0x04); }
  void SetPanelOnTop(bool on) { SetPanelFlag(3, 0x04, on); }
  bool IsLabelShown() const { return !Flag(0, 0x40); }
  void SetLabelShown(bool on) { SetPanelFlag(0, 0x40, !on); }
  bool IsValueShown() const { return !Flag(0, 0x80); }
  void SetValueShown(bool on) { SetPanelFlag(0, 0x80, !on); }
  bool IsSmallDesign() const { return Flag(2, 0x80); }
  void SetSmallDesign(bool on) { SetPanelFlag(2, 0x80, on); }
  bool IsControlShown() const { return Flag(3, 0x01); }
  void SetControlShown(bool on) { SetPanelFlag(3, 0x01, on); }
  // Remote options act only on switches, Fader and Button; Incremental only on Fader.
  bool IsRemote() const { return Flag(1, 0x04); }
  void SetRemote(bool on);
  int GetRemoteType() const { return (flags[1] >> 3) & 3; }  // 0 controller, 1 poly AT, 2 note
  void SetRemoteType(int type);
  bool IsPanelToMidiOut() const { return Flag(2, 0x20); }
  void SetPanelToMidiOut(bool on);
  bool IsRemoteToMidiOut() const { return Flag(3, 0x02); }
  void SetRemoteToMidiOut(bool on);
  bool IsIncremental() const { return Flag(2, 0x40); }
  void SetIncremental(bool on);
  int GetInterpolation() const { return (flags[1] >> 5) & 3; }
  void SetInterpolation(int mode) { SetOptionBits(1, 0x60, static_cast<uint8_t>((mode & 3) << 5)); }
  bool IsLoop() const { return Flag(1, 0x80); }
  void SetLoop(bool on) { SetOption(1, 0x80, on); }
  int GetPlayDirection() const { return flags[2] & 3; }
  void SetPlayDirection(int d) { SetOptionBits(2, 0x03, static_cast<uint8_t>(d & 3)); }
  bool IsSaveSample() const { return Flag(2, 0x04); }
  void SetSaveSample(bool on) { SetOption(2, 0x04, on); }
  bool IsLoopedWaveform() const { return Flag(2, 0x08); }
  void SetLoopedWaveform(bool on) { SetOption(2, 0x08, on); }
  bool IsAutoVoiceReduction() const { return Flag(3, 0x08); }
  void SetAutoVoiceReduction(bool on) { SetOption(3, 0x08, on); }
  int GetRootNote() const { return rootNote; }
  void SetRootNote(int note) { rootNote = note; }
  double GetStepSize() const { return stepSize; }
  void SetStepSize(double step) { stepSize = step; }

  // Instrument voice settings, passed to the KInstr by UpdateInstrVoices and stored back by
  // KInstr::SetVoices. The unison values may stand above the voices after a voice reduction.
  int GetVoices() const { return voices; }
  int GetMaxUnison() const { return maxUnison; }
  int GetMinUnison() const { return minUnison; }
  void SetVoiceSettings(int voiceCount, int maxUnison, int minUnison);

 private:
  // Writes the module's tree as an instrument or macro file (backup: none when empty).
  bool WriteFile(const TStr& path, const TStr& backup);
  // The same for the clipboard and its scratch file, the program's own files: no backup, and a
  // link of that name is replaced by the file, never written through.
  bool WriteClipboardFile(const TStr& path);
  bool WriteFileStream(IOutStream& out, const TStr& path);
  // Shows the depth limit and returns true when a subtree of `height` levels does not fit as
  // a child here (HasRoomBelow).
  bool RefuseTooDeep(int height) const;
  static constexpr uint8_t kFlagMute = 0x01;
  static constexpr uint8_t kFlagDefaultName = 0x02;
  static constexpr uint8_t kFlagDefaultInfo = 0x04;
  static constexpr uint8_t kFlagInactive = 0x08;
  static constexpr uint8_t kFlagLiveMark = 0x10;

  bool Flag(int byte, uint8_t mask) const { return flags[byte] & mask; }
  // Writes the bits without the lock: for modules outside the tree (reading, creation) and
  // with the engine lock held (brackets, live analysis).
  void SetFlag(int byte, uint8_t mask, bool on);
  // The one writer of the options: the bits of `mask` in flag byte `byte` become `bits`,
  // under the engine lock while the module is in the tree.
  void SetOptionBits(int byte, uint8_t mask, uint8_t bits);
  void SetOption(int byte, uint8_t mask, bool on) { SetOptionBits(byte, mask, on ? mask : 0); }
  void SetPanelFlag(int byte, uint8_t mask, bool on);

  // Creation (smodul.cpp).
  void InitFromDescriptor();
  void InitSourceTables();
  void SetDefaultValues();
  void EnableAudioPorts();
  void FitDriverPorts();
  void ListOnPanel();
  void UnlistFromPanel();
  void ForgetEverywhere();

  // Tree (smodul_tree.cpp).
  KSModul* CreateChild(int group, int index);
  KSModul* AddChild(KSModul* child, int placement, int controlsBefore);
  bool AddTerminalPort(KSModul& terminal);
  void PlaceChild(KSModul& child, int placement);
  // Places the panel controls that the new children `modules` bring onto this module's
  // instrument's panel (theirs and those of the macros among them, nested ones included) as one
  // group: the group keeps its arrangement, its top-left corner goes to the grid point nearest
  // the instrument's new-control position at which it covers no other control of the panel
  // (the frames of the macros around this module aside), never left of x 0 or above y 0. The
  // new-control position then moves on by 16. Nothing happens for modules without controls.
  // Sizes come from the ensemble's window maker; without one the group's least x and y go to
  // the new-control position.
  void PlaceNewControls(std::span<KSModul* const> modules);
  // How far the controls of `group` move so that their top-left corner stands at the free spot
  // nearest `wanted` (PlaceNewControls).
  TPoint FreeControlShift(std::span<KSModul* const> group, TPoint wanted) const;
  void ShowChild(KSModul& child, int controlsBefore);
  void DeleteOwnChild(int number, bool quiet);
  void RemoveTerminalPort(KSModul& terminal);
  void RebuildBox();
  // Wires (wiring.cpp): the stored sibling numbers of the children's wires after children or
  // ports moved, and the removal of this module's wires to its siblings.
  void RenumberChildWires();
  void UnlinkOutsideWires();

  // Mute and mono of one module (edit_bracket.cpp).
  void MuteOne();
  void UnmuteOne();
  void SetMonoOne(bool toMono);
  // Adds the module to the engine and runs its event setters; false when the engine refused.
  bool EnterEngine();
  void RunEventSetters();
  // Disconnects the module's in-ports, then takes it out of the engine.
  void LeaveEngine();
  void CloseEdit();

  // Live analysis (live_analysis.cpp).
  bool IsLiveMarked() const { return flags[0] & kFlagLiveMark; }
  void ClearLiveMark();
  static void ClearThrough(KInPort& port);
  bool Probe(bool start);
  static bool ProbeThrough(KInPort& port);
  void MarkFeeders(bool KSModul::*mark);
  void Settle();
  void NoteConflictReasons();
  void NoteUnreachedOutputs();
  void NoteInactiveReason(const TInactiveReason& reason);
  static void NoteReasonBehind(KInPort& port, const TInactiveReason& reason);

  friend class KInPort;
  friend class KOutPort;
  // Reading and merging trees (structure_file.cpp, audio_checks.cpp).
  class TreeIo;

  KEnsemble& owner;
  KSModul* parent;
  IShapeWindow* shapeWindow = nullptr;
  IPanelDecFrame* panelFrame = nullptr;
  IStructureWindow* structureWindow = nullptr;
  KInPort* inPorts[kMaxPorts] = {};
  KOutPort* outPorts[kMaxPorts] = {};
  KSModul* children[kMaxChildren] = {};
  CtrlSourceRec* runtime = nullptr;
  KInstr* instrument = nullptr;
  std::unique_ptr<KInstr> ownInstrument;  // Instrument modules and the root
  int terminalNumber = 0;
  int inPortCount = 0;
  int outPortCount = 0;
  int eventRecords = 0;
  int audioInputs = 0;
  int stateValues = 0;
  int childCount = 0;
  bool selected = false;
  // Source settings.
  int lowPosition = 0;
  float lowValue = 0.0f;
  int highPosition = 127;
  float highValue = 1.0f;
  int ctrlNumber = 1;
  int sourceOption = 0;
  bool snapIsolate = false;
  int position = 0;
  int lastControllerValue = 0;
  std::unique_ptr<int[]> positionTable;
  std::unique_ptr<float[]> valueTable;
  int sync[2] = {0, 0};
  float usage = 0.0f;
  ICtrlWnd* ctrlWnd;
  TPoint panelPosition;
  std::vector<KSModul*> panelControls;  // Instrument modules and the root
  double stepSize = 0.0;
  int rootNote = 60;
  // Live-analysis marks: met by the current probe; a sink, or any output (a sink or a display),
  // is downstream (whatever the mutes).
  bool probed = false;
  bool feedsSink = false;
  bool feedsOutput = false;
  TInactiveReason inactiveReason;
  uint32_t id;
};
