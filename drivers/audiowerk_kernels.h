// The Audiowerk8 port's converter set (audiowerk_kernels.cpp).
#pragma once

#include "engine/sample_converters.h"

// Outputs: 8 channels into the card's area (1 to 4) and the port's second buffer (5 to 8).
// Inputs: 16-bit stereo from the port's input buffer, smoothed at factor 0.75.
const TConverterSet& Aw8Converters();
