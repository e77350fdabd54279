// Lets GoogleTest print TStr values in failure messages.
#pragma once

#include <ostream>

#include "base/str.h"

inline void PrintTo(const TStr& s, std::ostream* os) { *os << '"' << s.CStr() << '"'; }
