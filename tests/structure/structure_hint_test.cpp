// The hint texts: info texts, the refusals over wires, and the values per voice.
#include "structure/structure_hint.h"

#include <gtest/gtest.h>

#include "model/instr.h"
#include "model/ports.h"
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
  KSModul& add = AddModule(0, 0);  // "Audio Add 2"
  EXPECT_EQ(WireHintRefusal(*add.GetInPort(0)), "Muted");
  KSModul& event = AddModule(0, 6);  // "Event Add 2": event in-ports take several
  KSModul& c = AddModule(1, 1);
  KSModul& d = AddModule(1, 1);
  ASSERT_EQ(c.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  ASSERT_EQ(d.GetOutPort(0)->Connect(*event.GetInPort(0)), 0);
  EXPECT_EQ(WireHintRefusal(*event.GetInPort(0)), "Multiple Wiring");
}

}  // namespace
