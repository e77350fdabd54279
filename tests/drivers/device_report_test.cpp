// TDeviceReport: what asking for real-time priority came to is told once, in the trace window,
// saying why it was not granted; a grant is not told. The settings dialog's line on it, and the
// dropouts counted beside the underruns.
#include "drivers/device_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DeviceReport, APriorityNotGrantedIsTracedOnceWithItsReason) {
  struct Case {
    TRealTimeGrant grant;
    const char* reason;  // empty: nothing is told
  };
  const Case cases[] = {
      {TRealTimeGrant::kGranted, ""},
      {TRealTimeGrant::kRefused, "rtkit refused"},
      {TRealTimeGrant::kNoBroker, "no rtkit answered"},
  };
  for (const Case& c : cases) {
    TDeviceReport report;
    std::vector<std::string> lines;
    const TReportOutlets outlets{[&](const TStr& line) { lines.push_back(line.CStr()); },
                                 [](const TStr&) { FAIL() << "no message box"; }};
    report.NotePriority(c.grant);
    TellReport(report, "out", "in", outlets);
    report.NotePriority(c.grant);  // a device opened again
    TellReport(report, "out", "in", outlets);
    if (*c.reason == 0) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.reason;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}

TEST(DeviceReport, TheRealTimeLineSaysWhyThereIsNoGrant) {
  struct Case {
    std::optional<TRealTimeGrant> grant;
    long rtprio;
    const char* line;
  };
  const Case cases[] = {
      {TRealTimeGrant::kGranted, 0, "Real-time priority: yes"},
      {TRealTimeGrant::kRefused, 0,
       "Real-time priority: no (RLIMIT_RTPRIO is 0, rtkit refused); expect more "
       "dropouts"},
      {TRealTimeGrant::kNoBroker, 0,
       "Real-time priority: no (RLIMIT_RTPRIO is 0, rtkit did not answer); expect "
       "more dropouts"},
      {TRealTimeGrant::kRefused, 5,
       "Real-time priority: no (RLIMIT_RTPRIO is 5, rtkit refused); expect more "
       "dropouts"},
      {std::nullopt, 0, "Real-time priority: not asked yet (audio is not running)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(RealTimeLine(c.grant, c.rtprio).CStr()), c.line);
}

TEST(DeviceReport, DropoutsCountApartFromUnderrunsUntilReopened) {
  TDeviceReport report;
  EXPECT_FALSE(report.Priority().has_value());
  report.NotePriority(TRealTimeGrant::kNoBroker);
  EXPECT_EQ(report.Priority(), TRealTimeGrant::kNoBroker);
  report.NoteUnderrun();
  report.NoteDropout();
  report.NoteDropout();
  const TDeviceStatus status = report.Status(2);
  EXPECT_EQ(status.underruns, 3);
  EXPECT_EQ(status.dropouts, 2);
  report.Reopened();
  EXPECT_EQ(report.Status().dropouts, 0);
}

}  // namespace
