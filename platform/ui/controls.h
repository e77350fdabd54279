// The standard controls: edits, check boxes, radio buttons, combo boxes, list boxes, static
// texts and pictures, buttons and sliders.
//
// A control object stands for one control of a dialog template (made with the dialog and the
// id, attached when the dialog is set up; using it before that does nothing and reads empty
// values) or for a control made in code (a combo box placed as a gadget). What the user does
// with a control reaches its parent as a notification (TControlNotify) through the parent's
// response table, the message WM_CONTROL_NOTIFY with the control id in WParam and the
// notification code in LParam. Text limits count characters.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "platform/ui/control.h"

class TFont;

// Notification message and codes.
inline constexpr unsigned WM_CONTROL_NOTIFY = WM_USER + 0x300;
enum class TControlNotify : int {
  Clicked = 0,       // buttons, check boxes, radio buttons
  SelectionChanged,  // combo and list boxes
  TextChanged,       // edits
  Scrolled,          // sliders: the thumb moved (tracking)
  ScrollEnded,       // sliders: the movement ended (a drag released; a key or click at once)
};

// A one-line or multi-line edit (as the template says).
class TEdit : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  // A control of the parent dialog's template, `textLimit` characters at most (0: no limit).
  TEdit(TWindow* parent, int id, int textLimit);
  // An edit made in code at (x, y) with size (w, h); `multiLine` makes it a text area.
  TEdit(TWindow* parent, int id, int x, int y, int w, int h, bool multiLine);
  void SetText(const TStr& text);
  TStr GetText() const;
  // Most characters the user can enter; a longer text set by SetText is kept whole.
  void SetTextLimit(int limit);
  // Readable and selectable, but not editable.
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  // Selects the whole text.
  void SelectAll();
  // Puts `text` in place of the selection (at the end when nothing is selected and the
  // cursor stands there).
  void ReplaceSelection(const TStr& text);
  void MoveCursorToEnd();

 protected:
  QWidget* MakeControl() override;

 private:
  int textLimit = 0;
  bool multiLine = false;
};

class TCheckBox : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  TCheckBox(TWindow* parent, int id);
  void SetCheck(bool checked);
  bool GetCheck() const;
};

// A radio button; unchecking the checked button of its run leaves none checked.
class TRadioButton : public TCheckBox {
 public:
  bool Accepts(const QWidget& control) const override;
  TRadioButton(TWindow* parent, int id);
};

class TComboBox : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  // A control of the parent dialog's template.
  TComboBox(TWindow* parent, int id);
  // A drop-down list made in code, `w` pixels wide, showing about `listHeight` pixels of list.
  TComboBox(TWindow* parent, int id, int x, int y, int w, int listHeight);
  void ClearList();
  int AddString(const TStr& text);  // returns the index
  int GetCount() const;
  TStr GetString(int index) const;
  // -1: no selection.
  void SetSelIndex(int index);
  int GetSelIndex() const;
  void SetText(const TStr& text);
  TStr GetText() const;

 protected:
  QWidget* MakeControl() override;
  // The list as a control bar's gadget: in `font`, at least as wide as asked or as its longest
  // entry, a selection routed as the command of its id from the bar's frame. For the
  // MakeControl of a gadget made with the bar as parent.
  QWidget* MakeGadgetControl(const TFont& font);

 private:
  int listHeight = 0;
};

// A list whose entries each carry a 32-bit data word; multiple selection where the template
// says so.
class TListBox : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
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

// A static text, or a picture when given an image resource.
class TStatic : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  TStatic(TWindow* parent, int id);
  void SetText(const TStr& text);
  TStr GetText() const;
  // False when the resource does not exist (the control keeps what it showed).
  bool SetBitmap(int bitmapId);
};

class TButton : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  TButton(TWindow* parent, int id);
  void SetText(const TStr& text);
};

// A horizontal slider (track bar) with a range and tick marks.
class TSlider : public TControl {
 public:
  bool Accepts(const QWidget& control) const override;
  TSlider(TWindow* parent, int id);
  void SetRange(int min, int max);
  void SetTicFreq(int frequency);
  void SetPosition(int position);
  int GetPosition() const;
};
