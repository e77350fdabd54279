// The board port's converter sets (zanboard_kernels.cpp): output only, in the board's
// unsigned format, one word per frame (single) or two (double, input 1 first).
#pragma once

#include <cstdint>

#include "engine/sample_converters.h"

const TConverterSet& BoardSingleConverters();
const TConverterSet& BoardDoubleConverters();

// An engine value (gain applied, weighted) as a board word: trunc(v * 32768 + 32767.25),
// limited to 0 .. 65535 (raising the output clip flag); NaN gives 32767, silence.
uint16_t ToBoardWord(float v, TEngineCore& engine);
