// Fuzz target of the WAV reader: any bytes go through the header walk and, when the header is
// accepted, the conversion into one of the four buffer layouts.
//
// Besides the sanitizers' own findings it checks the reader's promises: an accepted header
// describes data that the input really holds (so the caller's allocation is bounded by the
// input), and reading that data then never comes short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWavReader reader(NewRiffMemoryReader(std::vector<uint8_t>(data, data + size)));
  const TWavFault fault = reader.ReadHeader();
  if (WavReadMessages(fault, "fuzz.wav").empty() != (fault == TWavFault::kNone)) std::abort();
  if (fault != TWavFault::kNone) return 0;

  const TWavInfo& info = reader.Info();
  const uint64_t frameBytes = static_cast<uint64_t>(info.channels) * (info.bits / 8);
  if (info.frames == 0 || info.frames * frameBytes > size) std::abort();

  static constexpr TSampleLayout kLayouts[] = {{16, 1}, {16, 2}, {32, 1}, {32, 2}};
  const TSampleLayout layout = kLayouts[size % 4];
  const size_t values = static_cast<size_t>(info.frames) * static_cast<size_t>(layout.channels);
  std::vector<uint8_t> out(values * static_cast<size_t>(layout.bits / 8));
  if (reader.ReadData(out.data(), layout) != TWavFault::kNone) std::abort();
  reader.Close();
  return 0;
}
