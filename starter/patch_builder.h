// TPatchBuilder: the few words the starter library's instruments and macros are written in.
//
// Each starter patch is built through the model, as a user would build it in the editor: a
// module of a kind is inserted into the instrument or macro, its ports are wired by their
// names, its panel controls get a label, a range and a value, and the structure file is then
// written by the program's own writer. The builder keeps the structure readable: boxes are
// stacked in columns from left to right in the order they are added, and panel controls stand
// on a grid of cells, so that no two overlap.
//
// A patch that names a port that is not there, or a wire that the model refuses, is a mistake
// in the library's source: the builder throws std::runtime_error naming it. User-interface
// thread (the generator's only thread).
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "model/smodul.h"

// One panel control of a patch: a Fader (as a knob, unless `fader`) labelled `label`, going
// from `low` to `high` in 127 positions, in whole steps of `step` (0: a round step of about a
// hundredth of the range), set to `value`, in cell (`column`, `row`) of the panel's grid.
struct TControlSpec {
  const char* label;
  float low;
  float high;
  float value;
  int column;
  int row;
  double step = 0.0;
  bool fader = false;
};

// One input of a module, set by a constant of `value` or, when `control` is given, by that
// panel control. Made by Fixed and Knob.
struct TInputSpec {
  const char* port;
  float value = 0.0f;
  std::optional<TControlSpec> control;
};
inline TInputSpec Fixed(const char* port, float value) {
  return {port, value, std::nullopt};
}
inline TInputSpec Knob(const char* port, const TControlSpec& control) {
  return {port, 0.0f, control};
}

class TPatchBuilder {
 public:
  // Panel grid: a knob with its label and value is 48 x 72, a fader 48 x 144; cells leave a
  // 4-pixel gap on the panel's grid.
  static constexpr int kCellWidth = 52;
  static constexpr int kCellHeight = 76;
  static constexpr int kPanelMargin = 8;

  // Builds into `patch`, an instrument or macro already in the tree.
  explicit TPatchBuilder(KSModul& patch) : patch(patch) {}

  KSModul& Patch() const { return patch; }

  // A module of kind (group, index), its box in structure column `column`; `name` replaces
  // the kind's name when given (kinds with a fixed name keep theirs).
  KSModul& Add(int group, int index, int column, const char* name = nullptr);
  KSModul& Module(int index, int column, const char* name = nullptr) {
    return Add(kGroupProcessing, index, column, name);
  }
  // The same, mono (LFOs, clocks, and everything after the voices are combined).
  KSModul& MonoModule(int index, int column, const char* name = nullptr);
  // A MIDI source of the instrument (note pitch, gate, ...).
  KSModul& Source(int kind, int column) { return Add(kGroupSources, kind, column); }
  // A constant source of `value`.
  KSModul& Constant(float value, int column);
  // A panel control as `spec` says, its box in column `column`.
  KSModul& Control(const TControlSpec& spec, int column);

  // Wires each of `inputs` into `to`, in order, from a new constant (its box in column
  // `constantColumn`) or a new control (its box in column `controlColumn`).
  void SetInputs(KSModul& to, std::initializer_list<TInputSpec> inputs, int constantColumn,
                 int controlColumn);

  // The patch's terminals, boxes in column `column` like the others; the patch's port takes
  // the terminal's name. In an instrument they are mono, as the model makes them.
  KSModul& AudioIn(const char* name, int column);
  KSModul& EventIn(const char* name, int column);
  KSModul& AudioOut(const char* name, int column);

  // Wires out-port `out` of `from` to in-port `in` of `to`, ports named by their short names
  // ("" for a kind's one unnamed port).
  void Wire(KSModul& from, const char* out, KSModul& to, const char* in);

  // The panel frame's size to hold `columns` x `rows` cells (with `extra` pixels more below).
  void SizePanel(int columns, int rows, int extraHeight = 0);
  // The structure window's size to show every box added (up to a size that fits a screen), at
  // least that of a new module's window.
  void SizeStructure();
  // The top-left corner of panel cell (column, row).
  static TPoint Cell(int column, int row);

 private:
  KSModul& Terminal(int group, int index, const char* name, int column);
  TPoint NextBoxPosition(const KSModul& module, int column);

  KSModul& patch;
  int columnBottom[16] = {};
  int usedColumns = 0;
};

// The error of a patch that cannot be built as written.
class TPatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
