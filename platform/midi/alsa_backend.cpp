// The ALSA sequencer MIDI backend.
//
// The program is one sequencer client, "Zandorine". Its devices are the ports of the other
// clients (never the System client's, never our own): readable ports are inputs, writable
// ports are outputs, each named "<client name>:<port name>". Opening a device makes a private
// port of ours (no subscription rights, not exported, so other programs do not list it) and
// connects it to the device's port; closing deletes it, which also ends the connection.
//
// The virtual input kInternalMidiPortName is different: its driver message kMidiDrvCreatePort
// creates a writable port of ours under that name, open to connections from other programs,
// and kMidiDrvRemovePort (or closing) deletes it.
//
// A reader thread, at time-critical priority, waits for incoming events, converts each to
// short messages (midi_convert.h) and posts them as kMsgMidiData into the queue of the input
// whose port received them. One mutex guards the sequencer handle and the list of inputs; the
// reader drains events under it, and closing an input deletes its port and drains what was
// still pending under it too, so a closed input posts nothing more.
#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/kernel/thread_queue.h"
#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_convert.h"

namespace {

constexpr char kClientName[] = "Zandorine";
constexpr char kSequencerDevice[] = "/dev/snd/seq";
constexpr unsigned kPortType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
// Capabilities a port of another client needs to be listed as an input / an output.
constexpr unsigned kInputCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kOutputCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

struct TPortName {
  std::string name;  // "<client name>:<port name>"
  snd_seq_addr_t address;
};

class TAlsaMidiBackend;

class TAlsaInput final : public IMidiInput {
 public:
  TAlsaInput(TAlsaMidiBackend& backend, TThreadQueue& queue, bool isInternal, int port)
      : backend(backend), queue(queue), isInternal(isInternal), port(port) {}
  ~TAlsaInput() override;
  bool DriverMessage(uint32_t message) override;

  TAlsaMidiBackend& backend;
  TThreadQueue& queue;
  const bool isInternal;
  int port;  // our port that receives for this input; -1 while it has none. Backend's mutex.
};

class TAlsaOutput final : public IMidiOutput {
 public:
  TAlsaOutput(TAlsaMidiBackend& backend, int port) : backend(backend), port(port) {}
  ~TAlsaOutput() override;
  bool Send(uint32_t msg) override;

  TAlsaMidiBackend& backend;
  const int port;  // our port connected to the device
};

class TAlsaMidiBackend final : public IMidiBackend {
 public:
  // Takes ownership of an open sequencer handle and starts the reader.
  TAlsaMidiBackend(snd_seq_t* seq, int wakeFd);
  ~TAlsaMidiBackend() override;

  std::vector<std::string> InputDevices() override;
  std::vector<std::string> OutputDevices() override;
  std::unique_ptr<IMidiInput> OpenInput(std::string_view name, TThreadQueue& queue) override;
  std::unique_ptr<IMidiOutput> OpenOutput(std::string_view name) override;

  void CloseInput(TAlsaInput& input);
  bool InputDriverMessage(TAlsaInput& input, uint32_t message);
  void CloseOutput(TAlsaOutput& output);
  bool Send(TAlsaOutput& output, uint32_t msg);

 private:
  void ReaderLoop(std::vector<pollfd> fds);
  // The functions below are called with `mutex` held.
  std::vector<TPortName> ListPorts(unsigned caps);
  std::vector<std::string> ListNames(unsigned caps);
  const TPortName* FindPort(std::vector<TPortName>& ports, std::string_view name);
  // Creates a port of ours connected to `device`: input direction when `fromDevice`.
  int ConnectPrivatePort(const snd_seq_addr_t& device, bool fromDevice);
  // Deletes the input's port, then drains the events still pending, which no longer reach it.
  void RemoveInputPort(TAlsaInput& input);
  void Drain();
  void Deliver(const snd_seq_event_t& event);

