// TNoAudio: the silent driver's start rate.
#include "engine/no_audio.h"

TNoAudio::TNoAudio(KEnsemble& ensemble) : TAudioInOut(ensemble) {
  SetStartRate(33075.0f, 0.75f);
}
