// The hint texts: info texts, the refusals over wires, and the values per voice.
#include "structure/structure_hint.h"
#include "model/kind_ids.h"

#include <gtest/gtest.h>

#include "engine/sources.h"
#include "model/instr.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "tests/shell/app/app_fixture.h"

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
  EXPECT_EQ(WireHintRefusal(*add.GetInPort(0)), "Muted");
  KSModul& event =
      AddModule(kGroupProcessing, kIndexEventAdd2);  // "Event Add 2": event in-ports take several
  KSModul& c = AddModule(kGroupSources, kSourceFader);
  KSModul& d = AddModule(kGroupSources, kSourceFader);
  ASSERT_EQ(c.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  ASSERT_EQ(d.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  EXPECT_EQ(WireHintRefusal(*event.GetInPort(0)), "Multiple Wiring");
}

// An event port's hint shows what its source last sent, one value (no range).
TEST_F(StructureHintTest, EventPortsShowTheirCurrentValue) {
  Start();
  KSModul* out = nullptr;
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (Root().GetChild(i)->IsType(0, 114)) out = Root().GetChild(i);
  }
  ASSERT_NE(out, nullptr);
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
