// The arithmetic of panel controls: layouts, fader and knob places, pictures, switch rows, the
// grid, meters, lamps, snapshot proposals and the arrow keys.
#include "panels/ctrl_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/exp_table.h"
#include "model/instr.h"
#include "model/sample_store.h"
#include "tests/app/app_fixture.h"

namespace {

struct LayoutCase {
  TCtrlShape shape;
  bool small, label, value;
  TCtrlLayout expected;
};

TEST(CtrlGeometry, LayoutsFollowTheTable) {
  const LayoutCase cases[] = {
      {TCtrlShape::Fader,
       false,
       true,
       true,
       {{0, 0, 48, 144}, {4, 22, 44, 122}, {0, 0, 48, 16}, {}, {4, 127, 44, 140}}},
      {TCtrlShape::Fader,
       true,
       true,
       false,
       {{0, 0, 24, 62}, {1, 11, 23, 61}, {0, 0, 24, 10}, {}, {}}},
      {TCtrlShape::Knob,
       false,
       false,
       true,
       {{0, 0, 48, 56}, {5, 2, 42, 37}, {}, {}, {4, 39, 44, 52}}},
      {TCtrlShape::Knob,
       true,
       true,
       true,
       {{0, 0, 24, 42}, {1, 11, 23, 32}, {0, 0, 24, 10}, {}, {1, 32, 23, 41}}},
      {TCtrlShape::Button,
       false,
       true,
       true,
       {{0, 0, 48, 52}, {5, 17, 42, 33}, {0, 0, 48, 16}, {}, {4, 35, 44, 48}}},
      {TCtrlShape::Button,
       true,
       true,
       false,
       {{0, 0, 24, 22}, {1, 11, 23, 20}, {0, 0, 24, 10}, {}, {}}},
      {TCtrlShape::Meter,
       false,
       true,
       false,
       {{0, 0, 24, 104}, {4, 17, 18, 104}, {0, 3, 24, 16}, {}, {}}},
      {TCtrlShape::Instrument,
       false,
       true,
       false,
       {{0, 0, 48, 48}, {3, 3, 44, 16}, {0, 3, 48, 16}, {}, {}}},
  };
  for (const LayoutCase& c : cases) {
    const TCtrlLayout got = LayoutControl(c.shape, c.small, c.label, c.value);
    SCOPED_TRACE(static_cast<int>(c.shape));
    EXPECT_EQ(got.window, c.expected.window);
    EXPECT_EQ(got.control, c.expected.control);
    EXPECT_EQ(got.label, c.expected.label);
    EXPECT_EQ(got.value, c.expected.value);
  }
  // Switch: rows of 16 under the label, 8 below them.
  const TCtrlLayout sw = LayoutControl(TCtrlShape::Switch, false, true, false, 3);
  EXPECT_EQ(sw.control, TRect(0, 16, 48, 64));
  EXPECT_EQ(sw.window, TRect(0, 0, 48, 72));
}

TEST(CtrlGeometry, GridRoundings) {
  const int values[] = {-1, -2, -3, -6, 2, 13};
  const int moves[] = {0, 0, -4, -4, 4, 12};
  const int inserts[] = {0, 0, 0, -4, 4, 12};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(RoundMove(values[i]), moves[i]) << values[i];
    EXPECT_EQ(RoundInsert(values[i]), inserts[i]) << values[i];
  }
}

TEST(CtrlGeometry, FaderHoldsItsRangeAndShowsTheFirstPositionOfAStep) {
  EXPECT_EQ(DragPosition(50, -500, 10, 100), 100);  // dragged far up
  EXPECT_EQ(DragPosition(50, 500, 10, 100), 10);    // far down
  EXPECT_EQ(DragPosition(50, 20, 10, 100), 30);
  std::vector<float> table(128);
  for (int p = 0; p < 128; ++p) table[p] = static_cast<float>(p / 8);  // steps of 8
  EXPECT_EQ(ShownPosition(21, 0, 127, table.data()), 16);
  EXPECT_EQ(ShownPosition(200, 0, 127, table.data()), 120);
  EXPECT_EQ(ShownPosition(3, 10, 127, nullptr), 10);
  // The handle: high at the travel's top, low at its bottom.
  EXPECT_EQ(HandleTop(127, 0, 127, 22, 112), 22);
  EXPECT_EQ(HandleTop(0, 0, 127, 22, 112), 112);
  EXPECT_EQ(KnobFrame(0, 0, 127), 0);
  EXPECT_EQ(KnobFrame(127, 0, 127), 127);
  EXPECT_EQ(KnobFrame(64, 64, 65), 0);
  EXPECT_EQ(KnobFrame(65, 64, 65), 127);
}

TEST(CtrlGeometry, ButtonPictures) {
  struct Case {
    int style;
    bool pressed;
    int position;
    int normal;
  };
  const Case cases[] = {
      {3, true, 0, 11201},  {3, false, 64, 11202}, {4, false, 0, 11202},
      {4, true, 0, 11201},  {4, false, 64, 11201}, {5, true, 0, 11203},
      {5, false, 0, 11202}, {5, true, 64, 11201},  {5, false, 64, 11200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonPicture(c.style, c.pressed, c.position, false), c.normal) << c.style;
    EXPECT_EQ(ButtonPicture(c.style, c.pressed, c.position, true), c.normal + 10) << c.style;
  }
}

