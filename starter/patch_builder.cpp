// The starter patches' builder: modules, constants, controls, terminals and wires by name.
#include "starter/patch_builder.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/sources.h"
#include "model/ports.h"

namespace {

// Structure columns: boxes are at most about 120 pixels wide.
constexpr int kColumnWidth = 136;
constexpr int kBoxGap = 16;
constexpr int kColumns = 16;
constexpr TSize kLargestStructure{1000, 700};

// A port answers to its short name and to its catalogue's long name ("Add 1" of an adder,
// whose short names are empty).
bool Named(const KPort& port, const char* name) {
  if (port.GetName() == TStr(name)) return true;
  const PortDescriptor* d = port.GetPortDescriptor();
  return d && d->longName && TStr(d->longName) == TStr(name) && name[0];
}

// A step of 1, 2 or 5 times a power of ten near a hundredth of the range, so that a knob shows
// round values.
double RoundStep(double range) {
  const double decade = std::pow(10.0, std::floor(std::log10(range / 100.0)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (decade * factor * 127.0 >= range) return decade * factor;
  }
  return decade * 10.0;
}

std::string Describe(const KSModul& module) {
  return std::string("\"") + module.GetName().CStr() + "\"";
}

// The box's height as the editor draws it: a name row, a row per port, a strip below; kinds
// with an icon show it under the name.
int BoxHeight(const KSModul& module) {
  const int ports = std::max(module.GetInPortCount(), module.GetOutPortCount());
  if (module.GetGroup() == kGroupSources) return 16;
  return std::max(56, 24 + 16 * ports);
}

}  // namespace

KSModul& TPatchBuilder::Add(int group, int index, int column, const char* name) {
  KSModul* module = patch.InsertModule(group, index, kPlaceAtNewChild, false);
  if (!module) {
    throw TPatchError("kind " + std::to_string(group) + "/" + std::to_string(index) +
                      " was refused in " + Describe(patch));
  }
  const ModuleDescriptor* kind = module->GetDescriptor();
  if (name && kind && kind->nameEditable) module->SetName(name);
  module->SetBoxPosition(NextBoxPosition(*module, column));
  module->Deselect();
  return *module;
}

KSModul& TPatchBuilder::MonoModule(int index, int column, const char* name) {
  KSModul& module = Module(index, column, name);
  module.SetMono();
  return module;
}

// A constant is named by its value, as the editor names it.
KSModul& TPatchBuilder::Constant(float value, int column) {
  KSModul& constant = Add(kGroupSources, kSourceConstant, column);
  constant.SetLowValue(value);
  std::ostringstream text;
  text << value;
  constant.SetName(text.str().c_str());
  return constant;
}

KSModul& TPatchBuilder::Control(const TControlSpec& spec, int column) {
  KSModul& control = Add(kGroupSources, kSourceFader, column, spec.label);
  control.SetCtrlStyle(spec.fader ? kStyleFader : kStyleKnob);
  const double step = spec.step > 0.0 ? spec.step : RoundStep(spec.high - spec.low);
  SetCtrlRange(control, spec.low, 0, spec.high, 127, step);
  SetCtrlValue(control, spec.value);
  control.SetPosition(Cell(spec.column, spec.row));
  return control;
}

void TPatchBuilder::SetInputs(KSModul& to, std::initializer_list<TInputSpec> inputs,
                              int constantColumn, int controlColumn) {
  for (const TInputSpec& input : inputs) {
    KSModul& from = input.control ? Control(*input.control, controlColumn)
                                  : Constant(input.value, constantColumn);
    Wire(from, "", to, input.port);
  }
}

KSModul& TPatchBuilder::AudioIn(const char* name, int column) {
  return Terminal(kGroupInTerminal, 0, name, column);
}

KSModul& TPatchBuilder::EventIn(const char* name, int column) {
  return Terminal(kGroupInTerminal, 2, name, column);
}

KSModul& TPatchBuilder::AudioOut(const char* name, int column) {
  return Terminal(kGroupOutTerminal, 0, name, column);
}

KSModul& TPatchBuilder::Terminal(int group, int index, const char* name, int column) {
  KSModul& terminal = Add(group, index, column);
  const int number = terminal.GetTerminalNumber();
  KPort* port = group == kGroupInTerminal ? static_cast<KPort*>(patch.GetInPort(number))
                                          : static_cast<KPort*>(patch.GetOutPort(number));
  if (!port) throw TPatchError(std::string("no port for the terminal ") + name);
  port->SetName(name);  // renames the terminal too
  return terminal;
}

void TPatchBuilder::Wire(KSModul& from, const char* out, KSModul& to, const char* in) {
  KOutPort* source = nullptr;
  for (int i = 0; i < from.GetOutPortCount() && !source; ++i) {
    if (Named(*from.GetOutPort(i), out)) source = from.GetOutPort(i);
  }
  KInPort* target = nullptr;
  for (int i = 0; i < to.GetInPortCount() && !target; ++i) {
    if (Named(*to.GetInPort(i), in)) target = to.GetInPort(i);
  }
  const std::string wire = Describe(from) + " " + out + " -> " + Describe(to) + " " + in;
  if (!source || !target) throw TPatchError("no such port: " + wire);
  if (target->Connect(*source) != 0) throw TPatchError("wire refused: " + wire);
}

void TPatchBuilder::SizePanel(int columns, int rows, int extraHeight) {
  const TRect placement = patch.GetPanelPlacement();
  const int width = 2 * kPanelMargin + columns * kCellWidth;
  const int height = 2 * kPanelMargin + rows * kCellHeight + extraHeight;
  // The frame adds its tool bar and borders to the client area.
  patch.SetPanelPlacement(
      {placement.left, placement.top, placement.left + width + 16, placement.top + height + 64});
}

void TPatchBuilder::SizeStructure() {
  // Never smaller than the structure window of a module made in the editor.
  const TRect least = TModuleStart{}.structurePlacement;
  const int width =
      std::clamp(8 + usedColumns * kColumnWidth + 16, least.Width(), kLargestStructure.cx);
  const int height = std::clamp(*std::max_element(columnBottom, columnBottom + kColumns) + 48,
                                least.Height(), kLargestStructure.cy);
  const TRect placement = patch.GetStructurePlacement();
  patch.SetStructurePlacement(
      {placement.left, placement.top, placement.left + width, placement.top + height});
}

TPoint TPatchBuilder::Cell(int column, int row) {
  return {kPanelMargin + column * kCellWidth, kPanelMargin + row * kCellHeight};
}

TPoint TPatchBuilder::NextBoxPosition(const KSModul& module, int column) {
  column = std::clamp(column, 0, kColumns - 1);
  usedColumns = std::max(usedColumns, column + 1);
  const TPoint place{8 + column * kColumnWidth, 8 + columnBottom[column]};
  columnBottom[column] += BoxHeight(module) + kBoxGap;
  return place;
}
