// Record types of the dialog templates and of the string table.
//
// A dialog template gives a dialog's contents, never its pixels: its caption and its groups
// of controls, each control with its kind, id, text and a few hints (most characters, width
// in average characters, lines). The user interface lays the groups out with the desktop's
// font, so texts are never clipped. A group with a title gets a frame; a group flagged
// kNewColumn starts a new column to the right of the groups before it. Groups are spans, so
// several templates can share the same rows. The numbers of the program's templates and
// controls are named in resources/control_ids.h.
//
//   constexpr TDialogItem kRows[] = {
//       {.kind = TDialogItemKind::Edit, .id = kIdcPortLabel, .text = "Label", .limit = 31},
//       {.kind = TDialogItemKind::CheckBox, .id = kIdcPortMute, .text = "Mute"},
//       {.kind = TDialogItemKind::PushButton, .id = IDOK, .text = "OK"},
//   };
//   constexpr TDialogGroup kGroups[] = {{.items = kRows}};
//   constexpr TDialogTemplate kTemplate = {
//       .id = kDlgPortProperties, .caption = "PortProperties", .groups = kGroups};
//
// The string table maps a number to a text; a gadget's tool tip is the part after "\n".
#pragma once

#include <span>

// The kinds of template controls.
enum class TDialogItemKind : unsigned char {
  Static,              // a text line of its own; with a width, wrapped within it
  Picture,             // text: the image resource number ("22003")
  Edit,                // text: the row label
  MultiLineEdit,       // text: the row label; lines: rows shown
  CheckBox,            // text: the caption
  RadioButton,         // text: the caption; kGroupStart begins a run of exclusive buttons
  PushButton,          // IDOK (1) and IDCANCEL (2) go to the dialog's button row
  DefPushButton,       // a push button that is the default instead of OK
  ComboBox,            // an editable drop-down; text: the row label
  DropDownList,        // a drop-down list; text: the row label
  ListBox,             // text: the row label; lines: rows shown
  MultiSelectListBox,  // as ListBox, several entries selectable
  Slider               // a horizontal slider; text: the row label
};

// Flags of a control.
inline constexpr unsigned kItemReadOnly = 0x1;    // edits: readable, not editable
inline constexpr unsigned kItemDisabled = 0x2;    // greyed
inline constexpr unsigned kItemSameRow = 0x4;     // continues the row of the control before
inline constexpr unsigned kItemGroupStart = 0x8;  // radio buttons: begins a new run

struct TDialogItem {
  TDialogItemKind kind = TDialogItemKind::Static;
  int id = -1;  // -1 for controls nobody addresses
  const char* text = nullptr;
  unsigned flags = 0;
  int limit = 0;  // edits and combo boxes: most characters (0: no limit of the template's)
  int width = 0;  // in average characters (0: what the layout gives)
  int lines = 0;  // multi-line edits and list boxes: rows shown (0: a few)
};

// Flags of a group.
inline constexpr unsigned kGroupNewColumn = 0x1;

struct TDialogGroup {
  const char* title = nullptr;  // null or empty: no frame
  unsigned flags = 0;
  std::span<const TDialogItem> items;
};

struct TDialogTemplate {
  int id = 0;
  const char* caption = nullptr;  // null: a window without caption
  std::span<const TDialogGroup> groups;
};

// One entry of the string table.
struct TStringResource {
  int id;
  const char* text;
};

// One picture: encoded image data (SVG, PNG) registered under its number.
struct TImageResource {
  int id;
  const unsigned char* data;
  unsigned long size;
};
