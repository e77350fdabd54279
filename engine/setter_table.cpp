// The setter table as data: one row per number, the routine and the in-ports that use it.
// The routines themselves are in the setters_*.cpp files.
#include "engine/setter_table.h"

#include <iterator>

#include "engine/setters.h"

namespace {

constexpr SetterRoutine kSetterTable[] = {
    &VoiceCombinerIn,     //   0 Voice Combiner (event) "In"
    &SelectMaxIn,         //   1 Select Max "In"
    &SelectMinIn,         //   2 Select Min "In"
    &EventAdd1,           //   3 event adders, input 1
    &EventAdd2,           //   4 event adders, input 2
    &EventInvert,         //   5 event Inverter
    &EventMultiply1,      //   6 event multipliers, input 1
    &EventMultiply2,      //   7 event multipliers, input 2
    &EventAdd3,           //   8 event adders, input 3
    &EventAdd4,           //   9 event adders, input 4
    &LevelGain1,          //  10 Amp "Level", Mixer "Level 1"
    &EventToAudioIn,      //  11 E/A "In"
    &FilterResonance,     //  12 filter resonance
    &EventDelayIn,        //  13 Event Delay "In"
    &EnvelopeHold,        //  14 H and HR envelopes "Hold"
    &PitchHz,             //  15 pitch or cutoff in Hz
    &LevelGain2,          //  16 Mixer "Level 2"
    &EnvelopeDecay2,      //  17 envelopes "Decay 2"
    &EnvelopeGate,        //  18 AR, ADSR, ADBR "Gate"
    &EnvelopeAttack,      //  19 envelopes "Attack"
    &EnvelopeDecay,       //  20 envelopes "Decay", Peak Detect. "Release"
    &EnvelopeRelease,     //  21 envelopes "Release"
    &EnvelopeSustain,     //  22 envelopes "Sustain", "Breakp."
    &DelayTime,           //  23 Static Delay, Diffuser Delay "Delay"
    &TapeRecord,          //  24 Tapedeck "Rec"
    &TapePlay,            //  25 Tapedeck "Play"
    &TapeLoop,            //  26 Tapedeck "Loop"
    &ControlShape2,       //  27 Ctrl. Shp 1 "In"
    &ControlShape3,       //  28 Ctrl. Shp 2 "In"
    &ControlShape4,       //  29 Ctr. Shp 3 "In"
    &RandomizeIn,         //  30 Randomize "In"
    &LevelToAmplitude,    //  31 Exp "Level"
    &EventReciprocal,     //  32 1/x (event)
    &LevelGain3,          //  33 Mixer "Level 3"
    &LevelGain4,          //  34 Mixer "Level 4"
    &RateScale,           //  35 the engine's rate scale (no module)
    &DecayEnvelopeGate,   //  36 DR, DSR, DBR "Gate"
    &EventAdd5,           //  37 event adders, input 5
    &EventAdd6,           //  38 event adders, input 6
    &EventMultiply3,      //  39 event multipliers, input 3
    &EventMultiply4,      //  40 event multipliers, input 4
    nullptr,              //  41 none
    nullptr,              //  42 none
    nullptr,              //  43 none
    nullptr,              //  44 none
    nullptr,              //  45 none
    &Ramp4Step1,          //  46 4-Ramp "Step 1"
    &Ramp5Step1,          //  47 5-Ramp "Step 1"
    &Ramp6Step1,          //  48 6-Ramp "Step 1"
    &Ramp8Step1,          //  49 8-Ramp "Step 1"
    &RampStep2,           //  50 N-Ramp "Step 2"
    &RampStep3,           //  51 N-Ramp "Step 3"
    &Ramp4Step4,          //  52 4-Ramp "Step 4"
    &RampStep4,           //  53 5-, 6-, 8-Ramp "Step 4"
    &Ramp5Step5,          //  54 5-Ramp "Step 5"
    &RampStep5,           //  55 6-, 8-Ramp "Step 5"
    &Ramp6Step6,          //  56 6-Ramp "Step 6"
    &Ramp8Step6,          //  57 8-Ramp "Step 6"
    &Ramp8Step7,          //  58 8-Ramp "Step 7"
    &Ramp8Step8,          //  59 8-Ramp "Step 8"
    &SelectMaxGate,       //  60 Select Max "Gate"
    &SelectMinGate,       //  61 Select Min "Gate"
    &EventDivideX,        //  62 / (event) "Div X"
    &TriPwmWidth,         //  63 Tri PWM "P-Width"
    &EventDivideY,        //  64 / (event) "Div Y"
    &PitchToFrequency,    //  65 Exp "Pitch"
    &AmplitudeToLevel,    //  66 Log "Ampl"
    &FrequencyToPitch,    //  67 Log "Freq"
    &IntegratorSet,       //  68 Integrator "Set"
    &SamplerTrigger,      //  69 Sampler "Trigger"
    &SamplerFmTrigger,    //  70 Sampler FM "Trigger"
    &DividerIn,           //  71 Freq. Divider (event) "Div In"
    &SamplePitchHz,       //  72 samplers, shuttles, GrainDelay "Pitch"
    &SamplerLoopStart,    //  73 Sampler Loop "LoopStrt"
    &SamplerLoopLength,   //  74 Sampler Loop "LoopLen"
    &DividerReset,        //  75 Freq. Divider (event) "Div Rst"
    &QuantizerIn,         //  76 Quantizer (event) "Quant.In"
    &TimerIn,             //  77 Timer "Timer In"
    &RelayIn,             //  78 Relay 1 "In", Relay 2 "In 1" (event)
    &RelayIn2,            //  79 Relay 2 "In 2" (event)
    &SeparatorIn,         //  80 Separator "In"
    &EventLampIn,         //  81 event Lamp
    &EventMeterIn,        //  82 event Meter
    &ParPwmWidth,         //  83 Par PWM "P-Width"
    &HiShelfBoost,        //  84 Hi Shelf EQ "Boost"
    &LoShelfBoost,        //  85 Lo Shelf EQ "Boost"
    &PeakEqBoost,         //  86 Peak EQ "Boost"
    &MidiOutController,   //  87 MIDI-out Controller
    &MidiOutPolyAT,       //  88 MIDI-out SelPolyAT
    &MidiOutNoteGate,     //  89 MIDI-out Note "Gate"
    &MidiOutPitchBend,    //  90 MIDI-out Pitchbend
    &TestModuleGate,      //  91 Test Module "G"
    &EnvelopeAttack,      //  92 Test Module "FA"
    &TestModuleDecay,     //  93 Test Module "FDR"
    &EnvelopeSustain,     //  94 Test Module "FS"
    &IgnoreEvent,         //  95 Test Module (rest); 108-110 no module
    &IgnoreEvent,         //  96 Test Module (rest); 108-110 no module
    &IgnoreEvent,         //  97 Test Module (rest); 108-110 no module
    &IgnoreEvent,         //  98 Test Module (rest); 108-110 no module
    &IgnoreEvent,         //  99 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 100 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 101 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 102 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 103 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 104 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 105 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 106 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 107 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 108 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 109 Test Module (rest); 108-110 no module
    &IgnoreEvent,         // 110 Test Module (rest); 108-110 no module
    &SamplerLoopTrigger,  // 111 Sampler Loop "Trigger"
    &SpreadIn,            // 112 Spread "Spread"
    &LevelGain5,          // 113 Mixer "Level 5"
    &LevelGain6,          // 114 Mixer "Level 6"
    &LevelGain7,          // 115 Mixer "Level 7"
    &LevelGain8,          // 116 Mixer "Level 8"
    &StereoAmpLevel,      // 117 Stereo Amp "Level"
    &StereoAmpPan,        // 118 Stereo Amp "Pan"
    &PitchIncrement2,     // 119 oscillators with a phase over 2 "Pitch"
    &PitchIncrement4,     // 120 Triangle, Parabol "Pitch"
    &DelayDiffusion,      // 121 Diffuser Delay "Diffusion"
    &SmootherToAudioIn,   // 122 S (audio) "In"
    &SmootherToEventIn,   // 123 S (event) "In"
    &BeatLoopFreeze,      // 124 BeatLoop "Freeze"
};
static_assert(std::size(kSetterTable) == kSetterCount, "one row per setter number");

}  // namespace

void IgnoreEvent(CtrlSourceRec*, int, float) noexcept {}

SetterRoutine SetterAt(int index) {
  if (index < 0 || index >= kSetterCount || !kSetterTable[index]) return &IgnoreEvent;
  return kSetterTable[index];
}
