// libzanx.so's exports from several host threads at once (run under ThreadSanitizer): blocks
// of two threads, a format changed while blocks flow, the window closed under a running loop.
#include <atomic>
#include <thread>

#include "tests/plugin/exports/plugin_fixture.h"

namespace {

class PlugInThreads : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    ASSERT_EQ(zanx.create(0), 1);
    const ZanxFormat format = FormatRecord(1, 2, 44100);
    ASSERT_EQ(zanx.setFormat(&format), 1);
  }
};

// Each caller's block comes back whole: the callers take turns, none writes another's buffer.
TEST_F(PlugInThreads, TwoThreadsTransformTheirOwnBlocks) {
  std::atomic<int> failures{0};
  auto loop = [&](int seed) {
    for (int i = 0; i < 200; ++i) {
      if (!RoundTrip(false, 2, 300 + 7 * seed, seed)) ++failures;
    }
  };
  std::thread first(loop, 1);
  std::thread second(loop, 2);
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
}

// Formats change on the window's thread while a host thread runs blocks: every call is
// answered, and once the format settles the blocks come back whole again.
TEST_F(PlugInThreads, FormatChangesWhileBlocksFlow) {
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::thread blocks([&] {
    std::vector<int16_t> samples(2 * 512);
    while (!stop.load()) {
      const ZanxBlock block{samples.data(), 256};  // fits every format's 256 frames
      if (zanx.transform(&block) != 1) ++refused;
    }
  });
  for (int i = 0; i < 20; ++i) {
    const ZanxFormat format = FormatRecord(i % 2 ? 3 : 1, uint16_t(1 + i % 2), 44100 + 100 * i);
    EXPECT_EQ(zanx.setFormat(&format), 1);
  }
  stop = true;
  blocks.join();
  EXPECT_EQ(refused.load(), 0);
  const ZanxFormat format = FormatRecord(1, 2, 44100);
  ASSERT_EQ(zanx.setFormat(&format), 1);
  EXPECT_TRUE(RoundTrip(false, 2, 1000));
}

// Destroy waits for the block that runs and closes; the loop's calls are answered 0 after.
TEST_F(PlugInThreads, DestroyWhileAnotherThreadLoops) {
  std::atomic<int> done{0};
  std::thread blocks([&] {
    std::vector<int16_t> samples(2 * 4096);
    const ZanxBlock block{samples.data(), 4096};
    while (zanx.transform(&block) == 1) ++done;
  });
  while (done.load() < 10) std::this_thread::yield();
  EXPECT_EQ(zanx.destroy(0), 1);
  blocks.join();
  EXPECT_EQ(zanx.transform(nullptr), 0);
}

}  // namespace
