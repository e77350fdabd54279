// IDlgCtrl and TDlgCtrl: the control wrappers of TDlg, and their six kinds.
//
// A wrapper pairs one control of a dialog template with the value it edits: it writes the
// value into the control when the dialog is set up (TransferIn), reads it back on OK
// (TransferOut, enabled wrappers only), says whether the value changed (never cleared once
// set) and checks it against its range (IsValid, GetErrorText). The factories make a wrapper
// and its control object for a dialog and return the kind's interface; AddCtrl hands the
// wrapper to the dialog, which owns it. The caller keeps the interface to read the value after
// the dialog closed, while the dialog object lives.
//
// The kinds: text edits (IDlgStr), integer and real edits (IDlgInt, IDlgReal, free text checked
// on OK), check boxes (IDlgBoolean), runs of radio buttons (IDlgSwitch) and drop-down lists
// (IDlgMenu). A number edit whose whole text is not a number ("abc", "12abc", empty, "nan",
// "inf", beyond the float range) is invalid: OK then names the field as its template row does
// and keeps the dialog open, instead of turning the text into 0 or keeping the old value
// unseen. Numbers out of the bounds are named with the wrapper's label and bounds.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "base/str.h"
#include "model/list.h"

class IDlg;
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioButton;

// The bound of an integer edit that is not checked.
inline constexpr int kNoIntBound = -2147483647 - 1;
// The bound of a real edit that is not checked (the largest float, bits 0x7F7FFFFF).
inline constexpr float kNoRealBound = 3.40282347e38f;
// Most characters an edit takes from the user (a longer held text stays whole).
inline constexpr int kDlgTextLimit = 3999;

class IDlgCtrl : public virtual ILink {
 public:
  virtual int IsEnabled() = 0;
  virtual int IsChanged() = 0;
  virtual void TransferIn() = 0;
  virtual void TransferOut() = 0;
  virtual int IsValid() = 0;
  virtual TStr GetErrorText() = 0;
};

class IDlgStr : public virtual IDlgCtrl {
 public:
  virtual void SetText(const TStr& text) = 0;
  virtual TStr GetText() = 0;
};

class IDlgInt : public virtual IDlgStr {
 public:
  virtual int GetValue() = 0;
  virtual TStr GetLabel() = 0;
  virtual int GetMin() = 0;
  virtual int GetMax() = 0;
};

class IDlgReal : public virtual IDlgStr {
 public:
  virtual float GetValue() = 0;
  virtual TStr GetLabel() = 0;
  virtual float GetMin() = 0;
  virtual float GetMax() = 0;
};

class IDlgBoolean : public virtual IDlgCtrl {
 public:
  virtual int GetValue() = 0;
};

class IDlgSwitch : public virtual IDlgCtrl {
 public:
  virtual int GetValue() = 0;
};

class IDlgMenu : public virtual IDlgCtrl {
 public:
  // Empties the list (the selection stays as stored).
  virtual void Clear() = 0;
  virtual void AddString(const TStr& text) = 0;
  // Stores and selects entry `index` (-1: none).
  virtual void SetValue(int index) = 0;
  virtual int GetValue() = 0;
};

class TDlgCtrl : public TLink, public virtual IDlgCtrl {
 public:
  explicit TDlgCtrl(int enabled) : enabled(enabled) {}
  void TransferIn() override {}
  void TransferOut() override {}
  TStr GetErrorText() override { return TStr(); }
  int IsEnabled() override { return enabled; }
  int IsChanged() override { return changed; }
  // Puts the keyboard focus into the control (edits also select their text).
  virtual void Focus() {}

 protected:
  void MarkChanged() { changed = 1; }

 private:
  int enabled;
  int changed = 0;
};

// A text edit, limited to kDlgTextLimit typed characters; read-only when not enabled.
class TDlgStr : public TDlgCtrl, public virtual IDlgStr {
 public:
  TDlgStr(IDlg& dialog, int id, int enabled, const TStr& text);
  void TransferIn() override;
  // Takes the edit's text when it differs (case-sensitive) from the held one.
  void TransferOut() override;
  int IsValid() override { return 1; }
  void Focus() override;
  void SetText(const TStr& newText) override { text = newText; }
  TStr GetText() override { return text; }

