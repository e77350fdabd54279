// ShapeWindow: a module's box in its parent's structure window.
//
// The box draws the module (a raised frame, its state picture, its name in the colour of its
// group or of the selection, and its picture: the catalogue icon, or the picture of a panel
// element, MIDI source, lamp or meter) and carries one PortWindow per port, laid out by
// BoxLayout (structure_geometry.h), again whenever the box is redrawn, so that it always fits
// its name and port labels (a rename, a port label changed). A click selects (Ctrl toggles) and starts dragging the
// selection; the drop snaps each box to the grid and is one undo step. The context menu of the
// kind routes its commands to the structure window's commands, the WAV commands of sample and
// tape modules to sample_commands.h; Delete and Cut from the box's own menu may delete the box,
// so its handlers return at once after them.
//
// User-interface thread only.
#pragma once

#include <cstdint>

#include "model/views.h"
#include "shell/wnd.h"
#include "structure/structure_geometry.h"

class KSModul;
class TStructureWindow;

class ShapeWindow : public TWnd, public IShapeWindow {
 public:
  ShapeWindow(TStructureWindow& structure, KSModul& module);

  KSModul& GetModule() const { return module; }
  TStructureWindow& GetStructure() const { return structure; }
  const TBoxLayout& GetLayout() const { return layout; }
  // The box's place in the structure window's client coordinates.
  TPoint GetPlace() const { return TPoint(Attr.X, Attr.Y); }

  // --- IShapeWindow -------------------------------------------------------------------------
  using TWnd::Redraw;
  // Lays the box out again when its name or a port label changed its size, then repaints it
  // and its port windows (a port's mute shows in its glyph).
  void Redraw() override;
  void BringToTop() override { TWnd::BringToTop(); }
  void Destroy() override { TWnd::Destroy(); }

  void Draw(IDrawContext& dc, const TRect& rect) override;
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  bool Find(TEventInfo& info) override;

  // The box menu of the kind, 0 for none.
  static int MenuIdOf(const KSModul& module);
  // The state picture the box shows now.
  static int StatePictureOf(const KSModul& module);

 private:
  // Takes the layout the module needs now: the box's size, its port windows' places and, when
  // they moved, the wires and the scroll ranges of the structure window.
  void Relayout();
  // Click selection: Ctrl toggles, else an unselected box becomes the only selection.
  void SelectByClick(bool ctrl);
  void CmMute();
  void CmMono();
  void CmDelete();
  void CmCopy();
  void CmCut();
  void CmSaveAs();
  void CmStructure();
  void CmPanel();
  void CmProperties();
  void CeNotAudio(TCommandEnabler& ce);
  void CeMute(TCommandEnabler& ce);
  void CeMono(TCommandEnabler& ce);
  // The WAV commands of tape and sample modules (kCmBoxWavImport .. kCmBoxWavOverwrite).
  void CmWav(int id);
  void CeWav(TCommandEnabler& ce);

  TStructureWindow& structure;
  KSModul& module;
  TBoxLayout layout;

  static const TResponseTable<ShapeWindow>::TEntry Table[];
};

// The structure editor's pictures by number (with their transparency), loaded once and kept.
IIcn* StructurePicture(int id);
// The boxes' font and text measure, shared by every box.
IFnt* BoxFont();
int BoxTextWidth(const TStr& text);
