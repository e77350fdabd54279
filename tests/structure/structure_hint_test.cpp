// The hint texts: info texts, the refusals over wires, and the values per voice.
#include "structure/structure_hint.h"
#include "model/kind_ids.h"

#include <gtest/gtest.h>

#include <functional>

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
  EXPECT_EQ(WireHintRefusal(*loose.GetInPort(0)), "Inactive: the signal reaches no output");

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

// The advice names what works where the user stands. A poly instrument "Synth" (a sawtooth
// inside, its Out terminal, its out-port) feeds the root in each case; the voices of another
// instrument are combined inside it, not where they arrive, and a module named by a sign is
// named with its kind. A chain to no output says so; one stopped by a mute further on does not.
TEST_F(StructureHintTest, AdviceNamesWhatWorksWhereTheUserIs) {
  Start();
  KSModul& out = AudioOutOf(Root());
  KSModul& synth = AddModule(kGroupInstrument, 0);
  const auto inside = [&](int group, int index) -> KSModul& {
    return *synth.InsertModule(group, index, kPlaceAtNewChild, false);
  };
  KSModul& saw = inside(kGroupProcessing, kIndexSawtooth);
  KSModul& terminal = inside(kGroupOutTerminal, kTerminalPolyAudio);
  KSModul& combiner = AddModule(kGroupProcessing, kIndexVoiceCombiner);  // "}" at the root
  KSModul& own = inside(kGroupProcessing, kIndexVoiceCombiner);          // "}" inside Synth
  KSModul& rootSaw = AddModule(kGroupProcessing, kIndexSawtooth);
  KSModul& inTerminal = inside(kGroupInTerminal, kTerminalPolyAudio);
  KSModul& sum = inside(kGroupProcessing, kIndexAdd2);  // "+"
  KSModul& mix = AddModule(kGroupProcessing, kIndexAdd2);
  KSModul& amp = AddModule(kGroupProcessing, kIndexAmp);
  synth.SetName("Synth");
  const auto wire = [](KSModul& from, int o, KSModul& to, int i) {
    ASSERT_EQ(from.GetOutPort(o)->Connect(*to.GetInPort(i)), 0);
  };
  const auto unwireAll = [&] {
    for (KSModul* m : {&out, &terminal, &combiner, &own, &sum, &synth, &mix, &amp}) {
      for (int i = 0; i < m->GetInPortCount(); ++i) {
        KInPort& port = *m->GetInPort(i);
        while (port.GetWireCount() > 0) port.GetWireSource(0)->Disconnect(port);
      }
    }
  };
  const TStr inSynth = "combine them inside Synth before its out-port, with Auxiliary > Audio VC";
  struct Case {
    const char* what;
    std::function<void()> build;
    const KInPort* hinted;
    TStr expected;
  };
  const Case cases[] = {
      {"the instrument into the Audio Out",
       [&] {
         wire(saw, 0, terminal, 0);
         wire(synth, 0, out, 2);
       },
       out.GetInPort(2),
       "Inactive: the voices of the instrument Synth reach the mono input 'L' of Audio Out: " +
           inSynth},
      {"an Audio VC at the root, as the root's wire said before",
       [&] {
         wire(saw, 0, terminal, 0);
         wire(synth, 0, combiner, 0);
         wire(combiner, 0, out, 2);
       },
       combiner.GetInPort(0),
       "Inactive: the voices of the instrument Synth reach the input 'In' of } (Audio VC): " +
           inSynth},
      {"the Audio VC inside the instrument",
       [&] {
         wire(saw, 0, own, 0);
         wire(own, 0, terminal, 0);
         wire(synth, 0, out, 2);
       },
       out.GetInPort(2), ""},
      {"the ensemble's voices into the instrument",
       [&] {
         Root().GetInstr().SetVoices(4, 1, 1);
         wire(rootSaw, 0, synth, 0);
         wire(inTerminal, 0, sum, 1);
         wire(sum, 0, terminal, 0);
         wire(synth, 0, combiner, 0);
         wire(combiner, 0, out, 2);
       },
       sum.GetInPort(1),
       "Inactive: the voices of the ensemble reach the input 'Add 2' of + (Audio Add 2): combine "
       "them before they enter Synth, with Auxiliary > Audio VC"},
      {"a chain that reaches no output", [&] { wire(saw, 0, sum, 0); }, sum.GetInPort(0),
       "Inactive: the signal reaches no output"},
      {"a chain stopped by a mute on the way",
       [&] {
         wire(rootSaw, 0, mix, 0);
         wire(mix, 0, amp, 1);
         wire(amp, 0, out, 2);
         amp.Mute();
       },
       mix.GetInPort(0), "Inactive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Root().BeginEdit();
    unwireAll();
    amp.Unmute();
    Root().GetInstr().SetVoices(1, 1, 1);
    synth.GetInstr().SetVoices(4, 1, 1);
    c.build();
    Root().EndEdit();
    EXPECT_EQ(WireHintRefusal(*c.hinted), c.expected);
  }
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
