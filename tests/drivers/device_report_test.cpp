// TDeviceReport: what asking for real-time priority came to is told once, in the trace window,
// saying why it was not granted; a grant is not told.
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

}  // namespace
