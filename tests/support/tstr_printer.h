// Lets GoogleTest print TStr values in failure messages.
#pragma once

#include <ostream>

#include "model/str.h"

inline void PrintTo(const TStr& s, std::ostream* os) { *os << '"' << s.CStr() << '"'; }
