// The fixed texts and lists of the control box: rate and voice lists, menu texts, the
// overload message.
#pragma once

#include <span>

struct TDeviceStatus;

// The rate selector's items: board rates (item i selects rate command kCmRate15 - i) and wave
// rates.
std::span<const char* const> BoardRateTexts();
std::span<const char* const> WaveRateTexts();
// The rate command of item `item` of the list shown (`boardRates`); 0 outside the list.
int RateCommandOfItem(bool boardRates, int item);
// The item of the list that shows port rate code `code`; -1 when none does.
int RateItemOfCode(bool boardRates, int code);

// The status display's text for the device's state; `underranLately` while an underrun is
// shown. Empty when all is well.
const char* DeviceStatusText(const TDeviceStatus& status, bool underranLately);

inline constexpr const char* kRunAudioText = "Run &Audio\tNum 0";
inline constexpr const char* kStopAudioText = "Stop &Audio\tNum 0";
inline constexpr const char* kShowBoxText = "Show &Control Box\tCtrl+B";
inline constexpr const char* kHideBoxText = "Hide &Control Box\tCtrl+B";
inline constexpr const char* kShowHintsText = "Show &Hints\tCtrl+H";
inline constexpr const char* kHideHintsText = "Hide &Hints\tCtrl+H";
inline constexpr const char* kOverloadText =
    "Processor Overload!  Audio processing has been stopped.\n\nZandorine cannot reduce the "
    "number of voices further and your computer cannot generate this number of voices at the "
    "given sample rate.\nPlease reduce the sample rate or the complexity of the ensemble and "
    "restart audio processing.";
