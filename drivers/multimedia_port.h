// IMultiMediaPort: what the "Soundcard Properties" dialog does with the sound-card port.
//
// The dialog changes the running port through these operations, so the user hears each change
// while the dialog is open; tests drive the dialog with a fake port. Delays and resolution are
// in ms; indices are positions in the port's input and output lists (0: "None").
// User-interface thread.
#pragma once

#include "base/str.h"

class IMultiMediaPort {
 public:
  virtual int GetResolution() const = 0;
  virtual void SetResolution(int ms) = 0;
  virtual int GetInDelay() const = 0;
  virtual void SetInDelay(int ms) = 0;
  virtual int GetOutDelay() const = 0;
  virtual void SetOutDelay(int ms) = 0;
  // Mean lag in ms since the last call; each call starts a new mean.
  virtual int GetAvgInLatency() = 0;
  virtual int GetAvgOutLatency() = 0;
  virtual int GetNumInputDevices() const = 0;
  virtual int GetInputIndex() const = 0;
  virtual TStr GetInputName(int i) const = 0;
  // 1 when the port now uses device `i`; 0 when it had to fall back.
  virtual int SetInputIndex(int i) = 0;
  virtual int GetNumOutputDevices() const = 0;
  virtual int GetOutputIndex() const = 0;
  virtual TStr GetOutputName(int i) const = 0;
  virtual int SetOutputIndex(int i) = 0;
  // While set, the chosen input runs even without an Audio In module.
  virtual void SetInputForced(int forced) = 0;
  // Underruns of the devices since they were opened.
  virtual int GetUnderruns() const = 0;
  // Dropouts since the devices were opened: the underruns, and the blocks handed over while
  // the output had all but run dry (through a sound server most dropouts show only so).
  virtual int GetDropouts() const = 0;
  // Whether the audio threads run at real-time priority, and if not why (RealTimeLine).
  virtual TStr GetRealTimeText() const = 0;

 protected:
  ~IMultiMediaPort() = default;
};
