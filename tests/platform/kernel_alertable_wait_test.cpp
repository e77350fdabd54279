// The alertable wait: an alert from another thread ends a wait early, an alert that came
// before the wait ends it at once (and only that one), and without one the wait times out.
#include "platform/kernel/alertable_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(AlertableWait, AlertsEndWaitsAndTimeOutsReportFalse) {
  TAlertableWait wait;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wait.Wait(20ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);

  wait.Alert();
  wait.Alert();  // collapsed into one
  EXPECT_TRUE(wait.Wait(1000ms));
  EXPECT_FALSE(wait.Wait(5ms));

  start = std::chrono::steady_clock::now();
  std::thread alerter([&] {
    std::this_thread::sleep_for(10ms);
    wait.Alert();
  });
  EXPECT_TRUE(wait.Wait(5000ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
  alerter.join();
}

}  // namespace
