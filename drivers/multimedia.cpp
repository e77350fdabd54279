// TMultiMedia: the device lists, settings, the settings dialog's operations and the opening
// loop with its fall-back. The pumps and the streaming are in multimedia_pump.cpp.
#include "drivers/multimedia.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/errors.h"
#include "drivers/ds_library.h"
#include "model/ensemble.h"
#include "model/settings.h"
#include "model/smodul.h"

namespace {

constexpr char kWavePrefix[] = "ALSA: ";
constexpr char kMmapPrefix[] = "ALSA mmap: ";
constexpr char kInBusy[] = "Audio inport is in use by another application.";
constexpr char kOutBusy[] = "Audio outport is in use by another application.";
constexpr char kNoDuplex[] = "Soundcard doesn't support full duplex mode.";
constexpr char kNoOutputLeft1[] = "The audio output device \"";
constexpr char kNoOutputLeft2[] =
    "\" is not there, and no other device is left but one that discards the sound.\n\nAudio "
    "output is off (\"None\"); choose a device in Audio Settings.";
constexpr char kNoInputLeft1[] = "The audio input device \"";
constexpr char kNoInputLeft2[] =
    "\" is not there, and no other device is left but one that delivers only silence.\n\n"
    "Audio input is off (\"None\"); choose a device in Audio Settings.";
constexpr char kNoDevice[] =
    "No sound device was found: audio output is off (\"None\").\n\nEnsembles open and are "
    "saved as they are, silently. Once a device is there, choose it in Audio Settings or start "
    "the program again.";
// ALSA devices that discard what they play and record silence: never taken automatically.
constexpr const char* kDiscardDevices[] = {"null"};

// The lists of the run, built by EnumDevices.
struct TDeviceLists {
  std::vector<TMultiMedia::TEntry> inputs;
  std::vector<TMultiMedia::TEntry> outputs;
  int lastWaveOutput = 0;  // outputs above it are libzands.so devices
  bool usable = false;
  bool toldNoDevice = false;  // "no sound device" is told once per run
  std::unique_ptr<IWaveBackend> ownBackend;
  std::unique_ptr<TDsLibrary> ds;
};

TDeviceLists& Lists() {
  static TDeviceLists lists;
  return lists;
}

IWaveBackend& Backend() {
  TDeviceLists& lists = Lists();
  if (IWaveBackend* backend = MultiMediaEnv().backend) return *backend;
  if (!lists.ownBackend) lists.ownBackend = NewAlsaWaveBackend();
  return *lists.ownBackend;
}

TMultiMedia::TEntry NoneEntry() {
  return {"None", -1, {}};
}

void AddWaveDevices(std::vector<TMultiMedia::TEntry>& list, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (list.size() >= TMultiMedia::kMaxEntries) return;
    list.push_back({TStr(kWavePrefix) + name.c_str(), static_cast<int>(list.size()), name});
  }
}

// The first entry named `stored`, with or without the wave prefix; -1 when none is.
int FindEntry(const std::vector<TMultiMedia::TEntry>& list, const TStr& stored) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].display == stored || list[i].display == TStr(kWavePrefix) + stored) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool IsDiscardDevice(const TMultiMedia::TEntry& entry) {
  return std::any_of(std::begin(kDiscardDevices), std::end(kDiscardDevices),
                     [&](const char* name) { return entry.device == name; });
}

// The entry a missing device falls back to: the first that plays (or records) for real, else
// "None".
int FallbackEntry(const std::vector<TMultiMedia::TEntry>& list) {
  const auto real = std::find_if(list.begin() + 1, list.end(),
                                 [](const TMultiMedia::TEntry& e) { return !IsDiscardDevice(e); });
  return real == list.end() ? 0 : static_cast<int>(real - list.begin());
}

// A resolution the buffers can hold: 5, 10, 15 or 20 ms; anything else gives 5.
int CheckedResolution(int ms) {
  return ms == 5 || ms == 10 || ms == 15 || ms == 20 ? ms : TMultiMedia::kDefaultResolution;
}

TReportOutlets Outlets() {
  return {MultiMediaEnv().trace, MultiMediaEnv().notice};
}

}  // namespace

