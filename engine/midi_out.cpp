// TMidiOut: the send queue, the writer thread and its commands, the chosen ports' settings.
#include "engine/midi_out.h"

#include <algorithm>
#include <cassert>

#include "engine/engine_core.h"
#include "model/audio_in_out.h"
#include "model/instr.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "platform/midi/short_msg.h"

namespace {

// Writer messages: one short message for a port (wParam port, lParam message), and the turn
// of the pending command.
constexpr uint32_t kWriterSend = 1;
constexpr uint32_t kWriterWake = 2;

TStr SettingName(int n) {
  TStr name;
  name.Format("MidiOut%d", n);
  return name;
}

uint32_t Status(uint32_t kind, int channel) {
  return kind | (static_cast<uint32_t>(channel) & 15);
}

}  // namespace

TMidiOut::TMidiOut(IMidiBackend& backend, TMidiActivity& activity, TEngineCore* core)
    : backend(backend), activity(activity) {
  ReadChosenPorts();
  MakePorts();
  writer = std::thread([this] { Run(); });
  AttachTo(core);
}

TMidiOut::~TMidiOut() {
  AttachTo(nullptr);
  WriteChosenPorts();
  RunOnWriter([this] {
    ports.clear();  // closes the devices on the thread that owns them
    stopping = true;
  });
  writer.join();
}

void TMidiOut::AttachTo(TEngineCore* newCore) {
  TEngineCore* attached = newCore ? newCore : core;
  if (!attached) return;
  TAudioLockGuard lock(*attached);
  attached->events.SetMidiOut(newCore ? &sink : nullptr);
  core = newCore;
}

// "MidiOut1", "MidiOut2", ... up to the first empty one; devices found again by name. A device
// that is absent now (unplugged, its program not running) stays chosen as a closed port: it
// keeps its port number and its setting, and opens again once it is back.
void TMidiOut::ReadChosenPorts() {
  const std::vector<std::string> devices = backend.OutputDevices();
  for (int n = 1; n <= kMaxMidiPorts; ++n) {
    const TStr name = ReadRegStr(SettingName(n).CStr(), "");
    if (name.IsEmpty()) break;
    const auto found = std::find(devices.begin(), devices.end(), name.CStr());
    const int deviceId = found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
    chosen.push_back({name, deviceId, false});
  }
  chosenCount.store(static_cast<int>(chosen.size()), std::memory_order_release);
}

// The names are written as they were chosen, whatever the devices are called now.
void TMidiOut::WriteChosenPorts() const {
  for (int n = 1; n <= kMaxMidiPorts; ++n) DeleteRegValue(SettingName(n).CStr());
  for (size_t i = 0; i < chosen.size(); ++i) {
    WriteRegStr(SettingName(static_cast<int>(i) + 1).CStr(), chosen[i].name);
  }
}

void TMidiOut::MakePorts() {
  ports.clear();
  ports.reserve(chosen.size());
  for (const MidiOutDevStruct& chosenPort : chosen) {
    TPort port{chosenPort.name.CStr(), nullptr, -1};
    for (size_t j = 0; j < ports.size() && port.sharedWith < 0; ++j) {
      if (ports[j].name == port.name) port.sharedWith = static_cast<int>(j);
    }
    ports.push_back(std::move(port));
  }
}

// --- Port operations (user-interface thread) -----------------------------------------------------

void TMidiOut::OpenPorts() {
  RunOnWriter([this] {
    for (size_t i = 0; i < ports.size(); ++i) {
      TPort& port = ports[i];
      if (port.sharedWith < 0) {
        port.output.reset();
        port.output = backend.OpenOutput(port.name);
      }
      chosen[i].open = DeviceOf(i).output != nullptr;
    }
  });
}

void TMidiOut::ClosePorts() {
  RunOnWriter([this] {
    for (size_t i = 0; i < ports.size(); ++i) {
      ports[i].output.reset();
      chosen[i].open = false;
    }
  });
}

TMidiPortList TMidiOut::EnumPorts() {
  const std::vector<std::string> devices = backend.OutputDevices();
  TMidiPortList list;
  for (size_t i = 0; i < devices.size(); ++i) {
    const bool opens = backend.OpenOutput(devices[i]) != nullptr;
    list.push_back({devices[i].c_str(), static_cast<int>(i), opens});
  }
  return list;
}

TMidiPortList TMidiOut::GetPortList() const {
  return chosen;
}

void TMidiOut::SetPortList(const TMidiPortList& newPorts) {
  const size_t count = std::min<size_t>(newPorts.size(), kMaxMidiPorts);
  RunOnWriter([&] {
    chosen.assign(newPorts.begin(), newPorts.begin() + static_cast<std::ptrdiff_t>(count));
    for (MidiOutDevStruct& port : chosen) port.open = false;
    MakePorts();
    chosenCount.store(static_cast<int>(count), std::memory_order_release);
  });
}

