// The check-box and radio-run fields of the module dialogs as tables: for each, its builder
// (which names its slot too), its control ids, how the value is read from the module and written
// back, and what a change leaves to do after the fields (redraws, the control-style refresh).
// Shared by the builders (dialogs/mod_dlg.cpp) and the apply (dialogs/mod_dlg_apply.cpp), in the
// order the apply writes them.
#pragma once

#include "dialogs/mod_dlg.h"
#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "resources/control_ids.h"

// What a change marks for after the fields.
inline constexpr unsigned kMarkBox = 0x1;        // the module's box is redrawn
inline constexpr unsigned kMarkParentBox = 0x2;  // the parent's box is redrawn
inline constexpr unsigned kMarkStyle = 0x4;      // the control style is refreshed
inline constexpr unsigned kMarkRange = 0x8;      // the value range is recomputed

struct TOptionField {
  TModBuilder builder;
  int id;
  bool (*get)(const KSModul&);
  void (*set)(KSModul&, bool);
  unsigned marks = 0;
};

struct TSwitchField {
  TModBuilder builder;
  int firstId;
  int count;
  int (*get)(const KSModul&);
  void (*set)(KSModul&, int);
  unsigned marks = 0;
};

namespace mod_fields {

using B = TModBuilder;

inline constexpr TOptionField kOptions[] = {
    {B::Mono, kIdcModMono, [](const KSModul& m) { return m.IsMono(); },
     [](KSModul& m, bool on) { on ? m.SetMono() : m.SetPoly(); }},
    {B::Mute, kIdcModMute, [](const KSModul& m) { return m.IsMuted(); },
     [](KSModul& m, bool on) { on ? m.Mute() : m.Unmute(); }},
    {B::Remote, kIdcModRemote, [](const KSModul& m) { return m.IsRemote(); },
     [](KSModul& m, bool on) { m.SetRemote(on); }},
    {B::PanelToMidiOut, kIdcModPanelToMidiOut,
     [](const KSModul& m) { return m.IsPanelToMidiOut(); },
     [](KSModul& m, bool on) { m.SetPanelToMidiOut(on); }},
    {B::RemoteToMidiOut, kIdcModRemoteToMidiOut,
     [](const KSModul& m) { return m.IsRemoteToMidiOut(); },
     [](KSModul& m, bool on) { m.SetRemoteToMidiOut(on); }},
    {B::SoftTakeover, kIdcModSoftTakeover, &IsSoftTakeover, &SetSoftTakeover},
    {B::Incremental, kIdcModIncremental, [](const KSModul& m) { return m.IsIncremental(); },
     [](KSModul& m, bool on) { m.SetIncremental(on); }},
    {B::SnapIsolate, kIdcModSnapIsolate, [](const KSModul& m) { return m.IsSnapIsolate(); },
     [](KSModul& m, bool on) { SetSnapIsolate(m, on); }},
    {B::ShowLabel, kIdcModShowLabel, [](const KSModul& m) { return m.IsLabelShown(); },
     [](KSModul& m, bool on) { m.SetLabelShown(on); }},
    {B::ShowValue, kIdcModShowValue, [](const KSModul& m) { return m.IsValueShown(); },
     [](KSModul& m, bool on) { m.SetValueShown(on); }},
    {B::Loop, kIdcModLoop, [](const KSModul& m) { return m.IsLoop(); },
     [](KSModul& m, bool on) { m.SetLoop(on); }},
    {B::LoopedWaveform, kIdcModLoopedWaveform,
     [](const KSModul& m) { return m.IsLoopedWaveform(); },
     [](KSModul& m, bool on) { m.SetLoopedWaveform(on); }},
    {B::SaveSample, kIdcModSaveSample, [](const KSModul& m) { return m.IsSaveSample(); },
     [](KSModul& m, bool on) { m.SetSaveSample(on); }},
    {B::ShowControl, kIdcModShowControl, [](const KSModul& m) { return m.IsControlShown(); },
     [](KSModul& m, bool on) { m.SetControlShown(on); }, kMarkStyle},
    {B::SmallDesign, kIdcModSmallDesign, [](const KSModul& m) { return m.IsSmallDesign(); },
     [](KSModul& m, bool on) { m.SetSmallDesign(on); }, kMarkStyle},
};

inline constexpr TSwitchField kSwitches[] = {
    // Trigger, Gate, Toggle.
    {B::ButtonMode, kIdcModTrigger, 3,
     [](const KSModul& m) { return m.GetCtrlStyle() - kStyleTrigger; },
     [](KSModul& m, int i) { m.SetCtrlStyle(i + kStyleTrigger); }, kMarkStyle},
    // Fader, Knob.
    {B::FaderStyle, kIdcModFader, 2,
     [](const KSModul& m) { return m.GetCtrlStyle() - kStyleFader; },
     [](KSModul& m, int i) { m.SetCtrlStyle(i + kStyleFader); }, kMarkStyle | kMarkBox},
    // Red, Green, Blue, Yellow.
    {B::LampColour, kIdcModLampRed, 4,
     [](const KSModul& m) { return m.GetCtrlStyle() - kStyleLampRed; },
     [](KSModul& m, int i) { m.SetCtrlStyle(i + kStyleLampRed); }, kMarkStyle},
    // Controller, Poly Aftertouch (, Note On/Off).
    {B::RemoteTypeTwo, kIdcModRemoteController, 2,
     [](const KSModul& m) { return m.GetRemoteType(); },
     [](KSModul& m, int i) { m.SetRemoteType(i); }},
    {B::RemoteTypeThree, kIdcModRemoteController, 3,
     [](const KSModul& m) { return m.GetRemoteType(); },
     [](KSModul& m, int i) { m.SetRemoteType(i); }},
    // None, Linear (, a third form no class offers).
    {B::InterpolationTwo, kIdcModInterpolationNone, 2,
     [](const KSModul& m) { return m.GetInterpolation(); },
     [](KSModul& m, int i) { m.SetInterpolation(i); }},
    {B::InterpolationThree, kIdcModInterpolationNone, 3,
     [](const KSModul& m) { return m.GetInterpolation(); },
     [](KSModul& m, int i) { m.SetInterpolation(i); }},
    // Forward, Backward, Alternating.
    {B::PlayDirection, kIdcModForward, 3, [](const KSModul& m) { return m.GetPlayDirection(); },
     [](KSModul& m, int i) { m.SetPlayDirection(i); }},
};

}  // namespace mod_fields
