// TDeviceReport: the device's notes and the texts that tell them.
#include "drivers/device_report.h"

#include <sys/resource.h>

#include <cstdio>

#include "base/errors.h"
#include "shell/trace_wnd.h"

namespace {

// Each text is split in two so the device's name goes between the halves, as in kOutputStopped1 +
// output + kOutputStopped2.
constexpr char kOutputStopped1[] = "Audio output has stopped.\n\nThe device \"";
constexpr char kOutputStopped2[] =
    "\" no longer takes sound: it was removed, its disk is full, or the program reading it "
    "ended. Choose it again in Audio Settings once it is back, or choose another device.";
constexpr char kInputStopped1[] = "Audio input has stopped.\n\nThe device \"";
constexpr char kInputStopped2[] =
    "\" no longer delivers sound. Choose it again in Audio Settings once it is back, or choose "
    "another device.";
// Take uses kPriorityNoBroker only for kNoBroker; any other grant that is not kGranted gets this
// text.
constexpr char kPriorityRefused[] =
    "Audio: real-time priority was not granted (no RLIMIT_RTPRIO, and rtkit refused); the audio "
    "threads run at normal priority and may be late under load.";
constexpr char kPriorityNoBroker[] =
    "Audio: real-time priority was not granted (no RLIMIT_RTPRIO, and no rtkit answered on the "
    "system bus); the audio threads run at normal priority and may be late under load.";

constexpr char kRealTimeNotYet[] = "Real-time priority: not asked yet (audio is not running)";
constexpr char kRealTimeGranted[] = "Real-time priority: yes";
// The %ld takes the limit and the %s takes kRtkitRefused or kRtkitSilent.
constexpr char kRealTimeNot[] =
    "Real-time priority: no (RLIMIT_RTPRIO is %ld, rtkit %s); expect more dropouts";
constexpr char kRtkitRefused[] = "refused";
constexpr char kRtkitSilent[] = "did not answer";

}  // namespace

// Clearing the told flags lets the next stop be told again. lastBlocks of -1 makes the next Watch
// only record the count. The priority and priorityTold are kept, so a refused priority is told
// once per report.
void TDeviceReport::Reopened() {
  outputStopped.store(false, std::memory_order_relaxed);
  inputStopped.store(false, std::memory_order_relaxed);
  underruns.store(0, std::memory_order_relaxed);
  dropouts.store(0, std::memory_order_relaxed);
  outputTold = inputTold = false;
  lastBlocks = -1;
  stillPolls = 0;
}

// Example: while running, the count stays at 500; the tenth poll that sees 500 again raises the
// stop, and each further still poll raises it again. A count that moves while running clears it;
// while not running the count is only recorded and the flag stays as it is.
void TDeviceReport::Watch(int64_t blocks, bool running) {
  if (!running || blocks != lastBlocks) {
    if (running && lastBlocks >= 0) outputStopped.store(false, std::memory_order_relaxed);
    lastBlocks = blocks;
    stillPolls = 0;
    return;
  }
  if (++stillPolls >= kStallPolls) NoteOutputStopped();
}

// The report's own underruns and those the devices counted are added into one figure.
TDeviceStatus TDeviceReport::Status(int deviceUnderruns) const {
  return {outputStopped.load(std::memory_order_relaxed),
          inputStopped.load(std::memory_order_relaxed),
          underruns.load(std::memory_order_relaxed) + deviceUnderruns,
          dropouts.load(std::memory_order_relaxed)};
}

// kUnknown means NotePriority has not been called yet.
std::optional<TRealTimeGrant> TDeviceReport::Priority() const {
  const int grant = priority.load(std::memory_order_relaxed);
  if (grant == kUnknown) return std::nullopt;
  return static_cast<TRealTimeGrant>(grant);
}

// Each text is added once: a stop noted again after it was told adds nothing until Reopened. A
// granted priority never adds a trace line.
void TDeviceReport::Take(const TStr& output, const TStr& input, std::vector<TStr>& boxes,
                         std::vector<TStr>& traces) {
  if (outputStopped.load(std::memory_order_relaxed) && !outputTold) {
    outputTold = true;
    boxes.push_back(TStr(kOutputStopped1) + output + kOutputStopped2);
  }
  if (inputStopped.load(std::memory_order_relaxed) && !inputTold) {
    inputTold = true;
    boxes.push_back(TStr(kInputStopped1) + input + kInputStopped2);
  }
  const int grant = priority.load(std::memory_order_relaxed);
  if (grant != kUnknown && grant != static_cast<int>(TRealTimeGrant::kGranted) && !priorityTold) {
    priorityTold = true;
    traces.push_back(grant == static_cast<int>(TRealTimeGrant::kNoBroker) ? kPriorityNoBroker
                                                                          : kPriorityRefused);
  }
}

TStr RealTimeLine(std::optional<TRealTimeGrant> grant, long rtprioLimit) {
  if (!grant) return kRealTimeNotYet;
  if (*grant == TRealTimeGrant::kGranted) return kRealTimeGranted;
  // snprintf truncates to fit the 160 bytes, which hold the format with any long value.
  char text[160];
  std::snprintf(text, sizeof text, kRealTimeNot, rtprioLimit,
                *grant == TRealTimeGrant::kNoBroker ? kRtkitSilent : kRtkitRefused);
  return text;
}

long RtprioLimit() {
  rlimit limit{};
  // A failing getrlimit reads as 0; an unlimited soft limit is shown as 99.
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
  return limit.rlim_cur == RLIM_INFINITY ? 99 : static_cast<long>(limit.rlim_cur);
}

void TellLine(const TReportOutlets& outlets, const TStr& line) {
  if (outlets.trace) {
    outlets.trace(line);
  } else {
    Trace(line);
  }
}

void TellBox(const TReportOutlets& outlets, const TStr& text) {
  if (outlets.box) {
    outlets.box(text);
  } else {
    MsgBox(text);
  }
}

void TellReport(TDeviceReport& report, const TStr& output, const TStr& input,
                const TReportOutlets& outlets) {
  std::vector<TStr> boxes, traces;
  // Take marks the texts as told before any is shown, and the trace lines go out before the
  // message boxes.
  report.Take(output, input, boxes, traces);
  for (const TStr& line : traces) TellLine(outlets, line);
  for (const TStr& text : boxes) TellBox(outlets, text);
}
