// The control box's rate lists and their mapping to rate commands and port rate codes.
#include "panels/ctrl_box_texts.h"

#include <iterator>

#include "model/audio_in_out.h"
#include "resources/command_ids.h"

namespace {

constexpr const char* kBoardRates[] = {
    "20000 Hz", "21333 Hz", "22857 Hz", "24615 Hz", "26667 Hz", "29091 Hz", "32000 Hz",
    "35556 Hz", "40000 Hz", "45714 Hz", "53333 Hz", "64000 Hz", "80000 Hz",
};
constexpr const char* kWaveRates[] = {
    "22050 Hz", "33075 Hz", "44100 Hz", "66150 Hz", "88200 Hz", "132300 Hz",
};
// Item i of kWaveRates selects kWaveRateCommands[i], so both arrays must keep the same length and
// order; RateCommandOfItem bounds the index by kWaveRates alone.
constexpr int kWaveRateCommands[] = {kCmRate13, kCmRate9, kCmRate6, kCmRate4, kCmRate3, kCmRate2};
// The wave item of each port rate code 0 .. 13.
constexpr int kWaveItemOfCode[] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5};
constexpr const char* kAudioStopped = "Audio stopped";
constexpr const char* kOutputStopped = "Output stopped";
constexpr const char* kInputStopped = "Input stopped";
constexpr const char* kUnderrun = "Underrun";

}  // namespace

std::span<const char* const> BoardRateTexts() {
  return kBoardRates;
}

std::span<const char* const> WaveRateTexts() {
  return kWaveRates;
}

int RateCommandOfItem(bool boardRates, int item) {
  const int count = boardRates ? int(std::size(kBoardRates)) : int(std::size(kWaveRates));
  // An item of -1 (nothing selected) or one past the list gives 0, which CmRateChosen treats as no
  // command; board items count down, so item 3 gives kCmRate15 - 3.
  if (item < 0 || item >= count) return 0;
  return boardRates ? kCmRate15 - item : kWaveRateCommands[item];
}

int RateItemOfCode(bool boardRates, int code) {
  // Board items are the codes 0..12 themselves; wave codes fold onto fewer items, so code 9 gives
  // item 2, "44100 Hz".
  if (boardRates) return code >= 0 && code < int(std::size(kBoardRates)) ? code : -1;
  return code >= 0 && code < int(std::size(kWaveItemOfCode)) ? kWaveItemOfCode[code] : -1;
}

const char* DeviceStatusText(const TDeviceStatus& status, bool underranLately) {
  // A stopped direction outranks a recent underrun, so "Underrun" shows only while both directions
  // run.
  if (status.outputStopped && status.inputStopped) return kAudioStopped;
  if (status.outputStopped) return kOutputStopped;
  if (status.inputStopped) return kInputStopped;
  return underranLately ? kUnderrun : "";
}
