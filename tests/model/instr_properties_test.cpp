// The instrument properties record: what the dialog opens on, the clamps and readings on the
// way back, what is left alone when unchanged (voices, long texts, a tune that its text does
// not give back exactly), the undo step, the control box's voice display and the voices a file
// keeps.
#include "model/instr_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "model/instr.h"
#include "model/undo.h"
#include "model/views.h"

namespace {

// The voice counts the control box was told.
class RecordingWindow final : public IEnsembleWindow {
 public:
  // A fixed size keeps layout results the same on every run.
  TSize GetClientSize() const override { return KEnsemble::kDefaultClientSize; }
  void ShowVoices(int voices) override { shown.push_back(voices); }
  void NoteKey(unsigned, std::uint32_t, bool) override {}
  void NoteKeysLost() override {}
  std::vector<int> shown;
};

// One instrument module, undo type 2 so changes land in the undo history, and the recording window
// attached.
class InstrProperties : public FilesFixture {
 protected:
  InstrProperties() : instrument(Add(kGroupInstrument, 0)) {
    ensemble.SetUndoType(2);
    ensemble.SetWindow(&window);
  }
  // Detached here because the window member is destroyed before the ensemble in the base.
  ~InstrProperties() override { ensemble.SetWindow(nullptr); }

  KInstr& Instr() { return instrument.GetInstr(); }
  // Some voice plays `note`.
  bool Sounding(int note) {
    // Scans every voice for the note.
    for (int v = 0; v < Instr().GetVoices(); ++v) {
      if (Instr().GetVoiceNote(v) == note) return true;
    }
    return false;
  }
  // Fills, lets `edit` change the record, applies.
  void Apply(const std::function<void(InstrumentPropertiesXfer&)>& edit) {
    InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
    edit(record);
    ApplyInstrumentProperties(instrument, record);
  }

  RecordingWindow window;
  KSModul& instrument;
};

// Fill turns every value to text; six voices, spread "0.05", sustain 64 and hold 66 come from the
// defaults, and channels become 16 flags whatever order they were added in.
TEST_F(InstrProperties, FillShowsTheModuleAndItsInstrument) {
  instrument.SetName("Lead");
  Instr().SetNoteShift(-12);
  Instr().SetTune(0.5f);
  Instr().AddReceiveChannel(9);
  Instr().AddReceiveChannel(2);
  const InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  EXPECT_EQ(record.label, "Lead");
  EXPECT_EQ(record.voices, "6");
  EXPECT_EQ(record.noteShift, "-12");
  EXPECT_EQ(record.tune, "0.5");
  EXPECT_EQ(record.unisonSpread, "0.05");
  EXPECT_EQ(record.sustainControl, "64");
  EXPECT_EQ(record.holdControl, "66");
  for (int c = 0; c < 16; ++c) EXPECT_EQ(record.channels[c], c == 2 || c == 9) << c;
}

// The member pointer picks the text field typed into; every reader returns float so different
// getters compare alike.
struct TApplyCase {
  const char* what;
  TStr InstrumentPropertiesXfer::*field;
  const char* text;
  std::function<float(const KInstr&)> read;
  float expected;
};

// Tune is set to 0.25 first so an unreadable tune can be seen to be kept. The rows show note shift
// held to -127..127, voices to 1..64 even past 32 bits, hold to 127, " +65x" read as 65, and an
// empty spread keeping 0.05.
TEST_F(InstrProperties, NumbersAreClampedOrKeptOnTheWayBack) {
  Instr().SetTune(0.25f);
  const TApplyCase cases[] = {
      {"note shift", &InstrumentPropertiesXfer::noteShift, "-200",
       [](const KInstr& i) { return i.GetNoteShift(); }, -127},
      {"note shift high", &InstrumentPropertiesXfer::noteShift, "999",
       [](const KInstr& i) { return i.GetNoteShift(); }, 127},
      {"lower limit", &InstrumentPropertiesXfer::lowerNoteLimit, "-5",
       [](const KInstr& i) { return i.GetLowerNoteLimit(); }, 0},
      {"upper limit", &InstrumentPropertiesXfer::upperNoteLimit, "abc",
       [](const KInstr& i) { return i.GetUpperNoteLimit(); }, 0},
      {"hold", &InstrumentPropertiesXfer::holdControl, "300",
       [](const KInstr& i) { return i.GetHoldControl(); }, 127},
      {"sustain", &InstrumentPropertiesXfer::sustainControl, " +65x",
       [](const KInstr& i) { return i.GetSustainControl(); }, 65},
      {"voices beyond 32 bits", &InstrumentPropertiesXfer::voices, "4294967297",
       [](const KInstr& i) { return i.GetVoices(); }, 64},
      {"no voices", &InstrumentPropertiesXfer::voices, "0",
       [](const KInstr& i) { return i.GetVoices(); }, 1},
      {"tune unreadable", &InstrumentPropertiesXfer::tune, "abc",
       [](const KInstr& i) { return i.GetTune(); }, 0.25f},
      {"tune", &InstrumentPropertiesXfer::tune, "-1.5", [](const KInstr& i) { return i.GetTune(); },
       -1.5f},
      {"spread empty", &InstrumentPropertiesXfer::unisonSpread, "",
       [](const KInstr& i) { return i.GetUnisonSpread(); }, 0.05f},
  };
  // The instrument is not reset between rows, so each applies on what the earlier ones left.
  for (const TApplyCase& c : cases) {
    Apply([&](InstrumentPropertiesXfer& r) { r.*c.field = c.text; });
    EXPECT_EQ(c.read(Instr()), c.expected) << c.what;
  }
}

TEST_F(InstrProperties, OkWithoutEditsRecordsOneStepRebuildsChannelsAndKeepsLongTexts) {
  const std::string name(40, 'n');
  const std::string info(5000, 'i');
  instrument.SetName(name.c_str());
  instrument.SetInfo(info.c_str());
  Instr().AddReceiveChannel(5);
  Instr().AddReceiveChannel(1);
  // A tune whose seven digits read back as another float.
  const float tune = std::nextafter(1.0f, 2.0f);
  Instr().SetTune(tune);
  const int steps = ensemble.GetUndoHistory().Count();

  Apply([](InstrumentPropertiesXfer&) {});

  // Applying with no edits still records exactly one undo step.
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), steps + 1);
  EXPECT_EQ(view.undoItem, "&Undo Change Properties\tCtrl+Z");
  EXPECT_EQ(instrument.GetName(), name.c_str());
  EXPECT_EQ(instrument.GetInfo(), info.c_str());
  const float kept = Instr().GetTune();
  // Compared bit for bit, as == could hide a change.
  EXPECT_EQ(std::memcmp(&kept, &tune, sizeof kept), 0);
  // Rebuilt in channel order.
  ASSERT_EQ(Instr().GetReceiveChannelCount(), 2);
  EXPECT_EQ(Instr().GetReceiveChannel(0), 1);
  EXPECT_EQ(Instr().GetReceiveChannel(1), 5);
  // Voices were unchanged, so the control box was told nothing.
  EXPECT_TRUE(window.shown.empty());
}

