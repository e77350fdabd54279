// IAw8Port and IZanBoardPort: what the settings dialogs "AudioWerk 8 Properties" and "ZanBoard
// Properties" do with their ports.
//
// The dialogs change the running port through these operations, so the user hears each change
// while the dialog is open; tests drive the dialogs with fake ports. User-interface thread.
#pragma once

#include <cstdint>

class IAw8Port {
 public:
  // 1 analog inputs, 0 digital; any other argument counts as 0.
  virtual void SetAnalogInput(uint8_t analog) = 0;
  virtual uint8_t GetAnalogInput() const = 0;
  // Frames per card buffer, 1 .. 4410 (more is limited, less ignored).
  virtual void SetBufferLen(int frames) = 0;
  virtual int GetBufferLen() const = 0;
  // 1 safe mode, 0 fast mode.
  virtual void SetMode(uint8_t mode) = 0;
  virtual uint8_t GetMode() const = 0;

 protected:
  ~IAw8Port() = default;
};

class IZanBoardPort {
 public:
  // True while the board plays one output per frame.
  virtual bool IsSingle() const = 0;
  // Non-zero: one output; 0: two (on a board that has two).
  virtual void SetSingle(int single) = 0;

 protected:
  ~IZanBoardPort() = default;
};
