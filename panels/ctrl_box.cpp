// The control box: its window, its state and its periodic status tick.
#include "panels/ctrl_box.h"

#include <cstdio>
#include <string>

#include "base/errors.h"
#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/views.h"
#include "panels/ctrl_box_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/decorated_frame.h"
#include "resources/picture_ids.h"
#include "shell/combo_box_gadget.h"
#include "shell/hint.h"
#include "shell/wnd.h"

namespace {

constexpr const char* kCaption = "Zandorine - Control Box";
constexpr int kTickMs = 100;
constexpr int kTicksPerUsage = 10;  // the usage text changes once a second
constexpr int kHiddenShift = 5000;
constexpr int kHiddenBelow = -500;
constexpr int kGap = 16;
constexpr int kUsageId = 101;
constexpr int kUsageWidth = 44;  // "100.0" in the gadget font, within its sunken edge
constexpr int kUsageHeight = 18;
constexpr int kStatusId = 102;
constexpr int kStatusWidth = 96;         // "Output stopped" in the gadget font
constexpr int kUnderrunShownTicks = 30;  // an underrun shows for three seconds
constexpr int kRateWidth = 78;
constexpr int kVoicesWidth = 73;
constexpr int kListHeight = 200;
// Bitmaps of the lamps and buttons, with their states.
constexpr int kLampBitmaps[][3] = {{kCtrlBoxLampAudioIn, kPictureCtrlBoxAudioIn, 4},
                                   {kCtrlBoxLampAudioOut, kPictureCtrlBoxAudioOut, 4},
                                   {kCtrlBoxLampMidi, kPictureCtrlBoxMidi, 2},
                                   {kCtrlBoxLampInstrMidi, kPictureCtrlBoxInstrMidi, 2}};
constexpr int kUndoChangeVoices = 1;
// Posted to the box by its tick: shows the device's state (see ShowDevice).
constexpr unsigned WM_CTRLBOX_DEVICE = WM_USER + 0x320;

class TCtrlBox final : public virtual TDecoratedFrame, public virtual TWnd, public ICtrlBox {
 public:
  TCtrlBox(TFrameWindow& mainFrame, KEnsemble& ensemble);
  ~TCtrlBox() override;

  void ToggleShow() override;
  void ToggleAudio() override;
  void ToggleHints() override;
  void AllPanelsToFront() override { ensemble.GetRoot().RaisePanels(); }
  void CloseAllStructures() override { ensemble.GetRoot().CloseStructures(); }
  void PostOverload() override { PostWindowMessage(GetHandle(), WM_CTRLBOX_OVERLOAD); }
  void SetVoices(int voices) override;
  void SelectSampleRate(int code) override;
  void FillSampleRates() override;
  void SetRateTexts(std::span<const TStr> texts) override;

  bool IsAudioRunning() const override { return running; }
  bool IsShown() const override { return shown; }
  bool AreHintsOn() const override { return hints; }
  int GetLampState(int id) const override;
  TStr GetUsageText() const override { return usageText; }
  TStr GetStatusText() const override { return statusText; }
  std::vector<TStr> GetRateItems() const override { return rateItems; }
  int GetRateSelection() const override { return rateSelection; }
  int GetVoicesSelection() const override { return voicesSelection; }
  void Destroy() override { TWnd::Destroy(); }

  void SetupWindow() override;
  void OnTimer() override;
  void EvClose() override;
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvKillFocus() override;
  bool Find(TEventInfo& info) override;

 private:
  void MakeBars();
  // The voices and rate selectors route their ids when the user chose an item.
  void CmVoicesChosen();
  void CmRateChosen();
  // Posted: a route from the main window starts at the focus, which may be this box.
  void Forward(int id) { mainFrame.PostMessage(WM_COMMAND, id); }
  void CmRunStop() { ToggleAudio(); }
  void CmHints() { ToggleHints(); }
  void CmUndo() { ensemble.Undo(); }
  void CmRedo() { ensemble.Redo(); }
  void EvOverload(TMsg& msg);
  void SetLamp(int id, int state);
  void SetUsageText(const TStr& text);
  void ShowRateItems();
  void ShowVoicesSelection();
  TButtonGadget& Button(int id) const;
  void SetMenuText(int id, const char* text);
  void ShowStatus(IAudioInOut& driver);
  void ShowUsage(IAudioInOut& driver);
  void ShowDevice(IAudioInOut& driver);
  void ShowDeviceText(const TDeviceStatus& device);
  void EvShowDevice(TMsg&) { ShowDeviceText(ensemble.GetAudioInOut().GetDeviceStatus()); }