  std::mutex mutex;
  snd_seq_t* const seq;
  const int ownClient;
  const int wakeFd;  // written once to stop the reader
  std::vector<TAlsaInput*> inputs;
  int openOutputs = 0;
  std::thread reader;
};

TAlsaInput::~TAlsaInput() {
  backend.CloseInput(*this);
}

bool TAlsaInput::DriverMessage(uint32_t message) {
  return backend.InputDriverMessage(*this, message);
}

TAlsaOutput::~TAlsaOutput() {
  backend.CloseOutput(*this);
}

bool TAlsaOutput::Send(uint32_t msg) {
  return backend.Send(*this, msg);
}

TAlsaMidiBackend::TAlsaMidiBackend(snd_seq_t* seq, int wakeFd)
    : seq(seq), ownClient(snd_seq_client_id(seq)), wakeFd(wakeFd) {
  // The sequencer's descriptors, then the stop signal.
  const auto count =
      static_cast<unsigned>(std::max(snd_seq_poll_descriptors_count(seq, POLLIN), 0));
  std::vector<pollfd> fds(count + 1);
  const int filled = snd_seq_poll_descriptors(seq, fds.data(), count, POLLIN);
  fds.resize(static_cast<size_t>(std::max(filled, 0)) + 1);
  fds.back() = pollfd{wakeFd, POLLIN, 0};
  reader = std::thread(&TAlsaMidiBackend::ReaderLoop, this, std::move(fds));
}

TAlsaMidiBackend::~TAlsaMidiBackend() {
  assert(inputs.empty() && openOutputs == 0);
  const uint64_t one = 1;
  // An eventfd write fails only when its counter would overflow, which one write cannot do.
  [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
  reader.join();
  close(wakeFd);
  snd_seq_close(seq);
}

void TAlsaMidiBackend::ReaderLoop(std::vector<pollfd> fds) {
  SetTimeCriticalPriority(pthread_self());
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds.back().revents != 0) return;  // asked to stop
    const bool broken = std::any_of(fds.begin(), fds.end() - 1, [](const pollfd& fd) {
      return (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    });
    // A sequencer that went away would wake poll at once forever: stop listening instead.
    if (broken) return;
    std::lock_guard lock(mutex);
    Drain();
  }
}

void TAlsaMidiBackend::Drain() {
  for (;;) {
    snd_seq_event_t* event = nullptr;
    const int result = snd_seq_event_input(seq, &event);
    // -ENOSPC: the kernel's input buffer overflowed and was emptied; carry on with what comes.
    if (result == -ENOSPC) continue;
    if (result < 0) return;  // -EAGAIN: nothing pending
    if (event) Deliver(*event);
  }
}

void TAlsaMidiBackend::Deliver(const snd_seq_event_t& event) {
  const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const TAlsaInput* in) {
    return in->port >= 0 && in->port == event.dest.port;
  });
  if (input == inputs.end()) return;
  uint32_t msgs[kMaxShortMsgsPerEvent];
  const int count = SeqEventToShortMsgs(event, msgs);
  for (int i = 0; i < count; ++i) (*input)->queue.Post(kMsgMidiData, 0, msgs[i]);
}

std::vector<TPortName> TAlsaMidiBackend::ListPorts(unsigned caps) {
  std::vector<TPortName> ports;
  snd_seq_client_info_t* client;
  snd_seq_port_info_t* port;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    const int number = snd_seq_client_info_get_client(client);
    if (number == SND_SEQ_CLIENT_SYSTEM || number == ownClient) continue;
    snd_seq_port_info_set_client(port, number);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      const unsigned portCaps = snd_seq_port_info_get_capability(port);
      if ((portCaps & caps) != caps || (portCaps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) continue;
      ports.push_back({std::string(snd_seq_client_info_get_name(client)) + ":" +
                           snd_seq_port_info_get_name(port),
                       *snd_seq_port_info_get_addr(port)});
    }
  }
  return ports;
}

std::vector<std::string> TAlsaMidiBackend::ListNames(unsigned caps) {
  std::vector<std::string> names;
  for (TPortName& port : ListPorts(caps)) names.push_back(std::move(port.name));
  return names;
}

const TPortName* TAlsaMidiBackend::FindPort(std::vector<TPortName>& ports, std::string_view name) {
  const auto found = std::find_if(ports.begin(), ports.end(),
                                  [&](const TPortName& port) { return port.name == name; });
  return found == ports.end() ? nullptr : &*found;
}

std::vector<std::string> TAlsaMidiBackend::InputDevices() {
  std::lock_guard lock(mutex);
  std::vector<std::string> names = ListNames(kInputCaps);
  names.emplace_back(kInternalMidiPortName);
  return names;
}

std::vector<std::string> TAlsaMidiBackend::OutputDevices() {
  std::lock_guard lock(mutex);
  return ListNames(kOutputCaps);
}

