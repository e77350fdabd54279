// TNoteKeys: the note table and octaves, auto-repeat, and releases after modifier changes.
#include "engine/note_keys.h"

#include <gtest/gtest.h>

namespace {

// Packs the scan code from bit 16 up and sets bit 30 for an auto-repeat, so Key(44) is 2883584.
constexpr uint32_t Key(int scanCode, bool repeat = false) {
  return uint32_t(scanCode) << 16 | (repeat ? 1u << 30 : 0u);
}
constexpr int kZ = 44, kRightBracket = 27, kQ = 16, kComma = 51, kA = 30;

struct Sent {
  bool sent;
  uint32_t message;
};

// A key-down (1) with a non-modifier code; the message is only meaningful when sent is true.
Sent Press(TNoteKeys& keys, int scan, int channel = 0, bool repeat = false) {
  uint32_t m = 0;
  bool sent = keys.Translate('X', Key(scan, repeat), 1, channel, m);
  return {sent, m};
}

Sent Release(TNoteKeys& keys, int scan, int channel = 0) {
  uint32_t m = 0;
  bool sent = keys.Translate('X', Key(scan), 0, channel, m);
  return {sent, m};
}

// Modifier changes must never send anything, whatever their direction.
void Modifier(TNoteKeys& keys, int vk, bool down) {
  uint32_t m = 0;
  EXPECT_FALSE(keys.Translate(vk, 0, down, 0, m));
}

TEST(NoteKeysTest, NotesByRowAndModifiers) {
  struct Case {
    bool shift, ctrl;
    int scan;
    int note;  // -1: nothing
  } cases[] = {
      {false, false, kZ, 48},     {false, false, kRightBracket, 79},
      {true, false, kZ, 72},      {true, true, kZ, 24},
      {false, true, kZ, -1},      {false, false, kQ, 60},
      {false, false, kComma, 60}, {false, false, kA, -1},
  };
  for (const Case& c : cases) {
    // A fresh TNoteKeys per case, so Shift or Ctrl from an earlier case cannot carry over.
    TNoteKeys keys;
    Modifier(keys, TNoteKeys::kVirtualShift, c.shift);
    Modifier(keys, TNoteKeys::kVirtualCtrl, c.ctrl);
    Sent s = Press(keys, c.scan, 3);
    EXPECT_EQ(s.sent, c.note >= 0) << c.scan;
    if (s.sent) {
      EXPECT_EQ(s.message, TNoteKeys::NoteMessage(3, c.note, 80));
    }
  }
  // Channel plus 16 in the low byte, note in the next, velocity in the third: 18 + 12288 + 5242880
  // = 5255186.
  EXPECT_EQ(TNoteKeys::NoteMessage(2, 48, 80), 2u + 16 + 48 * 256 + 80 * 65536);
}

TEST(NoteKeysTest, HeldKeySendsOneNoteOnAndItsOwnNoteOff) {
  TNoteKeys keys;
  EXPECT_TRUE(Press(keys, kZ).sent);
  EXPECT_FALSE(Press(keys, kZ, 0, true).sent);  // auto-repeat
  EXPECT_FALSE(Press(keys, kZ).sent);           // repeat without the repeat bit
  // Shift and the instrument's channel change while the key is held: the release still ends
  // note 48 on channel 0.
  Modifier(keys, TNoteKeys::kVirtualShift, true);
  // The release uses channel 5 with Shift down, yet must end what the press started.
  Sent off = Release(keys, kZ, 5);
  EXPECT_TRUE(off.sent);
  EXPECT_EQ(off.message, TNoteKeys::NoteMessage(0, 48, 0));
  // The second release of the same key finds nothing held.
  EXPECT_FALSE(Release(keys, kZ).sent);  // nothing is held any more
}

TEST(NoteKeysTest, NoChannelPlaysNothing) {
  TNoteKeys keys;
  // Channels -1 and 16 both lie outside 0 .. 15 and play nothing.
  EXPECT_FALSE(Press(keys, kZ, -1).sent);
  EXPECT_FALSE(Release(keys, kZ, -1).sent);
  EXPECT_FALSE(Press(keys, kZ, 16).sent);
}

TEST(NoteKeysTest, FocusLossReleasesHeldKeysAndModifiers) {
  TNoteKeys keys;
  Modifier(keys, TNoteKeys::kVirtualShift, true);
  Press(keys, kZ, 1);
  Press(keys, kQ, 1);
  std::vector<uint32_t> offs = keys.ReleaseAll();
  ASSERT_EQ(offs.size(), 2u);
  // Shift adds 24 to each note: Q 60 → 84, Z 48 → 72. Scan code 16 sorts before 44.
  EXPECT_EQ(offs[0], TNoteKeys::NoteMessage(1, 84, 0));  // Q first by scan code
  EXPECT_EQ(offs[1], TNoteKeys::NoteMessage(1, 72, 0));
  EXPECT_TRUE(keys.ReleaseAll().empty());
  // ReleaseAll also cleared Shift, so Z plays 48 again.
  EXPECT_EQ(Press(keys, kZ).message, TNoteKeys::NoteMessage(0, 48, 80));  // Shift forgotten
}

}  // namespace
