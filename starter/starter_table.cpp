// The table of the starter library: each patch's name, kind, info text and builder.
#include "starter/starter_patches.h"

namespace {

// Short aliases of the two kinds, used by the rows below and by the kind test in StarterFileName.
constexpr TStarterKind kInstrument = TStarterKind::kInstrument;
constexpr TStarterKind kMacro = TStarterKind::kMacro;

// StarterPatches returns these rows in this order, so every instrument row must stay ahead of the
// macro rows, as the header promises. A row's name is also its library file name. Two rows of the
// same kind with the same name would therefore map to one file, and the later write would replace
// the earlier. Each build pointer must name one of the builders declared in the header.
constexpr TStarterPatch kPatches[] = {
    {"Empty Instrument", kInstrument,
     "An instrument with nothing in it but its two outputs: build your own. It plays on MIDI "
     "channel 1 with 8 voices.",
     &BuildEmptyInstrument},
    {"Poly Synth", kInstrument,
     "Sawtooth and pulse through a resonant low-pass that its own envelope opens.",
     &BuildPolySynth},
    {"Unison Pad", kInstrument,
     "Two voices per note, slightly apart in pitch, a slow envelope and an echo on each side.",
     &BuildUnisonPad},
    {"PWM Lead", kInstrument, "A pulse whose width a slow sine sweeps, through a low-pass.",
     &BuildPwmLead},
    {"FM Bell", kInstrument,
     "A sine whose frequency a second sine bends: bright at the stroke, mellow as it dies.",
     &BuildFmBell},
    {"Sequencer Bass", kInstrument,
     "A sawtooth bass whose filter an eight-step sequencer opens and closes in time with the "
     "Rate clock; each new note starts the pattern again.",
     &BuildSequencerBass},
    {"Sample Keys", kInstrument,
     "A sampler playing a struck string stored in this instrument's own file.", &BuildSampleKeys},
    {"Arpeggio", kInstrument,
     "Hold a note: it plays as a broken chord in time with the Rate clock. The notes also go to "
     "MIDI out.",
     &BuildArpeggio},
    {"Noise Percussion", kInstrument,
     "Noise rung through a resonant band-pass at the note's pitch and saturated: drums, toms, "
     "claps.",
     &BuildNoisePercussion},
    {"Organ", kInstrument, "Three sines at the drawbar pitches 8', 4' and 2 2/3'.", &BuildOrgan},
    {"Grain Shimmer", kInstrument,
     "A soft pad whose echo comes back an octave higher in short grains.", &BuildGrainShimmer},
    {"Empty Macro", kMacro, "A macro with nothing in it: build your own.", &BuildEmptyMacro},
    {"Envelope Amp", kMacro, "An ADSR envelope on the Gate input shapes the In signal.",
     &BuildEnvelopeAmp},
    {"LFO", kMacro, "A slow sine for vibrato, tremolo or sweeps.", &BuildLfo},
    {"Stereo Delay", kMacro,
     "Two echoes of their own times under the dry signal on L and R. Mono: put it after the "
     "voices are combined.",
     &BuildStereoDelay},
    {"Voice Combiner", kMacro,
     "Adds the voices of In into one signal with level and pan, on L and R: what goes between "
     "an instrument's voices and its outputs.",
     &BuildVoiceCombiner},
    {"Filter Envelope", kMacro,
     "A resonant low-pass whose cutoff a decaying envelope on Gate opens.", &BuildFilterEnvelope},
    {"Chorus", kMacro,
     "Two short delays swept in opposite directions: a wide chorus on L and R. Mono: put it "
     "after the voices are combined.",
     &BuildChorus},
    {"Drive", kMacro, "Boosts In into a saturator, then brings the level down again.", &BuildDrive},
};

}  // namespace

// The array converts to a span over static storage, which stays valid for the whole run of the
// program. The span covers all 19 rows.
std::span<const TStarterPatch> StarterPatches() {
  return kPatches;
}

// Any kind other than kInstrument gets the macros folder and the .mdl extension. The name goes in
// unchanged, spaces included: "Poly Synth" gives "instruments/Poly Synth.ism", and "LFO" gives
// "macros/LFO.mdl".
std::string StarterFileName(const TStarterPatch& patch) {
  return patch.kind == kInstrument ? std::string("instruments/") + patch.name + ".ism"
                                   : std::string("macros/") + patch.name + ".mdl";
}
