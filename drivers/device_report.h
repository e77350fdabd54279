// TDeviceReport: what a port's device threads note for the user, and what the user is told.
//
// Device threads note, with plain atomic flags and counters (no allocation, no lock, no
// logging), that the output or the input stopped, that the device underran or had all but run
// dry when a block came (a dropout), or what asking for real-time priority came to. The
// user-interface thread polls it (the control box's tick, through IAudioInOut::PollDevice) and
// takes the texts to tell: each stop once, in a message box, and a priority not granted once, in
// the trace window, saying whether rtkit refused it or could not be reached. A port that sees its
// device only from outside (a card that stops calling back) feeds Watch with its count of blocks at
// every poll: a count that stands still for kStallPolls polls while the port runs is a stopped
// output, and one that moves again clears it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/str.h"
#include "model/audio_in_out.h"
#include "platform/kernel/rtkit.h"

class TDeviceReport {
 public:
  static constexpr int kStallPolls = 10;  // a second of control-box ticks

  // Device threads.
  void NoteOutputStopped() { outputStopped.store(true, std::memory_order_relaxed); }
  void NoteInputStopped() { inputStopped.store(true, std::memory_order_relaxed); }
  void NoteUnderrun() { underruns.fetch_add(1, std::memory_order_relaxed); }
  void NoteDropout() { dropouts.fetch_add(1, std::memory_order_relaxed); }
  void NotePriority(TRealTimeGrant grant) {
    priority.store(static_cast<int>(grant), std::memory_order_relaxed);
  }

  // UI thread: the devices were opened again; what stops from now on is told again, and the
  // underruns and dropouts count from 0.
  void Reopened();
  // UI thread, at every poll: `blocks` the device has taken so far, `running` whether the port
  // expects it to take more.
  void Watch(int64_t blocks, bool running);
  // `deviceUnderruns`: underruns the devices counted themselves since they were opened.
  TDeviceStatus Status(int deviceUnderruns = 0) const;
  // What asking for real-time priority came to; empty until it was asked.
  std::optional<TRealTimeGrant> Priority() const;
  // UI thread, with the engine lock free: the message-box texts and trace lines not told yet.
  // `output` and `input` name the devices in the texts.
  void Take(const TStr& output, const TStr& input, std::vector<TStr>& boxes,
            std::vector<TStr>& traces);

 private:
  static constexpr int kUnknown = -1;

  std::atomic<bool> outputStopped{false}, inputStopped{false};
  std::atomic<int> underruns{0};
  std::atomic<int> dropouts{0};
  std::atomic<int> priority{kUnknown};  // a TRealTimeGrant once noted
  bool outputTold = false, inputTold = false, priorityTold = false;
  int64_t lastBlocks = -1;
  int stillPolls = 0;
};

// Where the texts for the user go: lines into the trace window and message boxes. A null
// function stands for the program's own (Trace, MsgBox); tests record them instead.
struct TReportOutlets {
  std::function<void(const TStr&)> trace;
  std::function<void(const TStr&)> box;
};
void TellLine(const TReportOutlets& outlets, const TStr& line);
void TellBox(const TReportOutlets& outlets, const TStr& text);

// The line of "Soundcard Properties" on the audio threads' priority: `grant` as the pump's
// thread got it (empty: not asked yet), `rtprioLimit` the process's RLIMIT_RTPRIO. Without a
// grant it says why: the limit, and whether rtkit refused or did not answer.
TStr RealTimeLine(std::optional<TRealTimeGrant> grant, long rtprioLimit);
// The process's RLIMIT_RTPRIO now (its soft limit).
long RtprioLimit();

// Tells the user what `report` holds, naming the devices `output` and `input` in the texts:
// its trace lines, then its message boxes. UI thread, with the engine lock free.
void TellReport(TDeviceReport& report, const TStr& output, const TStr& input,
                const TReportOutlets& outlets = {});
