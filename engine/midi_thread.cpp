// KMidiThread: inputs, the thread loop and the dispatch of MIDI messages; AttachMidi.
#include "engine/midi_thread.h"

#include <algorithm>
#include <cassert>

#include "engine/engine_core.h"
#include "engine/midi_out.h"
#include "engine/sources.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "platform/midi/short_msg.h"

namespace {

// Channel message kinds: bits 4-6 of the status byte.
enum MessageKind : int {
  kNoteOff = 0,
  kNoteOn = 1,
  kPolyAftertouch = 2,
  kController = 3,
  kProgramChange = 4,
  kChannelAftertouch = 5,
  kPitchBend = 6,
  kSystem = 7,
};

// The received note moved by the instrument's "Note Shift", kept a MIDI note.
int ShiftedNote(const KInstr& instrument, int note) {
  return std::clamp(note + instrument.GetNoteShift(), 0, 127);
}

void CallHandlers(const TSourceList& list, int a, int b) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i].handler) list[i].handler(*list[i].record, a, b, 0, 0);
  }
}

void CallClockSources(const TMidiReceivers& receivers, int list, TClockEvent event) {
  const TSourceList& sources = receivers.ClockSources(list);
  for (int i = 0; i < sources.Count(); ++i) ClockSourceEvent(list, *sources[i].record, event);
}

}  // namespace

KMidiThread::KMidiThread(KEnsemble& ensemble, IMidiBackend& backend)
    : ensemble(ensemble), backend(backend) {}

KMidiThread::~KMidiThread() {
  Stop();
}

// --- Thread
// ---------------------------------------------------------------------------------------

void KMidiThread::Start() {
  if (thread.joinable()) return;
  // What is left from before (an end message a stop did not need, MIDI that came while the
  // thread was not running) would end the new loop at once or play stale notes. Nothing else
  // takes from the queue while the thread does not run.
  TThreadMsg stale;
  while (queue.Peek(stale, true)) {
  }
  stopRequested.store(false, std::memory_order_relaxed);
  thread = std::thread([this] { Run(); });
}

void KMidiThread::Stop() {
  assert(!EngineCoreOf(ensemble).lock.IsHeldByThisThread() &&
         "the MIDI thread may be waiting for the engine lock");
  CloseInputs();
  if (!thread.joinable()) return;
  stopRequested.store(true, std::memory_order_release);
  // When the queue is full the end message is refused, but the thread is busy then and sees
  // the flag after its next message.
  queue.Post(kMsgEndThread);
  thread.join();
}

void KMidiThread::Run() {
  for (;;) {
    const TThreadMsg msg = queue.Get();
    if (msg.message == kMsgEndThread) break;
    if (msg.message == kMsgMidiData) Dispatch(static_cast<uint32_t>(msg.lParam));
    if (stopRequested.load(std::memory_order_acquire)) break;
  }
}

// --- Inputs
// -----------------------------------------------------------------------------------------

// A name given twice would open the device twice and play every message twice: only its
// first place counts.
void KMidiThread::SetRememberedInputs(std::vector<std::string> names) {
  std::vector<std::string> unique;
  for (std::string& name : names) {
    if (unique.size() == kMaxInputs) break;
    if (std::find(unique.begin(), unique.end(), name) == unique.end()) {
      unique.push_back(std::move(name));
    }
  }
  remembered = std::move(unique);
}

std::vector<std::string> KMidiThread::GetOpenInputs() const {
  std::vector<std::string> names;
  for (const TSlot& slot : slots) names.push_back(slot.name);
  return names;
}

std::vector<std::string> KMidiThread::AvailableInputs() {
  std::vector<std::string> names;
  for (std::string& name : backend.InputDevices()) {
    if (backend.OpenInput(name, queue)) names.push_back(std::move(name));  // closed at once
  }
  return names;
}

void KMidiThread::CloseInputs() {
  for (TSlot& slot : slots) {
    slot.input->DriverMessage(kMidiDrvRemovePort);
    slot.input.reset();  // closes the device
  }
  slots.clear();
}

bool KMidiThread::OpenSlot(const std::string& name) {
  const auto open = [&name](const TSlot& slot) { return slot.name == name; };
  if (std::any_of(slots.begin(), slots.end(), open)) return false;  // one slot per device
  std::unique_ptr<IMidiInput> input = backend.OpenInput(name, queue);
  if (!input) return false;
  if (name == kInternalMidiPortName) input->DriverMessage(kMidiDrvCreatePort);
  slots.push_back({name, std::move(input)});
  return true;
}

void KMidiThread::OpenInputs(int mode) {
  CloseInputs();
  if (mode > 1) return;
  if (remembered || mode == 1) {
    // A device that does not open stays remembered; it may be back next time.
    for (const std::string& name : remembered.value_or(std::vector<std::string>{})) {
      OpenSlot(name);
    }
  } else {
    // First start: device 0 and the internal port, remembered when they open.
    remembered.emplace();
    const std::vector<std::string> devices = backend.InputDevices();
    for (size_t i = 0; i < devices.size() && remembered->size() < kMaxInputs; ++i) {
      if ((i == 0 || devices[i] == kInternalMidiPortName) && OpenSlot(devices[i])) {
        remembered->push_back(devices[i]);
      }
    }
  }
  if (thread.joinable()) SetTimeCriticalPriority(thread.native_handle());
}

// --- Dispatch
// ---------------------------------------------------------------------------------------

