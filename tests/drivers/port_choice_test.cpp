// The choice of the standalone program's audio port over fake rows: the stored name against
// the usable kinds, the port in use answering without a probe, the channel maxima.
#include "drivers/port_choice.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/drivers/multimedia_fixture.h"

namespace {

// Which fake kinds probe as present, and how often each was probed.
std::set<int> present;
int probes[4] = {};

template <int Kind>
bool Probe() {
  ++probes[Kind];
  return present.count(Kind) > 0;
}
int Zero() {
  return 0;
}
int Two() {
  return 2;
}
int Eight() {
  return 8;
}
int Four() {
  return 4;
}

// The program's order: sound card, board, Audiowerk8; the board has no inputs and four
// outputs (from its probe).
constexpr TPortRow kRows[] = {
    {kDriverMultiMedia, "MultiMedia", &Probe<3>, nullptr, &Two, &Two},
    {kDriverBoard, "ZanBoard", &Probe<1>, nullptr, &Zero, &Four},
    {kDriverAudioWerk, "AudioWerk", &Probe<2>, nullptr, &Two, &Eight},
};

struct ChoiceCase {
  const char* stored;
  std::set<int> usable;
  int kind;
};

TEST(PortChoice, StoredNameAgainstUsableKinds) {
  const ChoiceCase kCases[] = {
      {"MultiMedia", {1, 2, 3}, kDriverMultiMedia},
      {"", {1, 2, 3}, kDriverAudioWerk},
      {"Nothing", {1, 2, 3}, kDriverAudioWerk},
      {"ZanBoard", {1, 3}, kDriverBoard},
      {"AudioWerk", {3}, kDriverMultiMedia},
      {"ActiveMovie", {3}, kDriverMultiMedia},
      {"MultiMedia", {}, kDriverNone},
  };
  for (const ChoiceCase& c : kCases) {
    present = c.usable;
    EXPECT_EQ(ChoosePortKind(kRows, c.stored, kDriverNone), c.kind) << c.stored;
  }
}

TEST(PortChoice, ThePortInUseAnswersWithoutAProbe) {
  present = {};
  probes[1] = 0;
  EXPECT_EQ(IsPortUsable(kRows, kDriverBoard, kDriverBoard), 1);
  EXPECT_EQ(probes[1], 0);
  EXPECT_EQ(IsPortUsable(kRows, kDriverBoard, kDriverNone), 0);
  EXPECT_EQ(probes[1], 1);
  EXPECT_EQ(IsPortUsable(kRows, kDriverNone, kDriverBoard), 1);
  EXPECT_EQ(IsPortUsable(kRows, kDriverHost, kDriverNone), 0);
}

TEST(PortChoice, ChannelMaxima) {
  present = {kDriverBoard};
  EXPECT_EQ(MaxPortInputs(kRows, kDriverNone), 2);  // the board's 0 gives the fallback
  EXPECT_EQ(MaxPortOutputs(kRows, kDriverNone), 4);
  present = {kDriverBoard, kDriverAudioWerk};
  EXPECT_EQ(MaxPortOutputs(kRows, kDriverNone), 8);
  present = {};
  EXPECT_EQ(MaxPortInputs(kRows, kDriverNone), 2);
  EXPECT_EQ(MaxPortOutputs(kRows, kDriverNone), 2);
}

// The program's own rows: the cards have no driver here and the host port belongs to the
// plug-in, so only the sound card can be usable, as its device listing says; a sound card in
// use answers without a listing.
class ProgramRows : public MultiMediaFixture {};

TEST_F(ProgramRows, OnlyTheSoundCardIsProbed) {
  for (int kind : {kDriverBoard, kDriverAudioWerk, kDriverHost}) {
    EXPECT_EQ(IsAudioPortSupported(kind, kDriverNone), 0) << kind;
  }
  EXPECT_EQ(IsAudioPortSupported(kDriverNone, kDriverNone), 1);
  EXPECT_EQ(IsAudioPortSupported(kDriverMultiMedia, kDriverNone), 1);  // the fake lists devices
  EXPECT_EQ(GetNumAudioInputs(), 2);
  EXPECT_EQ(GetNumAudioOutputs(), 2);

  TMultiMedia::ResetDeviceLists();
  fake.SetOutputDevices({});  // no output: the sound card is not usable
  EXPECT_EQ(IsAudioPortSupported(kDriverMultiMedia, kDriverNone), 0);
  EXPECT_EQ(IsAudioPortSupported(kDriverMultiMedia, kDriverMultiMedia), 1);
}

}  // namespace
