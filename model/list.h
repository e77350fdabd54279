// The program's intrusive, doubly linked list and the owning pointer for interface objects.
//
// Members derive from TLink and belong to at most one list at a time; the list owns them and
// deletes what it still holds when it is flushed with delete or destroyed. Undo records, the
// dialog base's control wrappers and the structure window's library commands live in such
// lists. Objects made by factories are held in an IPtr, which releases them through Destroy.
#pragma once

#include <utility>

class TLink;

class ILink {
 public:
  virtual TLink* Next() const = 0;
  virtual TLink* Prev() const = 0;
  virtual bool HasPrev() const = 0;
  virtual ~ILink() = default;
  virtual void Destroy() = 0;
};

class TLink : public virtual ILink {
 public:
  TLink() = default;
  TLink(const TLink&) = delete;
  TLink& operator=(const TLink&) = delete;

  TLink* Next() const override { return next; }
  TLink* Prev() const override { return prev; }
  bool HasPrev() const override { return prev != nullptr; }
  void Destroy() override { delete this; }

 private:
  friend class TList;
  TLink* next = nullptr;
  TLink* prev = nullptr;
};

class IList {
 public:
  virtual void AddFirst(TLink* member) = 0;
  // Moves every member of `other` in front of this list's members; `other` ends empty.
  virtual void AddListFirst(IList& other) = 0;
  virtual void AddLast(TLink* member) = 0;
  // Moves every member of `other` behind this list's members; `other` ends empty.
  virtual void AddListLast(IList& other) = 0;
  // Unlinks a member of this list (membership is the caller's promise, not tested).
  virtual void Remove(TLink* member) = 0;
  virtual TLink* RemoveFirst() = 0;  // null when empty
  virtual TLink* RemoveLast() = 0;   // null when empty
  virtual void Flush() = 0;          // unlinks every member without deleting it
  virtual void FlushDelete() = 0;    // unlinks and deletes every member
  virtual bool IsEmpty() const = 0;
  virtual int Count() const = 0;
  virtual TLink* First() const = 0;
  virtual TLink* Last() const = 0;
  virtual ~IList() = default;
  virtual void Destroy() = 0;
};

class TList : public virtual IList {
 public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() override;

  void AddFirst(TLink* member) override;
  void AddListFirst(IList& other) override;
  void AddLast(TLink* member) override;
  void AddListLast(IList& other) override;
  void Remove(TLink* member) override;
  TLink* RemoveFirst() override;
  TLink* RemoveLast() override;
  void Flush() override;
  void FlushDelete() override;
  bool IsEmpty() const override { return count == 0; }
  int Count() const override { return count; }
  TLink* First() const override { return first; }
  TLink* Last() const override { return last; }
  void Destroy() override { delete this; }

 private:
  TLink* first = nullptr;
  TLink* last = nullptr;
  int count = 0;
};

// A new empty list; the caller holds it in an IPtr<IList> or releases it with Destroy.
IList* CreateList();

// The only owner of an interface object: releases it through Destroy when it goes out of scope
// or is reset. Moves, never copies.
template <class T>
class IPtr {
 public:
  IPtr() = default;
  explicit IPtr(T* object) : object(object) {}
  IPtr(IPtr&& other) noexcept : object(other.Release()) {}
  IPtr& operator=(IPtr&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  IPtr(const IPtr&) = delete;
  IPtr& operator=(const IPtr&) = delete;
  ~IPtr() { Reset(); }

  T* operator->() const { return object; }
  T& operator*() const { return *object; }
  T* Get() const { return object; }
  explicit operator bool() const { return object != nullptr; }

  // Hands the object to the caller, who must release it.
  T* Release() { return std::exchange(object, nullptr); }
  // Releases the held object and takes `replacement`.
  void Reset(T* replacement = nullptr) {
    T* old = std::exchange(object, replacement);
    if (old) old->Destroy();
  }

 private:
  T* object = nullptr;
};