TMultiMediaEnv& MultiMediaEnv() {
  static TMultiMediaEnv env;
  return env;
}

// --- Device lists ------------------------------------------------------------------------

bool TMultiMedia::EnumDevices() {
  TDeviceLists& lists = Lists();
  if (!lists.inputs.empty()) return lists.usable;
  IWaveBackend& backend = Backend();
  lists.inputs = {NoneEntry()};
  AddWaveDevices(lists.inputs, backend.InputDevices());
  lists.outputs = {NoneEntry()};
  AddWaveDevices(lists.outputs, backend.OutputDevices());
  lists.lastWaveOutput = static_cast<int>(lists.outputs.size()) - 1;
  TStr message;
  lists.ds = LoadDirectSoundSupport(MultiMediaEnv().dsFolder, message);
  if (!message.IsEmpty()) MsgBox(message);
  if (lists.ds) {
    const int count = lists.ds->GetNumDevices();
    for (int i = 0; i < count && lists.outputs.size() < kMaxEntries; ++i) {
      const char* name = lists.ds->GetDeviceName(i);
      if (!name || !*name) continue;
      lists.outputs.push_back({TStr(kMmapPrefix) + name, i, name});
    }
  }
  lists.usable = lists.outputs.size() > 1;
  return lists.usable;
}

void TMultiMedia::ResetDeviceLists() {
  TDeviceLists& lists = Lists();
  lists.inputs.clear();
  lists.outputs.clear();
  lists.lastWaveOutput = 0;
  lists.usable = false;
  lists.toldNoDevice = false;
  lists.ds.reset();
  lists.ownBackend.reset();
}

const std::vector<TMultiMedia::TEntry>& TMultiMedia::InputList() {
  return Lists().inputs;
}
const std::vector<TMultiMedia::TEntry>& TMultiMedia::OutputList() {
  return Lists().outputs;
}

IAudioInOut* NewMultiMedia(KEnsemble& ensemble) {
  return new TMultiMedia(ensemble);
}

// --- Construction and settings -------------------------------------------------------------

TMultiMedia::TMultiMedia(KEnsemble& ensemble) : TSampleDriver(ensemble) {
  EnumDevices();
  for (std::vector<TWaveBuffer>& pool : pools) pool = std::vector<TWaveBuffer>(kPoolBuffers);
  UseConverters(RingConverters());
  cursor.ring = &ring;
  SetStartRate(33075.0f, 0.75f);
  ReadSettings();
}

// A device the user did not choose in the dialog keeps its stored name, so a device missing
// for this run (and replaced by a fallback) is used again next time; without a stored output
// none is stored, so the fallback is chosen afresh at the next start.
TMultiMedia::~TMultiMedia() {
  if (notifier.joinable()) DeviceStop();
  WriteRegStr("MmeInPort", inChosen && inIndex != startIn ? GetInputName(inIndex) : storedIn);
  WriteRegInt("MmeInDelay", GetInDelay());
  if (outChosen && outIndex != startOut) {
    WriteRegStr("MmeOutPort", GetOutputName(outIndex));
  } else if (!storedOut.IsEmpty()) {
    WriteRegStr("MmeOutPort", storedOut);
  }
  WriteRegInt("MmeOutDelay", GetOutDelay());
  WriteRegInt("MmeResolution", resolution);
}

void TMultiMedia::ReadSettings() {
  const auto& inputs = InputList();
  const auto& outputs = OutputList();
  resolution = CheckedResolution(ReadRegInt("MmeResolution", kDefaultResolution));
  storedIn = ReadRegStr("MmeInPort", inputs[0].display);
  inTarget =
      std::clamp(ReadRegInt("MmeInDelay", kDefaultInDelay) / resolution, kMinTarget, kMaxTarget);
  storedOut = ReadRegStr("MmeOutPort", "");
  outTarget =
      std::clamp(ReadRegInt("MmeOutDelay", kDefaultOutDelay) / resolution, kMinTarget, kMaxTarget);
  inIndex = startIn = StartEntry(inputs, storedIn, false);
  outIndex = startOut = StartEntry(outputs, storedOut, true);
  prevIn = prevOut = 0;
}

