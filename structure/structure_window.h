// TStructureWindow: the window that shows one level of the structure tree and edits it.
//
// Every container module (the ensemble root, an instrument, a macro) can show its children in
// a structure window: each child is a box (ShapeWindow) carrying its port windows
// (PortWindow), and wires run from out-ports to in-ports. The window paints the wires under
// the boxes, selects with clicks and a rubber band, runs the clipboard commands, saves its
// level as an instrument or macro file, inserts modules from the "Modules" menu and the
// instrument and macro libraries, and shows the hints over boxes, ports and wires.
//
// The root's window is the main window's client; the others are frames of their own with the
// menu kStructureMenuId. Rubber band and dragged wire are overlay shapes, replaced at each
// move. The drag states name modules by id and ports by number, so a box rebuilt meanwhile
// leaves nothing dangling; Refresh cancels any drag.
//
// Every edit runs inside the edit bracket; each command that the undo table names records
// its one step. Commands that may delete the window or its module (Undo, Redo, Close Panels,
// Close Structures) are posted to the main window, never run inside this window's handler.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/files.h"
#include "model/views.h"
#include "model/wire.h"
#include "shell/frame_window.h"
#include "structure/structure_hint.h"

class KEnsemble;
class KInPort;
class KOutPort;
class KPort;
class ShapeWindow;
class PortWindow;

class TStructureWindow : public IFrameWindow, public IStructureWindow, public IConnectionPoints {
 public:
  // A window showing `module`'s children; `parent` null makes a frame of its own, else the
  // window becomes `parent`'s client. The caller creates it (Create).
  TStructureWindow(TFrameWindow* parent, KSModul& module);
  // Stores the window's place in the module, puts the insert position back to (8, 8) and
  // writes the background colour to the settings.
  ~TStructureWindow() override;

  KSModul& GetModule() const { return module; }
  // The window's place and size (left, top, right, bottom), as the module keeps it.
  TRect GetPlacement() const { return TRect(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H); }
  KEnsemble& GetEnsemble() const;

  // --- IStructureWindow ---------------------------------------------------------------------
  IShapeWindow* CreateShapeWindow(KSModul& child) override;
  // Cancels any drag, clears the hover, lays out the scroll bars and repaints the wires.
  void Refresh() override;
  // Leaves the main window's client place when it holds it, then goes like any window.
  void Destroy() override;
  void BringToTop() override { TWnd::BringToTop(); }
  void SetCaption(const TStr& caption) override { TWindow::SetCaption(caption); }
  // The audio port is suspended while the file is read; afterwards the audio stays as it was
  // (stopped or running).
  KSModul* InsertFromFile(const TStr& path) override;
  // Closing a frame of its own: the module forgets the window, which then goes.
  void CloseWindow(int retVal = 0) override;

  // --- The frame's hooks ----------------------------------------------------------------------
  bool HintAt(const TPoint& screenPoint) override;
  bool HintStillAt(const TPoint& screenPoint) override;
  bool GetHintText(TStr& text) override;
  bool UpdateHintText(TStr& text) override;
  void HintHidden() override;
  TRect GetDocumentRect() override;
  void Scrolled() override;
  bool Find(TEventInfo& info) override;
  void SetupWindow() override;
  void Draw(IDrawContext& dc, const TRect& rect) override;

  // --- Mouse and keys -------------------------------------------------------------------------
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvSetFocus() override;
  void EvKillFocus() override;
  // Scrolls the view while a box drag holds the mouse beyond an edge.
  void OnTimer() override;

  // --- Used by boxes and ports -----------------------------------------------------------------
  // The box of `child`, or null.
  ShapeWindow* BoxOf(const KSModul& child) const;
  // A port's connection point in this window's client coordinates; false when its box is
  // not shown.
  bool ConnectionPoint(const KPort& port, TPoint& point) const override;
  // Places every wire of `child` again and repaints it (after the box moved or changed).
  void UpdateWires();
  // The wire drag: started at a port, moved by any window under the mouse, ended on a port
  // (connect or disconnect; a refused wire says why in a note of the hint) or anywhere else
  // (nothing).
  void StartWireDrag(const KPort& origin);
  bool IsWireDragging() const { return wireDrag.active; }
  void WireDragTo(const TPoint& screenPoint);
  void EndWireDragOn(const KPort* target);
  void CancelWireDrag();
  // The box drag: the selected siblings move with the box the mouse pressed.
  void StartBoxDrag(const TPoint& screenPoint);
  bool IsBoxDragging() const { return boxDrag.active; }
  void BoxDragTo(const TPoint& screenPoint);
  void EndBoxDrag();
  // Deselects the whole ensemble and every wire of this level.
  void DeselectEverything();
  // Sets the insert position to the grid point nearest `point` (client coordinates).
  void SetInsertPosition(const TPoint& point);