 protected:
  TStr text;
  TStr rowText;  // the template row's text beside the edit (empty: none)

 private:
  TEdit* edit;
};

// What the integer and real edits share: the value held, its label and bounds, and the check
// on OK with its message. `T` is int (IDlgInt) or float (IDlgReal).
template <class T, class IFace>
class TDlgNumber : public TDlgStr, public virtual IFace {
 public:
  TDlgNumber(IDlg& dialog, int id, int enabled, T value, const TStr& label, T min, T max)
      : TDlgStr(dialog, id, enabled, TStr()), value(value), label(label), min(min), max(max) {}
  // A number within the bounds (those at kNoIntBound or kNoRealBound bound nothing).
  int IsValid() override;
  TStr GetErrorText() override;
  T GetValue() override { return value; }
  TStr GetLabel() override { return label; }
  T GetMin() override { return min; }
  T GetMax() override { return max; }

 protected:
  T value;
  TStr label;
  T min, max;
  bool isNumber = true;  // the last text read was a number (a whole one for int)
};

// An integer edit: free text, read on OK as a whole number (saturated to 32 bits) and checked
// against the bounds; a text that is not a number is invalid and leaves the value as held.
class TDlgInt : public TDlgNumber<int, IDlgInt> {
 public:
  using TDlgNumber::TDlgNumber;
  void TransferIn() override;
  void TransferOut() override;
};

// A real edit: free text, read on OK when it changed and checked against the bounds; a text
// that is not a number within the float range is invalid and leaves the value as held.
class TDlgReal : public TDlgNumber<float, IDlgReal> {
 public:
  using TDlgNumber::TDlgNumber;
  void TransferIn() override;
  void TransferOut() override;
};

// A check box, greyed when not enabled.
class TDlgBoolean : public TDlgCtrl, public virtual IDlgBoolean {
 public:
  TDlgBoolean(IDlg& dialog, int id, int enabled, int value);
  void TransferIn() override;
  void TransferOut() override;
  int IsValid() override { return 1; }
  int GetValue() override { return value; }

 private:
  TCheckBox* box;
  int value;
};

// A run of radio buttons with consecutive ids; with none checked the index stays as held.
class TDlgSwitch : public TDlgCtrl, public virtual IDlgSwitch {
 public:
  TDlgSwitch(IDlg& dialog, int firstId, int enabled, int count, int index);
  void TransferIn() override;
  void TransferOut() override;
  int IsValid() override { return 1; }
  int GetValue() override { return index; }

 private:
  std::vector<TRadioButton*> buttons;
  int index;
};

// A drop-down list; with nothing selected the index stays as held.
class TDlgMenu : public TDlgCtrl, public virtual IDlgMenu {
 public:
  TDlgMenu(IDlg& dialog, int id);
  void TransferIn() override;
  void TransferOut() override;
  int IsValid() override { return 1; }
  void Clear() override;
  void AddString(const TStr& text) override;
  void SetValue(int newIndex) override;
  int GetValue() override { return index; }

 private:
  TComboBox* combo;
  std::vector<TStr> entries;
  int index = -1;
};

// The message of a number field whose text is not a number: "Value of '<label>' has to be a
// whole number." (`whole`) or "... a number.".
TStr NotANumberText(const TStr& label, bool whole);
// Refuses a number field as the dialog's OK does: the focus into `edit` with its text
// selected, then a message box with `message`.
void RefuseEdit(TEdit& edit, const TStr& message);

IDlgStr* CreateDlgStr(IDlg& dialog, int id, int enabled, const TStr& text);
IDlgInt* CreateDlgInt(IDlg& dialog, int id, int enabled, int value, const TStr& label, int min,
                      int max);
IDlgReal* CreateDlgReal(IDlg& dialog, int id, int enabled, float value, const TStr& label,
                        float min, float max);
IDlgBoolean* CreateDlgBoolean(IDlg& dialog, int id, int enabled, int value);
// `count` buttons (at most 20) with the ids firstId .. firstId + count - 1.
IDlgSwitch* CreateDlgSwitch(IDlg& dialog, int firstId, int enabled, int count, int index);
// Always enabled; the list starts empty and with no selection (-1).
IDlgMenu* CreateDlgMenu(IDlg& dialog, int id);