// The entry of the stored name; a missing one falls back (FallbackEntry), and when that is
// "None" the user is told: that the stored device is missing, or, with none stored, once per
// run that there is no sound device.
int TMultiMedia::StartEntry(const std::vector<TEntry>& list, const TStr& stored, bool output) {
  const int found = stored.IsEmpty() ? -1 : FindEntry(list, stored);
  if (found >= 0) return found;
  const int fallback = FallbackEntry(list);
  if (fallback != 0) return fallback;
  if (!stored.IsEmpty()) {
    notices.push_back(TStr(output ? kNoOutputLeft1 : kNoInputLeft1) + stored +
                      (output ? kNoOutputLeft2 : kNoInputLeft2));
  } else if (output && !std::exchange(Lists().toldNoDevice, true)) {
    notices.push_back(kNoDevice);
  }
  return fallback;
}

// The Audio Out keeps the card's channels while no output device is open, so the modules and
// wires of a file stay as they are (their channels disabled, GetNumOutputs being 0).
const ModuleDescriptor* TMultiMedia::GetAudioOutDescriptor() const {
  return AudioOutDriverDescriptor(kChannels);
}

int TMultiMedia::GetNumInputDevices() const {
  return static_cast<int>(InputList().size());
}
int TMultiMedia::GetNumOutputDevices() const {
  return static_cast<int>(OutputList().size());
}
TStr TMultiMedia::GetInputName(int i) const {
  return i >= 0 && i < GetNumInputDevices() ? InputList()[i].display : TStr();
}
TStr TMultiMedia::GetOutputName(int i) const {
  return i >= 0 && i < GetNumOutputDevices() ? OutputList()[i].display : TStr();
}

bool TMultiMedia::IsUsingMmap() const {
  return outIndex > Lists().lastWaveOutput;
}

void TMultiMedia::ShowSettings(int flag) {
  if (MultiMediaEnv().settingsDialog) MultiMediaEnv().settingsDialog(*this, flag != 0);
}

// --- The settings dialog's operations ------------------------------------------------------

void TMultiMedia::SetResolution(int ms) {
  ms = CheckedResolution(ms);
  if (ms == resolution) return;
  Suspend();
  const int old = resolution;
  outTarget = std::clamp(outTarget.load() * old / ms, kMinTarget, kMaxTarget);
  inTarget = std::clamp(inTarget * old / ms, kMinTarget, kMaxTarget);
  outLagSum = outLagSum.load() * old / ms;
  inLagSum = inLagSum.load() * old / ms;
  resolution = ms;
  Resume();
  ShowNotices();
}

void TMultiMedia::SetInDelay(int ms) {
  const int target = std::clamp(ms / resolution, kMinTarget, kMaxTarget);
  if (target == inTarget) return;
  Suspend();
  inTarget = target;
  Resume();
  ShowNotices();
}

// Without suspending: a longer delay writes silent blocks at the next period, a shorter one
// skips periods until the queue has shrunk. A delay that changes the cycle the output asks a
// sound server for reopens the devices with it instead.
void TMultiMedia::SetOutDelay(int ms) {
  const int target = std::clamp(ms / resolution, kMinTarget, kMaxTarget);
  if (outputOpen && ServerCycleFrames(Layout(target)) != ServerCycleFrames(Layout(outTarget))) {
    Suspend();
    outTarget = target;
    Resume();
    ShowNotices();
    return;
  }
  adjust.fetch_add(outTarget.exchange(target) - target);
}

int TMultiMedia::GetAvgInLatency() {
  const int64_t count = inLagCount.exchange(0);
  const int64_t sum = inLagSum.exchange(0);
  return count ? static_cast<int>(sum * resolution / count) : 0;
}

int TMultiMedia::GetAvgOutLatency() {
  const int64_t count = outLagCount.exchange(0);
  const int64_t sum = outLagSum.exchange(0);
  return count ? static_cast<int>(sum * resolution / count) : 0;
}

