// The base of response tables and the default behaviour of command enablers.
#include "platform/ui/response.h"

void TCommandEnabler::Enable(bool enable) {
  enabled = enable;
  MarkHandled();
}

void TCommandEnabler::SetText(const char*) {
  MarkHandled();
}

void TCommandEnabler::SetCheck(int state) {
  check = state;
  MarkHandled();
}

bool TEventHandler::Find(TEventInfo&) {
  return false;
}
