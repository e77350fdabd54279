// The underflow switch flushes denormal results between SetUnderflow and UnSetUnderflow and
// leaves the thread's previous mode in place afterwards.
#include "platform/kernel/underflow.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Through a volatile so that the compiler cannot fold the product at compile time.
float Halve(float value) {
  volatile float v = value;
  return v * 0.5f;
}

TEST(KernelUnderflow, FlushesDenormalsOnlyInsideTheSwitch) {
  const float smallest = FLT_MIN;    // smallest normal float
  ASSERT_GT(Halve(smallest), 0.0f);  // a denormal by default
  const TUnderflowState state = SetUnderflow();
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  EXPECT_EQ(Halve(smallest), 0.0f);
#endif
  UnSetUnderflow(state);
  EXPECT_GT(Halve(smallest), 0.0f);
}

TEST(KernelUnderflow, NestedSwitchesRestoreInOrder) {
  const TUnderflowState outer = SetUnderflow();
  const TUnderflowState inner = SetUnderflow();
  UnSetUnderflow(inner);
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  EXPECT_EQ(Halve(FLT_MIN), 0.0f);  // still inside the outer switch
#endif
  UnSetUnderflow(outer);
  EXPECT_GT(Halve(FLT_MIN), 0.0f);
}

}  // namespace