int TAlsaMidiBackend::ConnectPrivatePort(const snd_seq_addr_t& device, bool fromDevice) {
  const unsigned caps =
      (fromDevice ? SND_SEQ_PORT_CAP_WRITE : SND_SEQ_PORT_CAP_READ) | SND_SEQ_PORT_CAP_NO_EXPORT;
  const int port = snd_seq_create_simple_port(seq, kClientName, caps, kPortType);
  if (port < 0) return -1;
  const int connected = fromDevice ? snd_seq_connect_from(seq, port, device.client, device.port)
                                   : snd_seq_connect_to(seq, port, device.client, device.port);
  if (connected < 0) {
    snd_seq_delete_simple_port(seq, port);
    return -1;
  }
  return port;
}

std::unique_ptr<IMidiInput> TAlsaMidiBackend::OpenInput(std::string_view name,
                                                        TThreadQueue& queue) {
  std::lock_guard lock(mutex);
  std::unique_ptr<TAlsaInput> input;
  if (name == kInternalMidiPortName) {
    // One virtual input per program: a second would publish a second port of the same name.
    const bool taken = std::any_of(inputs.begin(), inputs.end(),
                                   [](const TAlsaInput* in) { return in->isInternal; });
    if (taken) return nullptr;
    input = std::make_unique<TAlsaInput>(*this, queue, true, -1);
  } else {
    std::vector<TPortName> ports = ListPorts(kInputCaps);
    const TPortName* device = FindPort(ports, name);
    const int port = device ? ConnectPrivatePort(device->address, true) : -1;
    if (port < 0) return nullptr;
    input = std::make_unique<TAlsaInput>(*this, queue, false, port);
  }
  inputs.push_back(input.get());
  return input;
}

void TAlsaMidiBackend::RemoveInputPort(TAlsaInput& input) {
  if (input.port < 0) return;
  snd_seq_delete_simple_port(seq, input.port);
  input.port = -1;
  Drain();
}

void TAlsaMidiBackend::CloseInput(TAlsaInput& input) {
  std::lock_guard lock(mutex);
  RemoveInputPort(input);
  std::erase(inputs, &input);
}

bool TAlsaMidiBackend::InputDriverMessage(TAlsaInput& input, uint32_t message) {
  std::lock_guard lock(mutex);
  if (!input.isInternal) return false;
  if (message == kMidiDrvRemovePort) {
    RemoveInputPort(input);
    return true;
  }
  if (message != kMidiDrvCreatePort) return false;
  if (input.port < 0) {
    const int port = snd_seq_create_simple_port(
        seq, kInternalMidiPortName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        kPortType | SND_SEQ_PORT_TYPE_SOFTWARE);
    if (port < 0) return false;
    input.port = port;
  }
  return true;
}

std::unique_ptr<IMidiOutput> TAlsaMidiBackend::OpenOutput(std::string_view name) {
  std::lock_guard lock(mutex);
  std::vector<TPortName> ports = ListPorts(kOutputCaps);
  const TPortName* device = FindPort(ports, name);
  const int port = device ? ConnectPrivatePort(device->address, false) : -1;
  if (port < 0) return nullptr;
  ++openOutputs;
  return std::make_unique<TAlsaOutput>(*this, port);
}

void TAlsaMidiBackend::CloseOutput(TAlsaOutput& output) {
  std::lock_guard lock(mutex);
  snd_seq_delete_simple_port(seq, output.port);
  --openOutputs;
}

bool TAlsaMidiBackend::Send(TAlsaOutput& output, uint32_t msg) {
  snd_seq_event_t event;
  if (!ShortMsgToSeqEvent(msg, event)) return false;
  snd_seq_ev_set_source(&event, output.port);
  snd_seq_ev_set_subs(&event);
  snd_seq_ev_set_direct(&event);
  std::lock_guard lock(mutex);
  return snd_seq_event_output_direct(seq, &event) >= 0;
}

}  // namespace

std::unique_ptr<IMidiBackend> NewAlsaMidiBackend() {
  // Without the device the library would print an error of its own; there is no sequencer.
  if (access(kSequencerDevice, F_OK) != 0) return nullptr;
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return nullptr;
  const int wakeFd = eventfd(0, EFD_CLOEXEC);
  if (wakeFd < 0 || snd_seq_set_client_name(seq, kClientName) < 0) {
    if (wakeFd >= 0) close(wakeFd);
    snd_seq_close(seq);
    return nullptr;
  }
  return std::make_unique<TAlsaMidiBackend>(seq, wakeFd);
}