// Switches to device `i` of a list of `count`: 1 when the port now uses it, 0 when the opening
// fell back to the pair before.
int TMultiMedia::ChangeDevice(int& index, int count, int i) {
  if (i < 0 || i >= count) return 0;
  if (i == index) return 1;
  Suspend();
  prevIn = inIndex;
  prevOut = outIndex;
  index = i;
  Resume();
  Suspend();
  GetEnsemble().GetRoot().UpdateAudioIOPorts();
  Resume();
  ShowNotices();
  if (index == i) return 1;
  GetEnsemble().GetRoot().UpdateAudioIOPorts();
  return 0;
}

int TMultiMedia::SetInputIndex(int i) {
  const int kept = ChangeDevice(inIndex, GetNumInputDevices(), i);
  inChosen = inChosen || kept;
  return kept;
}

int TMultiMedia::SetOutputIndex(int i) {
  const int kept = ChangeDevice(outIndex, GetNumOutputDevices(), i);
  outChosen = outChosen || kept;
  return kept;
}

void TMultiMedia::SetInputForced(int forced) {
  inputForced = forced != 0;
  if (inIndex > 0) {
    Suspend();
    Resume();
    ShowNotices();
  }
}

void TMultiMedia::ShowNotices() {
  if (GetCore().lock.IsHeldByThisThread()) return;
  std::vector<TStr> shown;
  shown.swap(notices);
  for (const TStr& text : shown) TellBox(Outlets(), text);
}

// --- What the devices report ------------------------------------------------------------------

TDeviceStatus TMultiMedia::GetDeviceStatus() const {
  return report.Status(XrunCount());
}

int TMultiMedia::GetDropouts() const {
  const TDeviceStatus status = GetDeviceStatus();
  return status.underruns + status.dropouts;
}

TStr TMultiMedia::GetRealTimeText() const {
  return RealTimeLine(report.Priority(), RtprioLimit());
}

void TMultiMedia::PollDevice() {
  if (waveOut && waveOut->IsLost()) report.NoteOutputStopped();
  if (waveIn && waveIn->IsLost()) report.NoteInputStopped();
  if (GetCore().lock.IsHeldByThisThread()) return;
  TellReport(report, GetOutputName(outIndex), GetInputName(inIndex), Outlets());
  ShowNotices();
}

// --- Opening -----------------------------------------------------------------------------

void TMultiMedia::ComputeLengths() {
  const uint32_t n = static_cast<uint32_t>(resolution / 5);
  shortFrames = 216 * n;
  longFrames = 224 * n;
  DeviceRateChanged();
  SetBlockLength(engineLong);
}

// The pump sets the block length from these before every block (it alone writes it while it
// runs); a rate change under the engine lock only recomputes them.
void TMultiMedia::DeviceRateChanged() {
  const double factor = GetRateFactor();
  engineShort = static_cast<uint32_t>(shortFrames * factor);
  engineLong = static_cast<uint32_t>(longFrames * factor);
}

// Opens the chosen pair, falling back to the previous pair, and to "None" when the same pair
// fails twice. The loop always ends: each round either succeeds or moves closer to "None".
void TMultiMedia::Open() {
  notifierStop = false;
  pumpStop = false;
  ResetUsage();
  adjust = 0;
  ComputeLengths();
  OpenDevices();
  report.Reopened();
}

// The device's period is one long block, its buffer holds the longest play-ahead the dialog
// offers (or `target`, when longer) and the queue's window beyond it, and its play-ahead is
// `target` blocks.
TWaveLayout TMultiMedia::Layout(int target) const {
  const uint32_t blocks =
      static_cast<uint32_t>(std::max(target, kMostDelayMs / resolution) + kQueueWindow + 1);
  return {longFrames, blocks * longFrames, static_cast<uint32_t>(target) * longFrames};
}

// One direction of the opening loop.
struct TMultiMedia::TDirection {
  bool (TMultiMedia::*open)();
  void (TMultiMedia::*close)();
  const char* busy;
};

