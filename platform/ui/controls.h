// The standard controls: edits, check boxes, radio buttons, combo boxes, list boxes, static
// texts and pictures, buttons, group boxes and sliders.
//
// A control object stands for one control of a dialog template (found by its id when the
// dialog is set up) or for a control made in code (a combo box placed as a gadget). What the
// user does with a control reaches its parent as a notification (TControlNotify) through the
// parent's response table, the message WM_CONTROL_NOTIFY with the control id in WParam and
// the notification code in LParam.
//
// This header gives the shapes the dialogs and panels are written against; their
// implementation comes with the first of them.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "model/str.h"
#include "platform/ui/control.h"

// Notification message and codes.
inline constexpr unsigned WM_CONTROL_NOTIFY = WM_USER + 0x300;
enum class TControlNotify : int {
  Clicked = 0,       // buttons, check boxes, radio buttons
  SelectionChanged,  // combo and list boxes
  TextChanged,       // edits
  Scrolled,          // sliders: the thumb moved (tracking)
  ScrollEnded,       // sliders: the movement ended
};

class TEdit : public TControl {
 public:
  // A control of the parent dialog's template, `textLimit` characters at most.
  TEdit(TWindow* parent, int id, int textLimit);
  void SetText(const TStr& text);
  // At most `max` - 1 characters (the classic buffer size).
  TStr GetText(int max) const;
  // Readable and selectable, but not editable.
  void SetReadOnly(bool readOnly);
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWindow* parent, int id);
  void SetCheck(bool checked);
  bool GetCheck() const;
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id);
};

class TComboBox : public TControl {
 public:
  // A control of the parent dialog's template (a drop-down list).
  TComboBox(TWindow* parent, int id, int textLimit);
  // A drop-down list made in code, `w` pixels wide with a list `listHeight` pixels high.
  TComboBox(TWindow* parent, int id, int x, int y, int w, int listHeight);
  void ClearList();
  int AddString(const TStr& text);  // returns the index
  int GetCount() const;
  // -1: no selection.
  void SetSelIndex(int index);
  int GetSelIndex() const;
  void SetText(const TStr& text);
  TStr GetText() const;
};

// A list whose entries each carry a 32-bit data word; multiple selection where the template
// says so.
class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int id);
  void ClearList();
  int AddString(const TStr& text);  // appends; returns the index
  bool DeleteString(int index);
  int GetCount() const;
  TStr GetString(int index) const;
  void SetItemData(int index, std::uint32_t data);
  std::uint32_t GetItemData(int index) const;
  void SetSel(int index, bool selected);
  bool GetSel(int index) const;
  std::vector<int> GetSelIndexes() const;
};

// A static text, or a picture when given a bitmap resource.
class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id);
  void SetText(const TStr& text);
  void SetBitmap(int bitmapId);
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id);
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id);
};

// A horizontal slider (track bar) with a range and tick marks.
class TSlider : public TControl {
 public:
  TSlider(TWindow* parent, int id);
  void SetRange(int min, int max);
  void SetTicFreq(int frequency);
  void SetPosition(int position);
  int GetPosition() const;
};
