// The string table: texts looked up by number (tool tips and hints of commands and gadgets).
//
// A string "Show hints\nShow Hints (Ctrl+H)" holds the hint before the newline and the tool tip
// after it.
//
// User-interface thread only.
#pragma once

#include <span>

#include "base/str.h"
#include "platform/ui/dialog_types.h"

// Makes the strings findable by number. The table is not copied and must stay valid for the
// life of the process (constant data does); a later entry of a number replaces an earlier one.
void RegisterStringResources(std::span<const TStringResource> strings);
// The registered text of `id`; empty when there is none.
TStr LoadStringResource(int id);
// The part of the text of `id` after its first newline (a tool tip); empty without one.
TStr LoadToolTip(int id);