// A tune change alone keeps the held note; a new voice count sets the voices up afresh and the
// note stops.
TEST_F(InstrProperties, OnlyTuneChangedLeavesAHeldNoteSounding) {
  Instr().NoteOn(60, 100);
  ASSERT_TRUE(Sounding(60));
  Apply([](InstrumentPropertiesXfer& r) { r.tune = "2"; });
  EXPECT_EQ(Instr().GetTune(), 2.0f);
  EXPECT_TRUE(Sounding(60));
  Apply([](InstrumentPropertiesXfer& r) { r.voices = "7"; });
  EXPECT_FALSE(Sounding(60));
}

TEST_F(InstrProperties, NameChecksAndChannelsFromTheRecord) {
  Instr().AddReceiveChannel(0);
  Apply([](InstrumentPropertiesXfer& r) {
    r.label = "Bass";
    r.mute = true;
    r.autoVoiceReduction = true;
    r.progChange = true;
    r.softTakeover = true;
    // Clearing every flag removes channel 0, added above.
    for (bool& c : r.channels) c = false;
  });
  EXPECT_EQ(instrument.GetName(), "Bass");
  EXPECT_TRUE(instrument.IsMuted());
  EXPECT_TRUE(instrument.IsAutoVoiceReduction());
  EXPECT_TRUE(Instr().IsProgChangeEnabled());
  EXPECT_TRUE(Instr().IsSoftTakeover());
  EXPECT_EQ(Instr().GetReceiveChannelCount(), 0);
  Apply([](InstrumentPropertiesXfer& r) { r.mute = false; });
  EXPECT_FALSE(instrument.IsMuted());
}

// Only the current instrument's count reaches the control box, after the clamp: 500 shows as 64.
TEST_F(InstrProperties, ControlBoxShowsTheCurrentInstrumentsCountOnly) {
  KSModul& other = Add(kGroupInstrument, 0);
  ensemble.SetCurrentInstr(&Instr());
  window.shown.clear();
  Apply([](InstrumentPropertiesXfer& r) { r.voices = "500"; });
  EXPECT_EQ(window.shown, std::vector<int>{64});

  window.shown.clear();
  InstrumentPropertiesXfer record = FillInstrumentProperties(other);
  record.voices = "3";
  ApplyInstrumentProperties(other, record);
  EXPECT_EQ(other.GetInstr().GetVoices(), 3);
  EXPECT_TRUE(window.shown.empty());
}

// After a reduction to 2 voices, unison 4 and 2 stay above the count; Fill shows them, and
// applying that record unchanged must not set the voices, so the held note sounds on.
TEST_F(InstrProperties, UnisonAboveReducedVoicesIsShownAndKept) {
  Apply([](InstrumentPropertiesXfer& r) {
    r.voices = "8";
    r.maxUnison = "4";
    r.minUnison = "2";
  });
  // -1 keeps both unison settings.
  Instr().SetVoices(2, -1, -1);  // as a voice reduction does
  const InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  EXPECT_EQ(record.voices, "2");
  EXPECT_EQ(record.maxUnison, "4");
  EXPECT_EQ(record.minUnison, "2");
  Instr().NoteOn(60, 100);
  ApplyInstrumentProperties(instrument, record);
  EXPECT_TRUE(Sounding(60));  // no SetVoices
  EXPECT_EQ(Instr().GetVoices(), 2);
  EXPECT_EQ(instrument.GetMaxUnison(), 4);
}

// Voices and max unison set through the record survive a save to file and a load back.
TEST_F(InstrProperties, VoicesSetHereAreSavedAndReadBack) {
  Apply([](InstrumentPropertiesXfer& r) {
    r.voices = "8";
    r.maxUnison = "3";
  });
  const TStr path = PathOf("voices.ism");
  ASSERT_TRUE(instrument.SaveToFile(path));
  KSModul* loaded = Root().InsertModuleFromFile(path, kPlaceAtNewChild, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetInstr().GetVoices(), 8);
  EXPECT_EQ(loaded->GetInstr().GetMaxUnison(), 3);
}

}  // namespace
