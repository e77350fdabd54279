// The hint texts: info texts, the refusals over wires, and the values per voice.
#include "structure/structure_hint.h"
#include "model/kind_ids.h"

#include <gtest/gtest.h>

#include "engine/sources.h"
#include "model/instr.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "tests/app/app_fixture.h"
#include "tests/support/tstr_printer.h"

namespace {

TEST(StructureHintTextTest, EmptyInfoShowsNoInfo) {
  EXPECT_EQ(InfoHintText(""), "No Info");
  EXPECT_EQ(InfoHintText("Cutoff"), "Cutoff");
}

TEST(StructureHintTextTest, ValuesPerVoiceWithTheirNotes) {
  const TStr one = FormatHintValues({{KInstr::kNoNote, 0.5f, 0.5f}});
  EXPECT_EQ(one.Find("Note"), -1);  // one voice: no note part
  EXPECT_EQ(one.Find("..."), -1);
  EXPECT_EQ(one.Length(), 8);  // one value in 8 places
  const TStr two = FormatHintValues({{KInstr::kNoNote, 0.5f, 0.5f}, {60, -1.0f, 1.0f}});
  const int newline = two.FindChar('\n', 1);
  ASSERT_GT(newline, 0);
  EXPECT_EQ(two.SubStr(0, 11), "Note: Off, ");
  EXPECT_EQ(two.SubStr(newline + 1, 11), "Note:  60, ");
  EXPECT_NE(two.Find(" ..."), -1);  // the second voice's low and high differ
}

class StructureHintTest : public AppFixture {};

TEST_F(StructureHintTest, WiresWithoutOrWithManySourcesSayWhy) {
  Start();
  KSModul& add = AddModule(kGroupProcessing, kIndexAdd2);  // "Audio Add 2"
  EXPECT_EQ(WireHintRefusal(*add.GetInPort(0)), "Inactive");  // nothing feeds it, nothing muted
  KSModul& event =
      AddModule(kGroupProcessing, kIndexEventAdd2);  // "Event Add 2": event in-ports take several
  KSModul& c = AddModule(kGroupSources, kSourceFader);
  KSModul& d = AddModule(kGroupSources, kSourceFader);
  ASSERT_EQ(c.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  ASSERT_EQ(d.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  EXPECT_EQ(WireHintRefusal(*event.GetInPort(0)), "Multiple Wiring");
}

KSModul& AudioOutOf(KSModul& root) {
  for (int i = 0; i < root.GetChildCount(); ++i) {
    if (root.GetChild(i)->IsType(kGroupProcessing, kIndexAudioOut)) return *root.GetChild(i);
  }
  ADD_FAILURE() << "no Audio Out";
  return root;
}

// "Muted" only where a mute stops the signal; a module the engine leaves out is "Inactive",
// with the poly conflict that stops its signal in words and the menu path of the combiner.
TEST_F(StructureHintTest, InactiveWiresSayWhyAndOnlyMutesSayMuted) {
  Start();
  KSModul& out = AudioOutOf(Root());
  KSModul& saw = AddModule(kGroupProcessing, kIndexSawtooth);
  KSModul& sum = AddModule(kGroupProcessing, kIndexAdd2);          // "Audio Add 2", poly
  KSModul& events = AddModule(kGroupProcessing, kIndexEventAdd2);  // "Event Add 2", poly event out
  KSModul& loose = AddModule(kGroupProcessing, kIndexAdd2);
  Root().BeginEdit();
  Root().GetInstr().SetVoices(4, 1, 1);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*sum.GetInPort(0)), 0);
  ASSERT_EQ(sum.GetOutPort(0)->Connect(*out.GetInPort(2)), 0);
  ASSERT_EQ(events.GetOutPort(0)->Connect(*out.GetInPort(1)), 0);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*loose.GetInPort(0)), 0);
  Root().EndEdit();

  const TStr left =
      "Inactive: a poly signal reaches the mono input 'L' of Audio Out: combine the voices "
      "first, with Auxiliary > Audio VC";
  EXPECT_EQ(WireHintRefusal(*out.GetInPort(2)), left);
  EXPECT_EQ(WireHintRefusal(*sum.GetInPort(0)), left);  // the saw is stopped there too
  EXPECT_EQ(WireHintRefusal(*out.GetInPort(1)),
            "Inactive: a poly signal reaches the mono input 'Lvl' of Audio Out: combine the "
            "voices first, with Auxiliary > Event VC All");
  EXPECT_EQ(WireHintRefusal(*loose.GetInPort(0)), "Inactive");  // reaches nothing

  saw.Mute();
  EXPECT_EQ(WireHintRefusal(*sum.GetInPort(0)), "Muted");
  saw.Unmute();
  saw.GetOutPort(0)->Mute();
  EXPECT_EQ(WireHintRefusal(*sum.GetInPort(0)), "Muted");
  saw.GetOutPort(0)->Unmute();
  sum.GetInPort(0)->Mute();
  EXPECT_EQ(WireHintRefusal(*sum.GetInPort(0)), "Muted");
  sum.GetInPort(0)->Unmute();

  // One voice: nothing stops the signal any more.
  Root().BeginEdit();
  Root().GetInstr().SetVoices(1, 1, 1);
  Root().EndEdit();
  EXPECT_TRUE(WireHintRefusal(*out.GetInPort(2)).IsEmpty());
  EXPECT_TRUE(WireHintRefusal(*sum.GetInPort(0)).IsEmpty());
}

// An event port's hint shows what its source last sent, one value (no range).
TEST_F(StructureHintTest, EventPortsShowTheirCurrentValue) {
  Start();
  KSModul* out = &AudioOutOf(Root());
  KSModul& saw =
      AddModule(kGroupProcessing, kIndexSawtooth);  // "Sawtooth": in-port 0 "P" is an event port
  KSModul& fader = AddModule(kGroupSources, kSourceFader);
  Root().BeginEdit();
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*out->GetInPort(2)), 0);
  ASSERT_EQ(fader.GetOutPort(0)->Connect(*saw.GetInPort(0)), 0);
  Root().EndEdit();
  ASSERT_TRUE(WireHintRefusal(*saw.GetInPort(0)).IsEmpty());
  std::vector<TVoiceValue> voices;
  std::vector<float> shown;
  for (int position : {100, 20}) {
    SetCtrlPosition(fader, position);
    ASSERT_TRUE(ReadHintValues(*saw.GetInPort(0), voices));
    ASSERT_FALSE(voices.empty());
    for (const TVoiceValue& voice : voices) {
      EXPECT_FLOAT_EQ(voice.low, GetCtrlValue(fader));
      EXPECT_EQ(voice.low, voice.high);
    }
    shown.push_back(voices[0].low);
  }
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(FormatHintValues(voices).Find("..."), -1);
}

}  // namespace