  TFrameWindow& mainFrame;
  KEnsemble& ensemble;
  bool running = true;
  bool shown = true;
  bool hints = true;
  int ticks = 0;
  TControlBar* statusBar;   // lamps and usage
  TControlBar* controlBar;  // buttons and selectors
  TEdit* usage;
  TEdit* status;  // the device's state
  TComboBoxAsGadget* rateBox;
  TComboBoxAsGadget* voicesBox;
  TStr usageText;
  TStr statusText;
  int underrunsSeen = 0;
  int underrunTicks = 0;
  std::vector<TStr> rateItems;
  int rateSelection = -1;
  int voicesSelection = -1;
  bool boardRates = false;

  static const TResponseTable<TCtrlBox>::TEntry Table[];
};

TCtrlBox::TCtrlBox(TFrameWindow& mainFrame, KEnsemble& ensemble)
    : mainFrame(mainFrame), ensemble(ensemble) {
  TFrameWindow::Init(&mainFrame, kCaption, nullptr);
  TWnd::Init(&mainFrame);
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  Attr.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Attr.W = 0;  // sized by its bars
  Attr.H = 0;
  // At first beside the main window, to its right.
  const int x = ReadRegInt("ControlX", mainFrame.Attr.X + mainFrame.Attr.W + kGap);
  const int y = ReadRegInt("ControlY", mainFrame.Attr.Y);
  shown = x >= kHiddenBelow;
  Attr.X = shown ? x : x + kHiddenShift;
  Attr.Y = y;
  // Hints are on unless stored off; the stored value is what the user chose last.
  hints = ReadRegInt("ShowHints", 1) != 0;
  LoadAccelerators(kCtrlBoxAccelId);
  MakeBars();
}

// The status bar: audio input and output, MIDI and instrument MIDI lamps, the usage text.
// The control bar: Run/Stop, Hints, the sample rate and the voices.
void TCtrlBox::MakeBars() {
  const TFontSpec font{.face = "MS Sans Serif", .height = 8, .width = 6, .weight = 400};
  statusBar = new TControlBar(this);
  statusBar->SetGadgetFont(font);
  for (const auto& lamp : kLampBitmaps) {
    statusBar->Insert(std::make_unique<TLampGadget>(lamp[0], lamp[1], lamp[2]));
  }
  statusBar->Insert(std::make_unique<TSeparatorGadget>());
  usage = new TEdit(statusBar, kUsageId, 0, 0, kUsageWidth, kUsageHeight, false);
  statusBar->Insert(std::make_unique<TControlGadget>(*usage));
  status = new TEdit(statusBar, kStatusId, 0, 0, kStatusWidth, kUsageHeight, false);
  statusBar->Insert(std::make_unique<TControlGadget>(*status));
  controlBar = new TControlBar(this);
  controlBar->SetGadgetFont(font);
  controlBar->Insert(std::make_unique<TButtonGadget>(kPictureCtrlBoxRunStop, kCmCtrlBoxRunStop,
                                                     TButtonGadget::TType::Toggle, true));
  controlBar->Insert(std::make_unique<TButtonGadget>(kPictureCtrlBoxHints, kCmCtrlBoxHints,
                                                     TButtonGadget::TType::Toggle, hints));
  rateBox = new TComboBoxAsGadget(controlBar, kCmCtrlBoxSampleRate, kRateWidth, kListHeight);
  controlBar->Insert(std::make_unique<TControlGadget>(*rateBox));
  voicesBox = new TComboBoxAsGadget(controlBar, kCmCtrlBoxVoices, kVoicesWidth, kListHeight);
  controlBar->Insert(std::make_unique<TControlGadget>(*voicesBox));
  Insert(*statusBar, TBarLocation::Top);
  Insert(*controlBar, TBarLocation::Top);
}

TButtonGadget& TCtrlBox::Button(int id) const {
  return static_cast<TButtonGadget&>(*controlBar->GadgetWithId(id));
}

TCtrlBox::~TCtrlBox() {
  StopTimer();
  WriteRegInt("ControlX", shown ? Attr.X : Attr.X - kHiddenShift);
  WriteRegInt("ControlY", Attr.Y);
  WriteRegInt("ShowHints", hints ? 1 : 0);
}

void TCtrlBox::SetupWindow() {
  TDecoratedFrame::SetupWindow();
  usage->SetReadOnly(true);
  status->SetReadOnly(true);
  for (int i = 1; i <= KInstr::kMaxVoices; ++i) {
    voicesBox->AddString(TStr(std::to_string(i).c_str()) + (i == 1 ? " Voice" : " Voices"));
  }
  THint::SetShowHints(hints);
  SetMenuText(kCmShowHints, hints ? kHideHintsText : kShowHintsText);
  SetMenuText(kCmShowControlBox, shown ? kHideBoxText : kShowBoxText);
  FillSampleRates();
  KInstr* current = ensemble.GetCurrentInstr();
  SetVoices(current ? current->GetVoices() : 0);
  StartTimer(kTickMs);
}

void TCtrlBox::SetMenuText(int id, const char* text) {
  if (const TMenuPtr& menu = mainFrame.GetMenu()) menu->SetMenuItemText(id, MF_BYCOMMAND, text);
}

// --- Show, audio, hints ----------------------------------------------------------------------

void TCtrlBox::ToggleShow() {
  shown = !shown;
  if (shown) {
    Show(SW_SHOWNA);
  } else {
    Show(SW_HIDE);
  }
  SetMenuText(kCmShowControlBox, shown ? kHideBoxText : kShowBoxText);
}

void TCtrlBox::EvClose() {
  if (shown) ToggleShow();
}

// Stopping suspends the port. Running puts the whole ensemble back through one edit bracket
// on the root: the modules leave the engine inside it, and its end puts them back, connects
// the in-ports and refreshes the values, with the MIDI thread kept out by the engine lock.
void TCtrlBox::ToggleAudio() {
  IAudioInOut& driver = ensemble.GetAudioInOut();
  if (running) {
    driver.Suspend();
    SetLamp(kCtrlBoxLampAudioIn, kLampOff);
    SetLamp(kCtrlBoxLampAudioOut, kLampOff);
  } else {
    KSModul& root = ensemble.GetRoot();
    root.BeginEdit();
    root.RemoveFromEngine();
    root.EndEdit();
    driver.Resume();
  }
  running = !running;
  Button(kCmCtrlBoxRunStop).SetPressed(running);
  SetMenuText(kCmStopAudio, running ? kStopAudioText : kRunAudioText);
  mainFrame.DrawMenuBar();
}

void TCtrlBox::ToggleHints() {
  hints = !hints;
  Button(kCmCtrlBoxHints).SetPressed(hints);
  SetMenuText(kCmShowHints, hints ? kHideHintsText : kShowHintsText);
  THint::SetShowHints(hints);
}

// --- Selectors -------------------------------------------------------------------------------

void TCtrlBox::SetVoices(int voices) {
  voicesSelection = voices > 0 ? voices - 1 : -1;
  ShowVoicesSelection();
}

void TCtrlBox::ShowVoicesSelection() {
  if (!voicesBox->GetHandle()) return;
  voicesBox->SetSelIndex(voicesSelection);
  voicesBox->EnableWindow(voicesSelection >= 0);
}

void TCtrlBox::CmVoicesChosen() {
  const int item = voicesBox->GetSelIndex();
  KInstr* current = ensemble.GetCurrentInstr();
  if (!current || item < 0 || item >= KInstr::kMaxVoices) return;
  ensemble.AddUndo(kUndoChangeVoices, &current->GetModule(), current->GetVoices());
  current->SetVoices(item + 1, -1, -1);
  SetVoices(current->GetVoices());
}

void TCtrlBox::CmRateChosen() {
  const int command = RateCommandOfItem(boardRates, rateBox->GetSelIndex());
  if (command) mainFrame.RouteCommand(command);
}

void TCtrlBox::SelectSampleRate(int code) {
  const int item = RateItemOfCode(boardRates, code);
  if (item < 0 || item >= int(rateItems.size())) return;
  rateSelection = item;
  if (rateBox->GetHandle()) rateBox->SetSelIndex(item);
}

void TCtrlBox::ShowRateItems() {
  if (!rateBox->GetHandle()) return;
  rateBox->ClearList();
  for (const TStr& item : rateItems) rateBox->AddString(item);
  rateBox->SetSelIndex(rateSelection);
}

void TCtrlBox::FillSampleRates() {
  IAudioInOut& driver = ensemble.GetAudioInOut();
  boardRates = driver.HasBoardRates();
  rateItems.clear();
  for (const char* text : boardRates ? BoardRateTexts() : WaveRateTexts()) {
    rateItems.emplace_back(text);
  }
  rateSelection = -1;
  ShowRateItems();
  SelectSampleRate(driver.GetRate());
}

void TCtrlBox::SetRateTexts(std::span<const TStr> texts) {
  rateItems.assign(texts.begin(), texts.end());
  if (rateSelection >= int(rateItems.size())) rateSelection = -1;
  ShowRateItems();
}

// --- Status ----------------------------------------------------------------------------------

int TCtrlBox::GetLampState(int id) const {
  auto* lamp = dynamic_cast<TLampGadget*>(statusBar->GadgetWithId(id));
  return lamp ? lamp->GetState() : kLampOff;
}

// A lamp changes its picture only when its state changes.
void TCtrlBox::SetLamp(int id, int state) {
  if (auto* lamp = dynamic_cast<TLampGadget*>(statusBar->GadgetWithId(id))) lamp->SetState(state);
}

void TCtrlBox::SetUsageText(const TStr& text) {
  if (text == usageText) return;
  usageText = text;
  if (usage->GetHandle()) usage->SetText(text);
}

void TCtrlBox::OnTimer() {
  TMidiActivity& activity = ensemble.GetMidiActivity();
  SetLamp(kCtrlBoxLampMidi, activity.TakeMidi() ? kLampActive : kLampOff);
  SetLamp(kCtrlBoxLampInstrMidi, activity.TakeCurrentInstrument() ? kLampActive : kLampOff);
  IAudioInOut& driver = ensemble.GetAudioInOut();
  if (driver.TakeOverloadNotice()) PostMessage(WM_CTRLBOX_OVERLOAD);
  ShowStatus(driver);
  ShowDevice(driver);
}

// Lets the port tell what its device noted, then shows the device's state while audio runs.
// The port tells a stopped device in a message box, which stays open inside PollDevice; the
// message posted before it is delivered meanwhile, so that the status shows the state the box
// tells of while the box is open.
void TCtrlBox::ShowDevice(IAudioInOut& driver) {
  PostMessage(WM_CTRLBOX_DEVICE);
  driver.PollDevice();
  const TDeviceStatus device = driver.GetDeviceStatus();
  const int dropouts = device.underruns + device.dropouts;  // a dropout shows as an underrun
  if (dropouts > underrunsSeen) underrunTicks = kUnderrunShownTicks;
  underrunsSeen = dropouts;
  ShowDeviceText(device);
  if (underrunTicks > 0) --underrunTicks;
}

void TCtrlBox::ShowDeviceText(const TDeviceStatus& device) {
  const TStr text = running ? DeviceStatusText(device, underrunTicks > 0) : "";
  if (text == statusText) return;
  statusText = text;
  if (status->GetHandle()) status->SetText(text);
}

void TCtrlBox::ShowStatus(IAudioInOut& driver) {
  if (driver.GetNumOutputs() == 0) {
    SetLamp(kCtrlBoxLampAudioIn, kLampOff);
    SetLamp(kCtrlBoxLampAudioOut, kLampOff);
    SetUsageText("Off");
    return;
  }
  const bool inputs = driver.GetNumInputs() > 0;
  if (!inputs) SetLamp(kCtrlBoxLampAudioIn, kLampOff);
  if (!running) {
    SetLamp(kCtrlBoxLampAudioIn, kLampOff);
    SetLamp(kCtrlBoxLampAudioOut, kLampOff);
    SetUsageText(TStr());
    driver.ResetUsage();
    ticks = 0;
    return;
  }
  if (driver.IsOverloaded()) {
    if (inputs) SetLamp(kCtrlBoxLampAudioIn, kLampOverload);
    SetLamp(kCtrlBoxLampAudioOut, kLampOverload);
    if (++ticks >= kTicksPerUsage) {
      driver.ResetUsage();
      ticks = 0;
    }
    SetUsageText("Over");
    return;
  }
  if (inputs) {
    SetLamp(kCtrlBoxLampAudioIn, driver.TakeInputClipFlag() ? kLampClipping : kLampActive);
  }
  SetLamp(kCtrlBoxLampAudioOut, driver.TakeOutputClipFlag() ? kLampClipping : kLampActive);
  if (++ticks >= kTicksPerUsage) ShowUsage(driver);
}

void TCtrlBox::ShowUsage(IAudioInOut& driver) {
  float usage = driver.GetUsage();
  if (driver.IsMeasuring()) {
    ensemble.GetRoot().UpdateUsage(driver);
    usage = ensemble.GetRoot().GetUsage();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%5.1f", double(usage));
  SetUsageText(text);
  driver.ResetUsage();
  ticks = 0;
}

// An overload the ensemble absorbs by losing a voice shows nothing; otherwise audio stops.
void TCtrlBox::EvOverload(TMsg&) {
  if (!running) return;
  if (ensemble.ReduceVoices()) return;
  ErrorBox(kOverloadText);
  if (running) ToggleAudio();
}

// --- Keys ------------------------------------------------------------------------------------

void TCtrlBox::EvKeyDown(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKey(key, keyData, true);
}

void TCtrlBox::EvKeyUp(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKey(key, keyData, false);
}

void TCtrlBox::EvKillFocus() {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKeysLost();
}

// Stop/run audio, CPU usage, the control box, panels, structures and hints: the main frame
// carries them out for the box's accelerators.
const TResponseTable<TCtrlBox>::TEntry TCtrlBox::Table[] = {
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmRunStop>(kCmCtrlBoxRunStop),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmHints>(kCmCtrlBoxHints),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmVoicesChosen>(kCmCtrlBoxVoices),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmRateChosen>(kCmCtrlBoxSampleRate),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmUndo>(kCmUndo),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::CmRedo>(kCmRedo),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::Forward>(kCmStopAudio),
    TResponseTable<TCtrlBox>::Command<&TCtrlBox::Forward>(kCmMeasureCpuUsage),
    TResponseTable<TCtrlBox>::CommandRange<&TCtrlBox::Forward>(kCmShowControlBox, kCmShowHints),
    TResponseTable<TCtrlBox>::Message<&TCtrlBox::EvOverload>(WM_CTRLBOX_OVERLOAD),
    TResponseTable<TCtrlBox>::Message<&TCtrlBox::EvShowDevice>(WM_CTRLBOX_DEVICE),
};

bool TCtrlBox::Find(TEventInfo& info) {
  return FindInTables<TWnd, TDecoratedFrame>(this, Table, info);
}

}  // namespace

ICtrlBox* CreateCtrlBox(TFrameWindow& mainFrame, KEnsemble& ensemble) {
  auto* box = new TCtrlBox(mainFrame, ensemble);
  box->Create();
  if (box->IsShown()) box->Show(SW_SHOWNA);
  return box;
}
