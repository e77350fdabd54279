// The scripted MIDI backend: device lists, failures and a log, all in memory.
#include "platform/midi/fake_backend.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/kernel/thread_queue.h"
#include "platform/midi/short_msg.h"

namespace {

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

}  // namespace

class TFakeMidiBackend::TInput final : public IMidiInput {
 public:
  TInput(TFakeMidiBackend& backend, std::string name, TThreadQueue& queue)
      : backend(backend), name(std::move(name)), queue(queue) {}

  ~TInput() override {
    std::lock_guard lock(backend.mutex);
    backend.Note("close in " + name);
    std::erase(backend.openInputs, this);
  }

  bool DriverMessage(uint32_t message) override {
    std::lock_guard lock(backend.mutex);
    backend.Note("driver in " + name + " " + Hex(message, 4));
    if (name != kInternalMidiPortName) return false;
    if (message == kMidiDrvCreatePort)
      portMade = true;
    else if (message == kMidiDrvRemovePort)
      portMade = false;
    else
      return false;
    return true;
  }

  // Whether bytes played into the device reach this input. Caller holds the backend's mutex.
  bool Listens() const { return name != kInternalMidiPortName || portMade; }

  TFakeMidiBackend& backend;
  const std::string name;
  TThreadQueue& queue;

 private:
  bool portMade = false;
};

class TFakeMidiBackend::TOutput final : public IMidiOutput {
 public:
  TOutput(TFakeMidiBackend& backend, std::string name) : backend(backend), name(std::move(name)) {}

  ~TOutput() override {
    std::lock_guard lock(backend.mutex);
    backend.Note("close out " + name);
    --backend.openOutputs;
  }

  bool Send(uint32_t msg) override {
    std::lock_guard lock(backend.mutex);
    const bool sent = !backend.failingSends.contains(name) && ShortMsgDataCount(msg & 0xFF) >= 0;
    backend.Note("send " + name + " " + Hex(msg, 8) + (sent ? "" : " failed"));
    return sent;
  }

 private:
  TFakeMidiBackend& backend;
  const std::string name;
};

TFakeMidiBackend::TFakeMidiBackend(std::vector<std::string> inputs,
                                   std::vector<std::string> outputs)
    : inputDevices(std::move(inputs)), outputDevices(std::move(outputs)) {}

TFakeMidiBackend::~TFakeMidiBackend() {
  assert(openInputs.empty() && openOutputs == 0);
}

void TFakeMidiBackend::SetInputDevices(std::vector<std::string> names) {
  std::lock_guard lock(mutex);
  inputDevices = std::move(names);
}

void TFakeMidiBackend::SetOutputDevices(std::vector<std::string> names) {
  std::lock_guard lock(mutex);
  outputDevices = std::move(names);
}

void TFakeMidiBackend::FailOpen(std::string_view name) {
  std::lock_guard lock(mutex);
  failingOpens.emplace(name);
}

void TFakeMidiBackend::FailSends(std::string_view name) {
  std::lock_guard lock(mutex);
  failingSends.emplace(name);
}

size_t TFakeMidiBackend::Inject(std::string_view device, const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex);
  size_t posted = 0;
  for (TInput* input : openInputs) {
    if (input->name != device || !input->Listens()) continue;
    TMidiByteParser parser;
    uint32_t msg;
    for (uint8_t byte : bytes) {
      if (parser.Feed(byte, msg) && input->queue.Post(kMsgMidiData, 0, msg)) ++posted;
    }
  }
  return posted;
}

std::vector<std::string> TFakeMidiBackend::Log() const {
  std::lock_guard lock(mutex);
  return log;
}

void TFakeMidiBackend::ClearLog() {
  std::lock_guard lock(mutex);
  log.clear();
}

std::vector<std::string> TFakeMidiBackend::InputDevices() {
  std::lock_guard lock(mutex);
  return inputDevices;
}

std::vector<std::string> TFakeMidiBackend::OutputDevices() {
  std::lock_guard lock(mutex);
  return outputDevices;
}

std::unique_ptr<IMidiInput> TFakeMidiBackend::OpenInput(std::string_view name,
                                                        TThreadQueue& queue) {
  std::lock_guard lock(mutex);
  const bool opens =
      CanOpen(inputDevices, name) && !(name == kInternalMidiPortName && IsInternalOpen());
  Note("open in " + std::string(name) + (opens ? "" : " failed"));
  if (!opens) return nullptr;
  auto input = std::make_unique<TInput>(*this, std::string(name), queue);
  openInputs.push_back(input.get());
  return input;
}

std::unique_ptr<IMidiOutput> TFakeMidiBackend::OpenOutput(std::string_view name) {
  std::lock_guard lock(mutex);
  const bool opens = CanOpen(outputDevices, name);
  Note("open out " + std::string(name) + (opens ? "" : " failed"));
  if (!opens) return nullptr;
  ++openOutputs;
  return std::make_unique<TOutput>(*this, std::string(name));
}

void TFakeMidiBackend::Note(std::string line) {
  log.push_back(std::move(line));
}

bool TFakeMidiBackend::CanOpen(const std::vector<std::string>& devices,
                               std::string_view name) const {
  return std::find(devices.begin(), devices.end(), name) != devices.end() &&
         !failingOpens.contains(name);
}

bool TFakeMidiBackend::IsInternalOpen() const {
  return std::any_of(openInputs.begin(), openInputs.end(),
                     [](const TInput* input) { return input->name == kInternalMidiPortName; });
}
