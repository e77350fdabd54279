// The starter library: the instruments and macros the program installs into the user's
// library folders, so that a newcomer has something to play and to build from.
//
// Each patch is a small builder function (starter_instruments.cpp, starter_macros.cpp) that
// builds the patch through the model; the table (starter_table.cpp) names them with their
// library file and info text. The generator (starter/generator/) writes every patch with the
// program's own structure-file writer at build time, and the program embeds what it wrote.
#pragma once

#include <span>
#include <string>

class TPatchBuilder;

enum class TStarterKind { kInstrument, kMacro };

struct TStarterPatch {
  const char* name;  // the module's name and the library item's: the file is "<name>.ism/.mdl"
  TStarterKind kind;
  const char* info;  // the module's info text
  void (*build)(TPatchBuilder& builder);
};

// Every starter patch, instruments first.
std::span<const TStarterPatch> StarterPatches();

// The patch's file below the data folder's libraries: "instruments/<name>.ism" or
// "macros/<name>.mdl".
std::string StarterFileName(const TStarterPatch& patch);

// The builders (starter_instruments.cpp).
void BuildEmptyInstrument(TPatchBuilder& b);
void BuildPolySynth(TPatchBuilder& b);
void BuildUnisonPad(TPatchBuilder& b);
void BuildPwmLead(TPatchBuilder& b);
void BuildFmBell(TPatchBuilder& b);
void BuildSequencerBass(TPatchBuilder& b);
void BuildSampleKeys(TPatchBuilder& b);
void BuildArpeggio(TPatchBuilder& b);
void BuildNoisePercussion(TPatchBuilder& b);
void BuildOrgan(TPatchBuilder& b);
void BuildGrainShimmer(TPatchBuilder& b);

// The builders (starter_macros.cpp).
void BuildEmptyMacro(TPatchBuilder& b);
void BuildEnvelopeAmp(TPatchBuilder& b);
void BuildLfo(TPatchBuilder& b);
void BuildStereoDelay(TPatchBuilder& b);
void BuildVoiceCombiner(TPatchBuilder& b);
void BuildFilterEnvelope(TPatchBuilder& b);
void BuildChorus(TPatchBuilder& b);
void BuildDrive(TPatchBuilder& b);
