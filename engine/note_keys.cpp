// TNoteKeys: the scan-code table, the modifier octaves and the held-key memory.
#include "engine/note_keys.h"

namespace {

// Note offsets by scan code; -1 plays nothing. Lower row from Z (offset 0) with the sharps on
// the row above, upper row from Q (offset 12) with the sharps on the number row.
struct ScanNote {
  int scanCode;
  int offset;
};

constexpr ScanNote kScanNotes[] = {
    {44, 0},  {31, 1},  {45, 2},  {32, 3},  {46, 4},  {47, 5},  {34, 6},  {48, 7},
    {35, 8},  {49, 9},  {36, 10}, {50, 11}, {16, 12}, {51, 12}, {3, 13},  {38, 13},
    {17, 14}, {52, 14}, {4, 15},  {39, 15}, {18, 16}, {53, 16}, {19, 17}, {6, 18},
    {20, 19}, {7, 20},  {21, 21}, {8, 22},  {22, 23}, {23, 24}, {10, 25}, {24, 26},
    {11, 27}, {25, 28}, {26, 29}, {13, 30}, {27, 31},
};

constexpr int kPressVelocity = 80;

}  // namespace

int TNoteKeys::NoteOffset(int scanCode) {
  for (const ScanNote& entry : kScanNotes) {
    if (entry.scanCode == scanCode) return entry.offset;
  }
  return -1;
}

uint32_t TNoteKeys::NoteMessage(int channel, int note, int velocity) {
  return uint32_t(channel + 16) | uint32_t(note) << 8 | uint32_t(velocity) << 16;
}

// Ctrl with Shift plays two octaves down, Shift alone two octaves up, Ctrl alone nothing.
int TNoteKeys::BaseNote() const {
  if (ctrlDown) return shiftDown ? 24 : -1;
  return shiftDown ? 72 : 48;
}

bool TNoteKeys::Translate(int virtualKey, uint32_t lParam, int down, int channel,
                          uint32_t& message) {
  if (virtualKey == kVirtualShift || virtualKey == kVirtualCtrl) {
    (virtualKey == kVirtualShift ? shiftDown : ctrlDown) = down != 0;
    return false;
  }
  const int scanCode = int(lParam >> 16) & 0xFF;
  HeldKey& key = held[scanCode];
  if (!down) {
    if (key.note < 0) return false;
    message = NoteMessage(key.channel, key.note, 0);
    key.note = -1;
    return true;
  }
  // Auto-repeat presses, and presses of a key already sounding, change nothing.
  if ((lParam & kRepeatBits) || key.note >= 0) return false;
  const int offset = NoteOffset(scanCode);
  const int base = BaseNote();
  if (offset < 0 || base < 0 || channel < 0 || channel > 15) return false;
  key = {base + offset, channel};
  message = NoteMessage(channel, key.note, kPressVelocity);
  return true;
}

std::vector<uint32_t> TNoteKeys::ReleaseAll() {
  std::vector<uint32_t> offs;
  for (HeldKey& key : held) {
    if (key.note >= 0) offs.push_back(NoteMessage(key.channel, key.note, 0));
    key.note = -1;
  }
  shiftDown = ctrlDown = false;
  return offs;
}
