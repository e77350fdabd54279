// Response tables: how windows and the application bind messages and commands to handlers.
//
// A class that handles messages keeps one constant table of entries: a message number with
// its handler, a command id (or a range of ids) with its handler, or a command enabler (a
// handler that says whether a command is available, checked, and what its menu text is). It
// overrides Find to search its own table first and then its bases' tables (FindInTables), so a
// derived class overrides its bases entry by entry:
//
//   class TMyWindow : public virtual TWindow {
//     bool Find(TEventInfo& info) override;
//     void CmSave();
//     void CeSave(TCommandEnabler& ce);
//     void EvMyMessage(TMsg& msg);
//     static const TResponseTable<TMyWindow>::TEntry Table[];
//   };
//   const TResponseTable<TMyWindow>::TEntry TMyWindow::Table[] = {
//     TResponseTable<TMyWindow>::Command<&TMyWindow::CmSave>(1003),
//     TResponseTable<TMyWindow>::Enabler<&TMyWindow::CeSave>(1003),
//     TResponseTable<TMyWindow>::Message<&TMyWindow::EvMyMessage>(WM_USER + 10),
//   };
//   bool TMyWindow::Find(TEventInfo& info) {
//     return FindInTables<TWindow>(this, Table, info);
//   }
//
// Handlers are members of the class or of any of its bases: a message handler takes TMsg&, a
// command handler nothing or the command id (int), an enabler TCommandEnabler&. The table's
// definition must come before the definition of Find, which needs its size.
//
// User-interface thread only.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/ui/messages.h"

// Asks whether a command is available before a menu opens or an accelerator fires. Routing
// hands it to the first handler that has an enabler entry for its id; the receivers of
// the answer (a menu item, a tool-bar button) derive from it.
class TCommandEnabler {
 public:
  explicit TCommandEnabler(int id) : id(id) {}
  virtual ~TCommandEnabler() = default;

  int GetId() const { return id; }
  // Each call marks the enabler as handled.
  virtual void Enable(bool enable = true);
  virtual void SetText(const char* text);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int state);

  bool WasHandled() const { return handled; }
  bool IsEnabled() const { return enabled; }
  int GetCheck() const { return check; }

 protected:
  void MarkHandled() { handled = true; }

 private:
  int id;
  bool handled = false;
  bool enabled = true;
  int check = 0;
};

enum class TEventKind { Message, Command, Enable };

// What is being dispatched. Find fills Self and Thunk when it finds an entry.
struct TEventInfo {
  TEventKind Kind = TEventKind::Message;
  unsigned Msg = WM_NULL;  // for Message
  int Id = 0;              // for Command and Enable

  void* Self = nullptr;
  void (*Thunk)(void* self, TEventInfo& info) = nullptr;

  // The arguments of the call, set by the dispatcher.
  TMsg* Message = nullptr;
  TCommandEnabler* Enabler = nullptr;

  // Calls the handler that Find found.
  void Call() { Thunk(Self, *this); }
};

class TEventHandler {
 public:
  virtual ~TEventHandler() = default;
  // Looks for an entry for `info` in this class's table, then in its bases' tables.
  virtual bool Find(TEventInfo& info);
};

template <class T>
class TResponseTable {
 public:
  struct TEntry {
    TEventKind Kind;
    unsigned Msg;
    int First;
    int Last;
    void (*Thunk)(void* self, TEventInfo& info);

    bool Matches(const TEventInfo& info) const {
      if (info.Kind != Kind) return false;
      if (Kind == TEventKind::Message) return info.Msg == Msg;
      return First <= info.Id && info.Id <= Last;
    }
  };

  template <auto F>
  static constexpr TEntry Message(unsigned msg) {
    return {TEventKind::Message, msg, 0, 0, &MessageThunk<F>};
  }
  template <auto F>
  static constexpr TEntry Command(int id) {
    return {TEventKind::Command, WM_COMMAND, id, id, &CommandThunk<F>};
  }
  template <auto F>
  static constexpr TEntry CommandRange(int first, int last) {
    return {TEventKind::Command, WM_COMMAND, first, last, &CommandThunk<F>};
  }
  template <auto F>
  static constexpr TEntry Enabler(int id) {
    return {TEventKind::Enable, WM_COMMAND, id, id, &EnablerThunk<F>};
  }
  template <auto F>
  static constexpr TEntry EnablerRange(int first, int last) {
    return {TEventKind::Enable, WM_COMMAND, first, last, &EnablerThunk<F>};
  }

 private:
  template <auto F>
  static void MessageThunk(void* self, TEventInfo& info) {
    (static_cast<T*>(self)->*F)(*info.Message);
  }
  template <auto F>
  static void CommandThunk(void* self, TEventInfo& info) {
    T* object = static_cast<T*>(self);
    if constexpr (std::is_invocable_v<decltype(F), T*, int>) {
      (object->*F)(info.Id);
    } else {
      (object->*F)();
    }
  }
  template <auto F>
  static void EnablerThunk(void* self, TEventInfo& info) {
    (static_cast<T*>(self)->*F)(*info.Enabler);
  }
};

// Searches `table` for `info`; on a match binds the handler to `self` and returns true.
template <class T, std::size_t N>
bool SearchTable(T* self, const typename TResponseTable<T>::TEntry (&table)[N], TEventInfo& info) {
  for (const auto& entry : table) {
    if (entry.Matches(info)) {
      info.Self = self;
      info.Thunk = entry.Thunk;
      return true;
    }
  }
  return false;
}

// The body of a Find: `self`'s own table first, then the Find of each base named, in order.
template <class... TBases, class T, std::size_t N>
bool FindInTables(T* self, const typename TResponseTable<T>::TEntry (&table)[N], TEventInfo& info) {
  return SearchTable(self, table, info) || (self->TBases::Find(info) || ...);
}
