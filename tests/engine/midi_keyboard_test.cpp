// The computer keyboard as a MIDI keyboard: the note table and octaves, auto-repeat in both
// directions, modifiers that change while a key is held, focus loss, and the way the posted
// message plays the current instrument like MIDI input.
#include "engine/keyboard_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/note_keys.h"
#include "midi_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kShift = TNoteKeys::kVirtualShift;
constexpr int kCtrl = TNoteKeys::kVirtualCtrl;
constexpr int kLetter = 0x5A;  // any virtual key that is no modifier
constexpr int kScanZ = 44;
constexpr int kScanBracket = 27;

uint32_t Press(int scan) {
  return static_cast<uint32_t>(scan) << 16;
}
// A release as the window system reports it: previous state down, transition up.
uint32_t Release(int scan) {
  return Press(scan) | 1u << 30 | 1u << 31;
}

class MidiKeyboard : public MidiEnsemble {
 protected:
  MidiKeyboard() : instrument(InsertInstrument(3)) { ensemble.SetCurrentInstr(&Instr()); }

  KInstr& Instr() { return instrument.GetInstr(); }
  void Key(int virtualKey, uint32_t lParam, int down, bool autoRepeat = false) {
    TranslateNoteKey(ensemble, keys, virtualKey, lParam, down, autoRepeat);
  }
  // The messages posted to the MIDI thread since the last call, as (note, velocity); every one
  // must be a note-on of kind 1 on channel 3.
  std::vector<std::pair<int, int>> Posted() {
    std::vector<std::pair<int, int>> notes;
    TThreadMsg msg;
    while (Thread().GetQueue().Peek(msg, true)) {
      EXPECT_EQ(msg.message, kMsgMidiData);
      EXPECT_EQ(msg.lParam & 0xFF, 16 + 3);
      notes.emplace_back((msg.lParam >> 8) & 0xFF, (msg.lParam >> 16) & 0xFF);
    }
    return notes;
  }

  KSModul& instrument;
  TNoteKeys keys;
};

using Note = std::pair<int, int>;

TEST_F(MidiKeyboard, TheRowsPlayFromNote48AndTheModifiersMoveTheOctave) {
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Release(kScanZ), 0);
  Key(kLetter, Press(kScanBracket), 1);
  Key(kLetter, Release(kScanBracket), 0);
  Key(kShift, 0, 1);
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Release(kScanZ), 0);
  Key(kCtrl, 0, 1);
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Release(kScanZ), 0);
  Key(kShift, 0, 0);
  Key(kLetter, Press(kScanZ), 1);  // Ctrl alone plays nothing
  EXPECT_THAT(Posted(), ElementsAre(Note{48, 80}, Note{48, 0}, Note{79, 80}, Note{79, 0},
                                    Note{72, 80}, Note{72, 0}, Note{24, 80}, Note{24, 0}));
}

TEST_F(MidiKeyboard, AutoRepeatedPressesAndReleasesAreIgnored) {
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Press(kScanZ) | 1u << 30, 1);  // repeat flag in the message
  Key(kLetter, Release(kScanZ), 0, true);     // X11's repeat pair
  Key(kLetter, Press(kScanZ), 1, true);
  Key(kLetter, Release(kScanZ), 0);
  EXPECT_THAT(Posted(), ElementsAre(Note{48, 80}, Note{48, 0}));
}

TEST_F(MidiKeyboard, AModifierChangeWhileAKeyIsHeldEndsTheNoteThatSounds) {
  Key(kLetter, Press(kScanZ), 1);
  Key(kShift, 0, 1);
  Key(kLetter, Release(kScanZ), 0);
  Instr().RemoveReceiveChannels();  // the channel goes while another key is held
  Key(kShift, 0, 0);
  EXPECT_THAT(Posted(), ElementsAre(Note{48, 80}, Note{48, 0}));
}

TEST_F(MidiKeyboard, FocusLossEndsHeldNotesAndForgetsTheModifiers) {
  Key(kShift, 0, 1);
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Press(kScanBracket), 1);
  ReleaseNoteKeys(ensemble, keys);
  Key(kLetter, Press(kScanZ), 1);
  EXPECT_THAT(Posted(),
              ElementsAre(Note{72, 80}, Note{103, 80}, Note{103, 0}, Note{72, 0}, Note{48, 80}));
}

TEST_F(MidiKeyboard, WithoutAReceivingCurrentInstrumentNothingIsPlayed) {
  Instr().RemoveReceiveChannels();
  Key(kLetter, Press(kScanZ), 1);
  Key(kLetter, Release(kScanZ), 0);
  ensemble.SetCurrentInstr(nullptr);
  Key(kLetter, Press(kScanBracket), 1);
  EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(MidiKeyboard, ThePostedMessagePlaysTheInstrumentLikeMidiInput) {
  Key(kLetter, Press(kScanZ), 1);
  TThreadMsg msg;
  ASSERT_TRUE(Thread().GetQueue().Peek(msg, true));
  Thread().Dispatch(static_cast<uint32_t>(msg.lParam));
  EXPECT_EQ(Instr().GetVoiceNote(0), 48);
  Key(kLetter, Release(kScanZ), 0);
  ASSERT_TRUE(Thread().GetQueue().Peek(msg, true));
  Thread().Dispatch(static_cast<uint32_t>(msg.lParam));
  EXPECT_LT(Instr().GetVoiceNote(0), -299);
}

}  // namespace
