// Hint texts, and the hover of the structure window: what lies under the mouse.
#include "structure/structure_hint.h"

#include <algorithm>
#include <cctype>

#include "engine/engine_face.h"
#include "model/catalogue.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/wire.h"
#include "resources/structure_menus.h"
#include "structure/port_window.h"
#include "structure/shape_window.h"
#include "structure/structure_geometry.h"
#include "structure/structure_window.h"

namespace {

constexpr int kNoNoteBelow = -299;
constexpr int kValueWidth = 8;
constexpr int kNoteWidth = 4;

TStr ValueText(float value) {
  TStr text;
  text.FormatValue(value, 5);
  text.Pad(kValueWidth, ' ', 1);
  return text;
}

}  // namespace

TStr InfoHintText(const TStr& info) {
  return info.IsEmpty() ? TStr("No Info") : info;
}

TStr FormatHintValues(const std::vector<TVoiceValue>& voices) {
  TStr text;
  for (std::size_t v = 0; v < voices.size(); ++v) {
    const TVoiceValue& voice = voices[v];
    if (v > 0) text += "\n";
    if (voices.size() > 1) {
      if (voice.note < kNoNoteBelow) {
        text += "Note: Off, ";
      } else {
        TStr note = StrPrintf("%d", voice.note);
        note.Pad(kNoteWidth, ' ', 1);
        text += "Note:" + note + ", ";
      }
    }
    text += ValueText(voice.low);
    if (voice.high != voice.low) text += " ..." + ValueText(voice.high);
  }
  return text;
}

namespace {

// The out-port's signal is muted: the port, its module, or the Out terminal that stands for a
// macro's out-port.
bool IsMutedSource(const KOutPort& out) {
  if (out.IsMuted() || out.GetOwner().IsMuted()) return true;
  const KSModul* terminal = out.GetOwner().IsMacroOrInstrument() ? out.FindTerminal() : nullptr;
  return terminal && terminal->IsMuted();
}

bool StoppedByMute(const KInPort& in) {
  if (in.IsMuted() || in.GetOwner().IsMuted()) return true;
  if (const KOutPort* source = in.GetResolvedSource(0); source && IsMutedSource(*source)) {
    return in.GetResolvedCount() == 1;
  }
  if (in.GetWireCount() == 0) return false;
  for (int w = 0; w < in.GetWireCount(); ++w) {
    if (!IsMutedSource(*in.GetWireSource(w))) return false;
  }
  return true;
}

// The module whose signal the port takes: its resolved source's, else the first wire's (for a
// macro's out-port the Out terminal behind it).
const KSModul* SignalModule(const KInPort& in) {
  if (const KOutPort* source = in.GetResolvedSource(0)) return &source->GetOwner();
  const KOutPort* out = in.GetWireSource(0);
  if (!out) return nullptr;
  return out->GetOwner().IsMacroOrInstrument() ? out->FindTerminal() : &out->GetOwner();
}

TStr InactiveText(const TStr& reason) {
  return reason.IsEmpty() ? TStr("Inactive") : TStr("Inactive: ") + reason;
}

// Why the live analysis left `module` out, in words; empty when it does not say.
TStr ReasonText(const KSModul& module) {
  const TInactiveReason& reason = module.GetInactiveReason();
  if (reason.noOutput) return "the signal reaches no output";
  if (!reason.IsKnown()) return TStr();
  const KSModul* owner = module.GetOwner().GetRoot().FindById(reason.conflictModule);
  const KInPort* port = owner ? owner->GetInPort(reason.conflictPort) : nullptr;
  return port ? PolyConflictText(*port) : TStr();
}

TStr PortLabel(const KInPort& port) {
  if (!port.GetName().IsEmpty()) return port.GetName();
  const PortDescriptor* d = port.GetPortDescriptor();
  return d && d->longName ? TStr(d->longName) : StrPrintf("%d", port.GetNumber() + 1);
}

// A name reads as a sign ("}", "+", "X", "-1") when no two letters stand in a row.
bool IsSignName(const TStr& name) {
  int run = 0;
  for (const char* c = name.CStr(); *c; ++c) {
    run = std::isalpha(static_cast<unsigned char>(*c)) ? run + 1 : 0;
    if (run == 2) return false;
  }
  return true;
}

// The module as the hints name it: its name, followed by its kind's menu text when the name is
// a sign: "} (Audio VC)".
TStr ModuleLabel(const KSModul& module) {
  const TStr& name = module.GetName();
  if (!IsSignName(name)) return name;
  const TInsertBinding* binding = FindInsertBindingOfKind(module.GetGroup(), module.GetIndex());
  if (!binding || name == binding->text) return name;
  return name.IsEmpty() ? TStr(binding->text) : name + " (" + binding->text + ")";
}

// Where the voice combiner of the port's signal kind stands in the "Modules" menu.
TStr CombinerPath(bool audio) {
  const TInsertBinding* combiner = FindInsertBindingOfKind(
      kGroupProcessing, audio ? kIndexVoiceCombiner : kIndexEventVoiceCombiner);
  if (!combiner) return TStr();
  const char* menu = InsertMenuText(combiner->menu);
  return menu ? TStr(menu) + " > " + combiner->text : TStr(combiner->text);
}

// Who brings the voices to the port, and where a combiner takes them into one.
struct TConflictAdvice {
  TStr subject;  // "a poly signal reaches", "the voices of ... reach"
  TStr combine;  // what to combine where: "the voices first", "them inside ..."
};

// At the port when the voices are its own instrument's; else where they come from, inside
// their instrument before its out-port, or (the ensemble's voices) before the port's
// instrument takes them in.
TConflictAdvice AdviceFor(const KInPort& port) {
  const KOutPort* source = port.GetConflictSource();
  const KSModul* from = source ? &source->GetOwner().GetInstr().GetModule() : nullptr;
  const KSModul& to = port.GetOwner().GetInstr().GetModule();
  if (!from || from == &to) return {"a poly signal reaches", "the voices first"};
  if (from->GetParent()) {
    return {"the voices of the instrument " + from->GetName() + " reach",
            "them inside " + from->GetName() + " before its out-port"};
  }
  return {"the voices of the ensemble reach", "them before they enter " + to.GetName()};
}

}  // namespace

