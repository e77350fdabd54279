// MIDI input and output devices behind one small interface.
//
// The program sees MIDI devices as two lists of names, inputs and outputs, and opens them by
// name (settings remember names, never numbers, because device numbers change whenever a
// device comes or goes). An open input posts every short message it receives as kMsgMidiData
// into the thread queue given at opening, the same way the computer keyboard feeds the MIDI
// input thread. An open output sends packed short messages.
//
// Backends, one file each:
// - the ALSA sequencer (alsa_backend.cpp): the readable and writable ports of the other
//   sequencer clients, plus our own virtual input kInternalMidiPortName, listed last;
// - the null backend (null_backend.cpp): no devices, for machines without a sequencer;
// - the scripted fake (fake_backend.h) for tests.
// NewMidiBackend picks the sequencer when it can be opened and the null backend otherwise.
//
// The virtual input is a port that other programs connect to. It exists only between the
// driver message kMidiDrvCreatePort, sent after opening it, and kMidiDrvRemovePort (or the
// close); what arrives there is posted like any other input.
//
// Ownership: the backend must outlive every input and output opened from it; destroying an
// input or output closes it. Listing and opening are thread-safe; once an input's destruction
// has returned it posts nothing more, so its queue may then go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TThreadQueue;

// The name of the virtual input that other programs play into.
inline constexpr char kInternalMidiPortName[] = "Zandorine internal Midiport";
// Driver messages of an open input: make the virtual input's port, and remove it.
inline constexpr uint32_t kMidiDrvCreatePort = 0x4001;
inline constexpr uint32_t kMidiDrvRemovePort = 0x4002;

// An open MIDI input. Destroying it closes the device.
class IMidiInput {
 public:
  virtual ~IMidiInput() = default;
  // Sends a driver message; true when the device understood it. Only the virtual input
  // understands kMidiDrvCreatePort and kMidiDrvRemovePort; other devices refuse every
  // message, which is harmless.
  virtual bool DriverMessage(uint32_t message) = 0;
};

// An open MIDI output. Destroying it closes the device.
class IMidiOutput {
 public:
  virtual ~IMidiOutput() = default;
  // Sends one packed short message (short_msg.h); false when the device refused it or the
  // word is not a short message. Never blocks for long; not for the audio thread.
  virtual bool Send(uint32_t msg) = 0;
};

class IMidiBackend {
 public:
  virtual ~IMidiBackend() = default;
  // The names of the devices that can be opened now, in a stable order.
  virtual std::vector<std::string> InputDevices() = 0;
  virtual std::vector<std::string> OutputDevices() = 0;
  // Opens the first input named `name`; it posts each message it receives as kMsgMidiData
  // into `queue`, which must outlive the input. Null when there is no such device or it
  // cannot be opened.
  virtual std::unique_ptr<IMidiInput> OpenInput(std::string_view name, TThreadQueue& queue) = 0;
  // Opens the first output named `name`; null when there is none or it cannot be opened.
  virtual std::unique_ptr<IMidiOutput> OpenOutput(std::string_view name) = 0;
};

// The sequencer backend, or the null backend when the sequencer cannot be opened.
std::unique_ptr<IMidiBackend> NewMidiBackend();
// The sequencer backend; null when the sequencer cannot be opened.
std::unique_ptr<IMidiBackend> NewAlsaMidiBackend();
// No devices: lists are empty and every open fails.
std::unique_ptr<IMidiBackend> NewNullMidiBackend();
