// TList, TLink and IPtr: ordering, removal at every position, joining and ownership.
#include "model/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A member that counts its deletions in a shared counter.
struct Member : TLink {
  Member(int id, int* deleted) : id(id), deleted(deleted) {}
  // Each deletion, whether by a list or by the test, adds one to the shared counter, which is how
  // the tests check ownership.
  ~Member() override { ++*deleted; }
  int id;
  int* deleted;
};

// Collects ids front to back, rebuilds them back to front by inserting at the start, and expects
// both orders and Count to agree, so a broken Prev link fails here; for 0 to 4 both walks give {0,
// 1, 2, 3, 4}.
std::vector<int> Ids(const IList& list) {
  std::vector<int> ids;
  for (TLink* m = list.First(); m; m = m->Next()) ids.push_back(static_cast<Member*>(m)->id);
  std::vector<int> backwards;
  for (TLink* m = list.Last(); m; m = m->Prev()) {
    backwards.insert(backwards.begin(), static_cast<Member*>(m)->id);
  }
  EXPECT_EQ(ids, backwards) << "forward and backward chains differ";
  EXPECT_EQ(int(ids.size()), list.Count());
  return ids;
}

class ListTest : public ::testing::Test {
 protected:
  // Every member made here reports its deletion to this fixture's counter.
  Member* Make(int id) { return new Member(id, &deleted); }
  int deleted = 0;
};

TEST_F(ListTest, EmptyListEnds) {
  TList list;
  EXPECT_EQ(list.RemoveFirst(), nullptr);
  EXPECT_EQ(list.RemoveLast(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListTest, AddAtBothEndsAndRemoveAnywhere) {
  TList list;
  Member* only = Make(1);
  list.AddFirst(only);
  EXPECT_EQ(list.First(), only);
  EXPECT_EQ(list.Last(), only);
  EXPECT_EQ(only->Next(), nullptr);
  EXPECT_FALSE(only->HasPrev());
  list.Remove(only);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  delete only;

  Member* m[5];
  for (int i = 0; i < 5; ++i) m[i] = Make(i);
  // Adding 2, then 1 and 0 at the front and 3 and 4 at the back, gives the order 0 to 4.
  list.AddLast(m[2]);
  list.AddFirst(m[1]);
  list.AddLast(m[3]);
  list.AddFirst(m[0]);
  list.AddLast(m[4]);
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4}));
  list.Remove(m[2]);  // middle
  list.Remove(m[0]);  // head
  list.Remove(m[4]);  // tail
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  // A removed member keeps no links to its old neighbours.
  EXPECT_EQ(m[2]->Next(), nullptr);
  EXPECT_EQ(m[2]->Prev(), nullptr);
  EXPECT_EQ(list.RemoveLast(), m[3]);
  EXPECT_EQ(list.RemoveFirst(), m[1]);
  for (Member* p : m) delete p;
  // Five from the array plus the single member deleted above make 6; the list deleted none of
  // them.
  EXPECT_EQ(deleted, 6);
}

TEST_F(ListTest, JoiningMovesMembers) {
  for (bool atFront : {false, true}) {
    TList a, b, empty;
    a.AddLast(Make(1));
    a.AddLast(Make(2));
    b.AddLast(Make(3));
    b.AddLast(Make(4));
    if (atFront) {
      a.AddListFirst(b);
      EXPECT_EQ(Ids(a), (std::vector<int>{3, 4, 1, 2}));
    } else {
      a.AddListLast(b);
      EXPECT_EQ(Ids(a), (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.First(), nullptr);
    a.AddListLast(empty);
    a.AddListFirst(a);  // joining a list to itself does nothing
    EXPECT_EQ(a.Count(), 4);
    empty.AddListLast(a);  // into an empty list: takes everything in order
    EXPECT_EQ(Ids(empty), atFront ? (std::vector<int>{3, 4, 1, 2}) : (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(a.IsEmpty());
  }
  // Every member deleted exactly once (ASan reports a double delete).
  EXPECT_EQ(deleted, 8);
}

TEST_F(ListTest, DestructionDeletesMembersUnlessFlushed) {
  std::vector<Member*> kept;
  {
    // Members still in a list when it is destroyed are deleted with it: three here.
    IPtr<IList> list(CreateList());
    for (int i = 0; i < 3; ++i) list->AddLast(Make(i));
  }
  EXPECT_EQ(deleted, 3);
  {
    TList list;
    for (int i = 0; i < 3; ++i) {
      kept.push_back(Make(i));
      list.AddLast(kept.back());
    }
    // Flush empties the list without deleting, so the count stays 3 until the test deletes the
    // kept members, which brings it to 6; FlushDelete then deletes the last one for 7.
    list.Flush();
    EXPECT_TRUE(list.IsEmpty());
  }
  EXPECT_EQ(deleted, 3);
  for (Member* m : kept) delete m;
  TList list;
  list.AddLast(Make(9));
  list.FlushDelete();
  EXPECT_EQ(deleted, 7);
}

TEST_F(ListTest, IPtrDestroysItsObjectOnce) {
  int destroyed = 0;
  struct Probe : TLink {
    explicit Probe(int* n) : n(n) {}
    // Counts each Destroy before deleting itself, so a second Destroy from two owners would push
    // the count above one.
    void Destroy() override {
      ++*n;
      delete this;
    }
    int* n;
  };
  {
    IPtr<ILink> p(new Probe(&destroyed));
    // Moving leaves the source empty, so only r destroys the probe when the scope ends.
    IPtr<ILink> q(std::move(p));
    EXPECT_FALSE(p);
    IPtr<ILink> r;
    r = std::move(q);
  }
  EXPECT_EQ(destroyed, 1);
  IPtr<ILink> s(new Probe(&destroyed));
  // Reset destroys the held probe before taking the new one; Release hands the object out without
  // destroying it, so the caller must call Destroy.
  s.Reset(new Probe(&destroyed));
  EXPECT_EQ(destroyed, 2);
  ILink* released = s.Release();
  EXPECT_EQ(destroyed, 2);
  released->Destroy();
  EXPECT_EQ(destroyed, 3);
}

}  // namespace