void TMultiMedia::OpenDevices() {
  static constexpr TDirection kInput{&TMultiMedia::OpenInput, &TMultiMedia::CloseInput, kInBusy};
  static constexpr TDirection kOutput{&TMultiMedia::OpenOutput, &TMultiMedia::CloseOutput,
                                      kOutBusy};
  for (;;) {
    const bool inputFirst = !ReadRegStr("MmeInputFirst", "").IsEmpty();
    const TDirection& first = inputFirst ? kInput : kOutput;
    const TDirection& second = inputFirst ? kOutput : kInput;
    const char* failure = first.busy;
    if ((this->*first.open)()) {
      if ((this->*second.open)()) return;
      // Does the second open alone? Then the card cannot do both at once.
      (this->*first.close)();
      const bool alone = (this->*second.open)();
      if (alone) (this->*second.close)();
      failure = alone ? kNoDuplex : second.busy;
    }
    Report(failure);
  }
}

void TMultiMedia::Report(const char* text) {
  if (inIndex == prevIn && outIndex == prevOut) {
    inIndex = outIndex = prevIn = prevOut = 0;
    return;
  }
  notices.push_back(text);
  inIndex = prevIn;
  outIndex = prevOut;
}

bool TMultiMedia::OpenInput() {
  inputOpen = false;
  if (inIndex <= 0 || !(IsInputFirst() || inputForced)) return true;
  std::string error;
  waveIn = Backend().OpenInput(InputList()[inIndex].device, queue, error, Layout(inTarget));
  if (!waveIn) return false;
  for (Pool pool : {kInShort, kInLong}) {
    for (TWaveBuffer& buffer : pools[pool]) {
      if (buffer.data) std::fill(buffer.data, buffer.data + kBufferBytes / 2, int16_t(0));
      buffer.bytes = (pool == kInShort ? shortFrames : longFrames) * kWaveFrameBytes;
      buffer.done = true;
      buffer.queued = false;
    }
  }
  inputOpen = true;
  return true;
}

bool TMultiMedia::OpenOutput() {
  outputOpen = false;
  mmapOpen = false;
  if (outIndex <= 0) return true;
  const TEntry& entry = OutputList()[outIndex];
  if (IsUsingMmap()) {
    TDsLibrary* ds = Ds();
    if (!ds) return false;
    if (ds->SetLayout) {
      const TWaveLayout layout = Layout(outTarget);
      ds->SetLayout(static_cast<int>(layout.periodFrames), static_cast<int>(layout.aheadFrames));
    }
    if (!ds->Open(entry.id, nullptr)) return false;
    mmapOpen = true;
  } else {
    std::string error;
    waveOut = Backend().OpenOutput(entry.device, queue, error, Layout(outTarget));
    if (!waveOut) return false;
    for (Pool pool : {kOutShort, kOutLong}) {
      for (TWaveBuffer& buffer : pools[pool]) {
        buffer.bytes = (pool == kOutShort ? shortFrames : longFrames) * kWaveFrameBytes;
        buffer.done = true;
        buffer.queued = false;
      }
    }
  }
  outputOpen = true;
  ResetBuffers();
  return true;
}

void TMultiMedia::CloseInput() {
  if (waveIn) waveIn->Reset();
  waveIn.reset();
  inputOpen = false;
}

void TMultiMedia::CloseOutput() {
  if (mmapOpen) {
    Ds()->Close();
    mmapOpen = false;
  }
  if (waveOut) waveOut->Reset();
  waveOut.reset();
  outputOpen = false;
}

// Clears the pools of the open directions, only while the port is not streaming: a buffer
// the device holds must not change under it, and every block the pump hands over is written
// in full (by the output converter, or cleared by DeviceBlockDone).
void TMultiMedia::ResetBuffers() {
  if (timer) return;
  for (Pool pool : {kInShort, kInLong, kOutShort, kOutLong}) {
    const bool open = pool <= kInLong ? inputOpen : outputOpen;
    if (!open) continue;
    for (TWaveBuffer& buffer : pools[pool]) {
      if (buffer.data) std::fill(buffer.data, buffer.data + kBufferBytes / 2, int16_t(0));
    }
  }
}

int TMultiMedia::XrunCount() const {
  return (waveIn ? waveIn->Xruns() : 0) + (waveOut ? waveOut->Xruns() : 0);
}

TDsLibrary* TMultiMedia::Ds() {
  return Lists().ds.get();
}
