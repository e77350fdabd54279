// Keys and modifier flags: the toolkit's key events as virtual keys and key data.
//
// The virtual key names the key by what it means (letters and digits by their character);
// the scan code in the key data names it by its place on the keyboard, which the
// computer-keyboard note source relies on. X11 reports the keyboard's scan code plus 8.
// Releases wait briefly for the press that would make them half of an auto-repeat pair.
#include <QKeyEvent>
#include <QTimer>

#include "platform/ui/window_qt.h"

namespace {

struct TKeyPair {
  int qtKey;
  unsigned vk;
};

// Keys whose virtual key is not their character. Letters and digits map to themselves.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Keys of the numeric keypad (reported with the keypad modifier).
constexpr TKeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},  {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Insert, VK_NUMPAD0},    {Qt::Key_Delete, VK_DECIMAL},
};

// Shifted digit characters of a US keyboard, so Shift+3 still names the key '3'.
constexpr TKeyPair kShiftedDigits[] = {
    {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

template <std::size_t N>
unsigned Lookup(const TKeyPair (&table)[N], int key) {
  for (const TKeyPair& pair : table) {
    if (pair.qtKey == key) return pair.vk;
  }
  return 0;
}

}  // namespace

unsigned VirtualKeyOf(const QKeyEvent& event) {
  int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + unsigned(key - Qt::Key_0);
    if (unsigned vk = Lookup(kKeypad, key)) return vk;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return unsigned(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return unsigned(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + unsigned(key - Qt::Key_F1);
  if (unsigned vk = Lookup(kKeys, key)) return vk;
  return Lookup(kShiftedDigits, key);
}

std::uint32_t KeyDataOf(const QKeyEvent& event, bool release) {
  quint32 native = event.nativeScanCode();
  std::uint32_t scan = native >= 8 ? (native - 8) & 0xFF : 0;
  std::uint32_t data = 1 | scan << 16;
  if (event.modifiers() & Qt::AltModifier) data |= KD_ALT;
  if (release) {
    data |= KD_REPEAT | KD_RELEASE;
  } else if (event.isAutoRepeat()) {
    data |= KD_REPEAT;
  }
  return data;
}

unsigned KeyStateFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// --- Auto-repeat pairs ---------------------------------------------------------------------------

namespace {

// The one release that waits (there is one keyboard).
struct TWaitingRelease {
  THandle window = 0;  // 0: none waits
  TInputEvent input;
  quint32 scanCode = 0;
  QTimer* timer = nullptr;
};

TWaitingRelease& Waiting() {
  static TWaitingRelease waiting;
  if (!waiting.timer) {
    waiting.timer = new QTimer;
    waiting.timer->setSingleShot(true);
    QObject::connect(waiting.timer, &QTimer::timeout, [] { key_release_hold::Deliver(); });
  }
  return waiting;
}

}  // namespace

bool key_release_hold::Take(TWindow& window, const QKeyEvent& event, TInputEvent& input) {
  TWaitingRelease& waiting = Waiting();
  const quint32 scanCode = event.nativeScanCode();
  if (input.Kind == TInputKind::KeyDown) {
    if (waiting.window && scanCode != 0 && scanCode == waiting.scanCode) {
      waiting.window = 0;
      waiting.timer->stop();
      input.KeyData |= KD_REPEAT;
    } else {
      Deliver();
    }
    return false;
  }
  Deliver();
  // A key without a scan code cannot be paired: its release goes at once.
  if (scanCode == 0) return false;
  waiting.window = window.GetHandle();
  waiting.input = input;
  waiting.scanCode = scanCode;
  waiting.timer->start(kWaitMs);
  return true;
}

void key_release_hold::Deliver() {
  TWaitingRelease& waiting = Waiting();
  if (!waiting.window) return;
  TWindow* window = TWindow::FromHandle(waiting.window);
  waiting.window = 0;
  waiting.timer->stop();
  if (window) TWindowBridge::DeliverInput(*window, waiting.input);
}