TStr PolyConflictText(const KInPort& port) {
  const TStr module = ModuleLabel(port.GetOwner());
  const TStr input = "'" + PortLabel(port) + "' of ";
  TStr target;
  switch (port.GetPolyCause()) {
    case TPolyCause::kMonoInput:
      target = "the mono input " + input + module;
      break;
    case TPolyCause::kMonoModule:
      target = "the input " + input + "the mono module " + module;
      break;
    case TPolyCause::kOtherInstrument:
      target = "the input " + input + module;
      break;
    case TPolyCause::kNone:
      return TStr();
  }
  const TConflictAdvice advice = AdviceFor(port);
  return advice.subject + " " + target + ": combine " + advice.combine + ", with " +
         CombinerPath(port.IsAudio());
}

TStr WireHintRefusal(const KInPort& in) {
  if (StoppedByMute(in)) return "Muted";
  if (in.IsPolyConflict()) return InactiveText(PolyConflictText(in));
  if (in.GetResolvedCount() > 1) return "Multiple Wiring";
  const KSModul* source = SignalModule(in);
  if (!source) return "Inactive";
  // A port whose own module reaches nothing stays silent whatever stops its source.
  for (const KSModul* module : {static_cast<const KSModul*>(&in.GetOwner()), source}) {
    if (module->IsLiveInactive()) return InactiveText(ReasonText(*module));
  }
  return TStr();
}

bool ReadHintValues(const KInPort& in, std::vector<TVoiceValue>& voices) {
  std::vector<float> values;
  std::vector<int> notes;
  if (!ReadInPortValues(in, values, &notes)) return false;
  const int count = int(values.size());
  const bool fresh = int(voices.size()) != count;
  if (fresh) voices.assign(count, TVoiceValue{KInstr::kNoNote, 0.0f, 0.0f});
  for (int v = 0; v < count; ++v) {
    TVoiceValue& voice = voices[v];
    voice.note = notes[v];
    const float value = values[v];
    // An event port shows its current value alone.
    const bool current = fresh || !in.IsAudio();
    voice.low = current ? value : std::min(voice.low, value);
    voice.high = current ? value : std::max(voice.high, value);
  }
  return true;
}

// --- The structure window's hover --------------------------------------------------------------

void TStructureWindow::FindHover(const TPoint& screenPoint) {
  hover = THover();
  hoverValues.clear();
  TWindow* under = TWindow::WindowFromPoint(screenPoint);
  if (auto* port = dynamic_cast<PortWindow*>(under)) {
    const KSModul& owner = port->GetBox().GetModule();
    hover.moduleId = owner.GetId();
    const KPort& p = port->GetPort();
    (port->IsIn() ? hover.inPort : hover.outPort) =
        port->IsIn() ? owner.PortNumber(static_cast<const KInPort*>(&p))
                     : owner.PortNumber(static_cast<const KOutPort*>(&p));
    hover.any = true;
  } else if (auto* box = dynamic_cast<ShapeWindow*>(under)) {
    hover.moduleId = box->GetModule().GetId();
    hover.any = true;
  } else if (under == this) {
    const TPoint point = ScreenToClient(screenPoint);
    for (KWire* wire : PlacedWires()) {
      if (!wire->HitTest(point)) continue;
      const KInPort& in = wire->GetInPort();
      hover.moduleId = in.GetOwner().GetId();
      hover.inPort = in.GetOwner().PortNumber(&in);
      hover.wire = 0;
      hover.any = true;
      break;
    }
  }
}

TStr TStructureWindow::HoverText() {
  KSModul* owner = GetEnsemble().GetRoot().FindById(hover.moduleId);
  if (!hover.any || !owner) return TStr();
  if (hover.wire >= 0) {
    const KInPort* in = owner->GetInPort(hover.inPort);
    if (!in) return TStr();
    const TStr refusal = WireHintRefusal(*in);
    if (!refusal.IsEmpty()) return refusal;
    if (!ReadHintValues(*in, hoverValues)) return InfoHintText(in->GetInfo());
    return FormatHintValues(hoverValues);
  }
  if (hover.inPort >= 0) return InfoHintText(owner->GetInPort(hover.inPort)->GetInfo());
  if (hover.outPort >= 0) return InfoHintText(owner->GetOutPort(hover.outPort)->GetInfo());
  return InfoHintText(owner->GetInfo());
}

bool TStructureWindow::HintAt(const TPoint& screenPoint) {
  FindHover(screenPoint);
  return hover.any;
}

bool TStructureWindow::HintStillAt(const TPoint& screenPoint) {
  const THover before = hover;
  const std::vector<TVoiceValue> values = hoverValues;
  FindHover(screenPoint);
  const bool same = hover.any && hover.moduleId == before.moduleId &&
                    hover.inPort == before.inPort && hover.outPort == before.outPort &&
                    hover.wire == before.wire;
  if (same) hoverValues = values;
  return same;
}

bool TStructureWindow::GetHintText(TStr& text) {
  text = HoverText();
  return !text.IsEmpty();
}

bool TStructureWindow::UpdateHintText(TStr& text) {
  const TStr now = HoverText();
  if (now == text) return false;
  text = now;
  return true;
}

void TStructureWindow::HintHidden() {
  hover = THover();
  hoverValues.clear();
}