void KMidiThread::Dispatch(uint32_t msg) {
  TAudioLockGuard lock(ensemble.GetEngineCore());
  const TMidiDispatchScope scope;
  const uint32_t status = ShortMsgStatus(msg);
  const int kind = static_cast<int>((status & 0x70) >> 4);
  if (kind == kSystem) {
    DispatchSystem(status);
    return;
  }
  const int channel = static_cast<int>(status & 15);
  const int data1 = static_cast<int>(ShortMsgData1(msg));
  const int data2 = static_cast<int>(ShortMsgData2(msg));
  TMidiReceivers& receivers = ensemble.GetMidiReceivers();
  TMidiActivity& activity = ensemble.GetMidiActivity();
  const KInstr* current = ensemble.GetCurrentInstr();
  for (int i = 0; i < receivers.InstrumentCount(channel); ++i) {
    KInstr& instrument = *receivers.Instrument(channel, i);
    DispatchToInstrument(instrument, kind, data1, data2);
    if (&instrument == current) activity.currentInstrument.store(true, std::memory_order_relaxed);
  }
  activity.midi.store(true, std::memory_order_relaxed);
}

void KMidiThread::DispatchSystem(uint32_t status) {
  const TMidiReceivers& receivers = ensemble.GetMidiReceivers();
  switch (status & 15) {
    case 0x8:
      CallClockSources(receivers, TMidiReceivers::kClockSources, TClockEvent::kClock);
      CallClockSources(receivers, TMidiReceivers::kSyncSources, TClockEvent::kClock);
      break;
    case 0xA:
      CallClockSources(receivers, TMidiReceivers::kStartSources, TClockEvent::kStart);
      CallClockSources(receivers, TMidiReceivers::kSyncSources, TClockEvent::kStart);
      break;
    case 0xB:
      CallClockSources(receivers, TMidiReceivers::kContinueSources, TClockEvent::kContinue);
      CallClockSources(receivers, TMidiReceivers::kStartSources, TClockEvent::kContinue);
      CallClockSources(receivers, TMidiReceivers::kSyncSources, TClockEvent::kContinue);
      break;
    case 0xC:
      CallClockSources(receivers, TMidiReceivers::kStartSources, TClockEvent::kStop);
      CallClockSources(receivers, TMidiReceivers::kContinueSources, TClockEvent::kStop);
      CallClockSources(receivers, TMidiReceivers::kSyncSources, TClockEvent::kStop);
      break;
    default:
      break;
  }
}

void KMidiThread::DispatchToInstrument(KInstr& instrument, int kind, int data1, int data2) {
  IUiMailbox& mailbox = ensemble.GetUiMailbox();
  const uint32_t instrumentId = instrument.GetModule().GetId();
  // MIDI learn catches the first controller only; the user-interface thread applies it.
  // A hand-over the mailbox drops arms learning again, so that the next controller is learnt.
  if (kind == kController && instrument.IsMidiLearn() && instrument.TakeMidiLearn() &&
      !mailbox.PostLearntController(instrumentId, data1)) {
    instrument.SetMidiLearn(true);
  }
  // Key-ups and aftertouch name the key as received: the instrument finds the voices it
  // started whatever "Note Shift" is now.
  switch (kind) {
    case kNoteOff:
      instrument.NoteOff(data1, -data2);
      break;
    case kNoteOn:
      if (data2 == 0) {
        instrument.NoteOff(data1, 0);
      } else if (data1 >= instrument.GetLowerNoteLimit() &&
                 data1 <= instrument.GetUpperNoteLimit()) {
        instrument.NoteOn(ShiftedNote(instrument, data1), data2, data1);
      }
      break;
    case kPolyAftertouch:
      if (instrument.GetPolyATSources().Count() > 0) instrument.PolyAftertouch(data1, data2);
      break;
    case kController:
      if (data1 == instrument.GetHoldControl())
        data2 <= 63 ? instrument.HoldOff() : instrument.HoldOn();
      if (data1 == instrument.GetSustainControl()) {
        data2 <= 63 ? instrument.SustainOff() : instrument.SustainOn();
      }
      CallHandlers(instrument.GetControllerSources(), data1, data2);
      break;
    case kProgramChange:
      if (instrument.IsProgChangeEnabled() && instrument.GetPanelSources().Count() > 0) {
        const int snapshot = instrument.GetProgramMap(data1);
        if (instrument.IsSnapshotStored(snapshot)) {
          instrument.RecallSnapshot(snapshot);
          mailbox.PostSnapshotChanged(instrumentId);
        }
      }
      break;
    case kChannelAftertouch:
      CallHandlers(instrument.GetChannelATSources(), data1, 0);
      break;
    case kPitchBend:
      CallHandlers(instrument.GetPitchBendSources(), data1, data2);
      break;
    default:
      break;
  }
}

// --- Attaching
// --------------------------------------------------------------------------------------

void AttachMidi(KEnsemble& ensemble, IMidiBackend& backend) {
  TMidiOut* out = NewMidiOut(backend, ensemble.GetMidiActivity(), &EngineCoreOf(ensemble));
  ensemble.AttachMidi(out, new KMidiThread(ensemble, backend), &SourceHandlers());
}

KMidiThread& MidiThreadOf(KEnsemble& ensemble) {
  return static_cast<KMidiThread&>(*ensemble.GetMidiThread());
}

TMidiOut& MidiOutOf(KEnsemble& ensemble) {
  return static_cast<TMidiOut&>(ensemble.GetMidiOut());
}