TEST(CtrlGeometry, SwitchRows) {
  EXPECT_EQ(SwitchRows(2, true), 1);
  EXPECT_EQ(SwitchRows(2, false), 2);
  EXPECT_EQ(SwitchRows(6, true), 6);
  // Rows from the bottom of the rows area (bottom pixel 63 of 3 rows from 16).
  EXPECT_EQ(SwitchRowAt(63, 63), 0);
  EXPECT_EQ(SwitchRowAt(63, 48), 0);
  EXPECT_EQ(SwitchRowAt(63, 47), 1);
  EXPECT_EQ(SwitchRowAt(63, 16), 2);
  EXPECT_LT(SwitchRowAt(63, 66), 0);  // the margin below the rows
}

TEST(CtrlGeometry, MeterThresholdsFallAndReset) {
  static const ExpTable exp;
  // Beyond the table's ends: the end values.
  EXPECT_EQ(LevelToLinear(200.0f, exp), exp.p[ExpTable::kSize - 1]);
  EXPECT_EQ(LevelToLinear(-200.0f, exp), exp.p[0]);
  EXPECT_NEAR(LevelToLinear(0.0f, exp), 1.0f, 1e-6);
  const TMeterThresholds event = MeterThresholds(0.0f, 16.0f, false, exp);
  EXPECT_EQ(event[0], 0.0f);
  EXPECT_EQ(event[16], 16.0f);
  EXPECT_EQ(MeterCount(7.5f, event), 8);
  EXPECT_EQ(MeterCount(100.0f, event), 17);
  // Falling one segment per tick from 17 to 0 with no input.
  const TMeterThresholds level = MeterThresholds(-60.0f, 6.0f, true, exp);
  int shown = 17;
  for (int tick = 16; tick >= 0; --tick) {
    shown = MeterFall(MeterCount(0.0f, level), shown, true);
    EXPECT_EQ(shown, tick);
  }
  // Min +5 dB: the reset word stays below the lowest threshold, so a silent meter is dark.
  const TMeterThresholds loud = MeterThresholds(5.0f, 9.0f, true, exp);
  EXPECT_EQ(MeterCount(kMeterReset, loud), 0);
  EXPECT_GT(MeterCount(5.0f - 1.0f, loud), 0);  // what writing min - 1 would have lit
  EXPECT_EQ(MeterFall(3, 5, false), 3);         // the event Meter jumps
}

TEST(CtrlGeometry, LampAndSelection) {
  EXPECT_TRUE(LampLit(1.0f, false));
  EXPECT_FALSE(LampLit(1.0f, true));  // while measuring a lit lamp goes out
  EXPECT_FALSE(LampLit(0.0f, false));
  EXPECT_EQ(LampPicture(301, false), 11063);
  EXPECT_EQ(LampPicture(303, true), 11069);
  EXPECT_EQ(NextSelection(0, -1, 1), -1);
  EXPECT_EQ(NextSelection(3, -1, 1), 0);
  EXPECT_EQ(NextSelection(3, -1, -1), 2);
  EXPECT_EQ(NextSelection(3, 2, 1), 0);
  EXPECT_EQ(NextSelection(3, 0, -1), 2);
}

class SnapshotProposal : public AppFixture {};

TEST_F(SnapshotProposal, ProposalsAndSelectorEntries) {
  Start();
  KInstr& instr = Root().GetInstr();
  TSnapshotProposal p = ProposeSnapshot(instr);
  EXPECT_EQ(p.number, 1);
  EXPECT_STREQ(p.name.CStr(), "Snap 1");
  EXPECT_EQ(SnapshotSelection(instr), -1);
  for (int n : {0, 1, 4}) {
    TStr name;
    name.Format("S%d", n);
    instr.StoreSnapshot(n, name);
  }
  p = ProposeSnapshot(instr);
  EXPECT_EQ(p.number, 6);
  EXPECT_STREQ(p.name.CStr(), "Snap 6");
  EXPECT_EQ(StoredSlotAt(instr, 2), 4);
  EXPECT_EQ(StoredSlotAt(instr, 3), -1);
  EXPECT_STREQ(SnapshotText(instr, 4).CStr(), "5 - S4");
  for (int n = 0; n < KInstr::kSnapshots; ++n) instr.StoreSnapshot(n, "");
  instr.RecallSnapshot(40);
  p = ProposeSnapshot(instr);
  EXPECT_EQ(p.number, 41);  // all stored: the current one
}

// A column is the loudest frame it stands for over both channels, clamped to 1; a sample
// shorter than the box repeats its frames; no sample draws flat, and a frame count beyond the
// data counts only the frames there are.
TEST(CtrlGeometry, SamplePeaksPerColumn) {
  const TSampleData stereo{4, 2, {0.1f, -0.5f, 0.2f, 0.0f, -2.0f, 0.3f, 0.0f, 0.0f}};
  EXPECT_EQ(SamplePeaks(stereo, 2), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(SamplePeaks(stereo, 4), (std::vector<float>{0.5f, 0.2f, 1.0f, 0.0f}));
  const TSampleData two{2, 1, {0.25f, -0.75f}};
  EXPECT_EQ(SamplePeaks(two, 4), (std::vector<float>{0.25f, 0.25f, 0.75f, 0.75f}));
  EXPECT_EQ(SamplePeaks(TSampleData{}, 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  const TSampleData claimsMore{100, 1, {0.5f}};
  EXPECT_EQ(SamplePeaks(claimsMore, 2), (std::vector<float>{0.5f, 0.5f}));
}

}  // namespace