// A refused wake-up is counted by the queue before the retry is counted here: reading the
// retries first never takes more away than the queue has counted for them.
uint64_t TMidiOut::DroppedSends() const {
  const uint64_t retries = wakeRetries.load(std::memory_order_acquire);
  return queue.Dropped() - retries;
}

void TMidiOut::Flush() {
  RunOnWriter([] {});
}

// --- Sends (any thread)
// ------------------------------------------------------------------------------

int TMidiOut::SendShort(int port, uint32_t msg) {
  if (port < 0 || port > chosenCount.load(std::memory_order_acquire)) return 0;
  return queue.Post(kWriterSend, static_cast<uintptr_t>(port), static_cast<intptr_t>(msg)) ? 1 : 0;
}

int TMidiOut::SendController(int port, int channel, int controller, int value) {
  return SendShort(port, PackShortMsg(Status(0xB0, channel), controller, value));
}

int TMidiOut::SendProgramChange(int port, int channel, int program) {
  return SendShort(port, PackShortMsg(Status(0xC0, channel), program));
}

int TMidiOut::SendPitchBend(int port, int channel, int low, int high) {
  return SendShort(port, PackShortMsg(Status(0xE0, channel), low, high));
}

int TMidiOut::SendNoteOn(int port, int channel, int note, int velocity) {
  return SendShort(port, PackShortMsg(Status(0x90, channel), note, velocity));
}

int TMidiOut::SendNoteOff(int port, int channel, int note, int velocity) {
  return SendShort(port, PackShortMsg(Status(0x80, channel), note, velocity));
}

int TMidiOut::SendPolyAT(int port, int channel, int note, int pressure) {
  return SendShort(port, PackShortMsg(Status(0xA0, channel), note, pressure));
}

// --- Writer thread
// -----------------------------------------------------------------------------------

void TMidiOut::RunOnWriter(const std::function<void()>& work) {
  std::lock_guard caller(callerMutex);
  std::unique_lock lock(commandMutex);
  command = &work;
  // The command runs when the writer reaches it, after every message queued before it. While
  // the queue is full the writer is draining it, so the wake-up gets in soon.
  while (!queue.Post(kWriterWake)) {
    wakeRetries.fetch_add(1, std::memory_order_release);
    std::this_thread::yield();
  }
  commandDone.wait(lock, [this] { return command == nullptr; });
}

void TMidiOut::Run() {
  while (!stopping) {
    const TThreadMsg msg = queue.Get();
    if (msg.message == kWriterSend) {
      Deliver(static_cast<int>(msg.wParam), static_cast<uint32_t>(msg.lParam));
    } else if (msg.message == kWriterWake) {
      RunPendingCommand();
    }
  }
}

void TMidiOut::RunPendingCommand() {
  std::lock_guard lock(commandMutex);
  if (!command) return;
  (*command)();
  command = nullptr;
  commandDone.notify_all();
}

void TMidiOut::Deliver(int port, uint32_t msg) {
  bool sent = false;
  if (port == 0) {
    for (TPort& p : ports) {
      if (p.sharedWith < 0) sent = SendTo(p, msg) || sent;
    }
  } else if (port <= static_cast<int>(ports.size())) {
    sent = SendTo(DeviceOf(static_cast<size_t>(port - 1)), msg);
  }
  if (sent) activity.midi.store(true, std::memory_order_relaxed);
}

bool TMidiOut::SendTo(TPort& port, uint32_t msg) {
  if (port.output && port.output->Send(msg)) return true;
  failedSends.fetch_add(1, std::memory_order_relaxed);
  return false;
}

// --- Sink
// ---------------------------------------------------------------------------------------------

int TMidiOut::TSink::SendChannel(const CtrlSourceRec& record) {
  return record.module ? record.module->GetInstr().GetFirstChannel() : -1;
}

void TMidiOut::TSink::SendController(int port, int channel, int controller, int value) {
  out.SendController(port, channel, controller, value);
}

void TMidiOut::TSink::SendPolyAT(int port, int channel, int note, int pressure) {
  out.SendPolyAT(port, channel, note, pressure);
}

void TMidiOut::TSink::SendPitchBend(int port, int channel, int low, int high) {
  out.SendPitchBend(port, channel, low, high);
}

void TMidiOut::TSink::SendNoteOn(int port, int channel, int note, int velocity) {
  out.SendNoteOn(port, channel, note, velocity);
}

TMidiOut* NewMidiOut(IMidiBackend& backend, TMidiActivity& activity, TEngineCore* core) {
  auto* out = new TMidiOut(backend, activity, core);
  out->OpenPorts();
  return out;
}
