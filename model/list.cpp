// TList: the intrusive doubly linked list of TLink members.
#include "model/list.h"

IList* CreateList() { return new TList; }

TList::~TList() { FlushDelete(); }

void TList::AddFirst(TLink* member) {
  member->prev = nullptr;
  member->next = first;
  if (first) first->prev = member;
  first = member;
  if (!last) last = member;
  ++count;
}

void TList::AddLast(TLink* member) {
  member->next = nullptr;
  member->prev = last;
  if (last) last->next = member;
  last = member;
  if (!first) first = member;
  ++count;
}

// Joining moves the members one by one, so that each belongs to exactly one list afterwards
// and the other list can be flushed or destroyed safely. Joining a list to itself does nothing.
void TList::AddListFirst(IList& other) {
  if (&other == this) return;
  while (TLink* member = other.RemoveLast()) AddFirst(member);
}

void TList::AddListLast(IList& other) {
  if (&other == this) return;
  while (TLink* member = other.RemoveFirst()) AddLast(member);
}

void TList::Remove(TLink* member) {
  if (member->prev) {
    member->prev->next = member->next;
  } else {
    first = member->next;
  }
  if (member->next) {
    member->next->prev = member->prev;
  } else {
    last = member->prev;
  }
  member->next = member->prev = nullptr;
  --count;
}

TLink* TList::RemoveFirst() {
  TLink* member = first;
  if (member) Remove(member);
  return member;
}

TLink* TList::RemoveLast() {
  TLink* member = last;
  if (member) Remove(member);
  return member;
}

void TList::Flush() {
  while (RemoveFirst()) {
  }
}

void TList::FlushDelete() {
  while (TLink* member = RemoveFirst()) delete member;
}