  // --- Commands (structure_commands.cpp), also run by the boxes' menus ------------------------
  void CmInsert(int id);
  void CeInsert(TCommandEnabler& ce);
  void CmPaste();
  void CePaste(TCommandEnabler& ce);
  void CmCut();
  void CmCopy();
  void CmDelete();
  void CmSelectAll();
  void CmSaveAs();
  void CeSaveAs(TCommandEnabler& ce);
  void CmParent();
  void CeParent(TCommandEnabler& ce);
  void CmPanel();
  void CmMono();
  void CmMute();
  void CmProperties();
  void EvAudioSettings(TMsg& msg);
  void CmPassOn(int id);
  // The main window's commands that a structure window of its own passes on to it.
  static bool IsPassedOn(int id);
  // The library: kCmStructureOpenMacro and kCmStructureOpenInstrument open a macro or
  // instrument file and insert it, kCmFirstMacroFile .. kCmLastInstrumentFile insert the file of
  // that library item.
  void CmOpenMacro();
  void CmOpenInstrument();
  void OpenAndInsert(const char* title, TFileKind libraryKind);
  void CmLibraryItem(int id);
  void CeLibraryItem(TCommandEnabler& ce);
  // Deletes the selected wires and children in one bracket (no undo step of its own).
  void DeleteSelection();
  void CeSelection(TCommandEnabler& ce);
  // Saves `target` as an instrument or macro file, through the Save As dialog of its kind (the
  // structure windows' and the panels' Save As); the module takes the file's name only once
  // the file is written.
  static void SaveModuleAs(KSModul& target);
  // The guard of Cut, Copy, Delete and Save As: false, after the message, when an Audio In
  // or Audio Out is selected.
  bool GuardAudioModules();

  // --- Shared state -------------------------------------------------------------------------
  // The background colour of every structure window ("StructBG"); a new one shows at once in
  // every open window.
  static TColorRef GetBkColor();
  static void SetBkColor(TColorRef color);
  static TColorRef GetDefaultBkColor();
  // The library folders (kFileInstrument, kFileMacro); new ones rebuild the library pop-ups
  // of every open window.
  static TStr GetLibraryFolder(int kind);
  static void SetLibraryFolders(const TStr& instruments, const TStr& macros);
  // Replaces this window's library pop-ups by the current ones.
  void RefreshLibraryMenus();

 private:
  struct TWireDrag {
    bool active = false;
    std::uint32_t moduleId = 0;
    int port = -1;
    bool fromIn = false;
    TPoint start;
    TPoint end;
  };
  struct TBoxDrag {
    bool active = false;
    std::vector<std::uint32_t> ids;
    TPoint start;  // screen
    TPoint offset;
    TPoint mouse;  // screen, at the last move
  };
  // A box drag beyond an edge scrolls this many units every period (ms).
  static constexpr int kAutoScrollUnits = 4;
  static constexpr int kAutoScrollPeriod = 50;

  // Puts every dragged box at its module's place moved by the drag's offset.
  void MoveDraggedBoxes();
  // Per axis -1, 0 or 1: where the client point lies beyond the client area.
  TPoint EdgeDirection(const TPoint& clientPoint) const;
  void AutoScroll(const TPoint& direction);
  // The origin port of the wire drag, or null when its module went.
  KPort* WireDragOrigin() const;
  void ShowWireDragLine();
  void SelectWiresAt(const TPoint& point);
  void SelectInBand();
  void SetBandOverlay();
  void InvalidateWire(const KWire& wire);
  // Every wire of this level, placed at its ports' current points.
  std::vector<KWire*> PlacedWires() const;
  // Disconnects the selected wires of this level; true when one was.
  bool DisconnectSelectedWires();
  void CancelDrags();
  // Lays every box out again: how far a box may grow for its name depends on where the boxes
  // beside it stand.
  void RelayoutBoxes();
  // Hover objects of the hint, found at a screen point.
  void FindHover(const TPoint& screenPoint);
  TStr HoverText();

  KSModul& module;
  TFrameWindow* mainFrame;  // the frame this window is the client of, or null
  TMenuPtr menu;
  // The root's window: table kStructureAccelId without the main window's keys, which then
  // reach the main window's own table.
  std::unique_ptr<TAccelTable> clientKeys;
  bool banding = false;
  TPoint bandStart;
  TPoint bandEnd;
  TWireDrag wireDrag;
  TBoxDrag boxDrag;
  // The hint's hover: a module (by id), a port of it (in or out, by number), or a wire (its
  // in-port's module by id, the in-port and the wire's number there).
  struct THover {
    std::uint32_t moduleId = 0;
    int inPort = -1;
    int outPort = -1;
    int wire = -1;
    bool any = false;
  } hover;
  std::vector<TVoiceValue> hoverValues;  // per voice, since the hint appeared

  static const TResponseTable<TStructureWindow>::TEntry Table[];
};

// The Audio In or Audio Out module: no Cut, Copy, Delete or Save As.
bool IsAudioInOut(const KSModul& module);

// Registers the structure editor's menus and accelerator table by their numbers.
void RegisterStructureResources();

// Makes the structure window of `module` (not yet created); the root's becomes the client of
// `mainFrame`, any other a frame of its own.
TStructureWindow* CreateStructureWindow(TFrameWindow* mainFrame, KSModul& module);
