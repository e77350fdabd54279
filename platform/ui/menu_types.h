// Record types of the menu and accelerator tables.
//
// Menus and accelerator tables are constant data looked up by resource number. A menu table
// lists its lines in order: an item (text and command id), a separator, or a pop-up whose
// lines follow until its matching end line, so nesting reads as it shows:
//
//   constexpr TMenuRecord kFileMenu[] = {
//       MenuPopup("&File"),
//         MenuItem("&New", kCmNew),
//         MenuSeparator(),
//         MenuItem("E&xit", kCmExit),
//       MenuEnd(),
//   };
//
// (Tables sit between "clang-format off" and "on" comments so that the indentation stays.)
// An accelerator table maps a virtual key (key_codes.h) with a set of modifier keys to a command
// id. The ids of the commands and of the tables are named in command_ids.h.
#pragma once

#include <span>

enum class TMenuLine : unsigned char { Item, Separator, Popup, End };

// Initial states of a menu line (the classic menu flag values).
inline constexpr unsigned kMenuGrayed = 0x0001;
inline constexpr unsigned kMenuChecked = 0x0008;
inline constexpr unsigned kMenuDefault = 0x1000;

struct TMenuRecord {
  TMenuLine line;
  const char* text;  // "&" marks the mnemonic; text after "\t" shows the key at the right
  int id;            // the command id of an item
  unsigned state;    // kMenu flags
};

constexpr TMenuRecord MenuItem(const char* text, int id, unsigned state = 0) {
  return {TMenuLine::Item, text, id, state};
}
constexpr TMenuRecord MenuSeparator() {
  return {TMenuLine::Separator, "", 0, 0};
}
constexpr TMenuRecord MenuPopup(const char* text, unsigned state = 0) {
  return {TMenuLine::Popup, text, 0, state};
}
constexpr TMenuRecord MenuEnd() {
  return {TMenuLine::End, "", 0, 0};
}

struct TMenuResource {
  int id;
  std::span<const TMenuRecord> lines;
};

// Modifier flags of an accelerator (the classic values); an entry matches only its exact set.
inline constexpr unsigned char FVIRTKEY = 0x01;  // the key is a virtual key (always set here)
inline constexpr unsigned char FSHIFT = 0x04;
inline constexpr unsigned char FCONTROL = 0x08;
inline constexpr unsigned char FALT = 0x10;

struct TAccelRecord {
  unsigned char flags;  // FVIRTKEY plus modifiers
  unsigned short key;   // virtual key ('A'-'Z' and '0'-'9' are their characters)
  int command;
};

struct TAccelResource {
  int id;
  std::span<const TAccelRecord> entries;
};
