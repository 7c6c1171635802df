// Walk semantics of the one list type: entries appended during a walk are visited, entries
// removed before the walk reaches them are skipped, removing the entry in hand is safe.
#include "platform/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::TLink;
using platform::TList;

// The item holds its own link so that code visiting it can unlink it without searching the list.
struct Item {
  int id;
  TLink<std::shared_ptr<Item>> link;
};
using ItemPtr = std::shared_ptr<Item>;

// items[id - 1] keeps a second owner of each item and gives the cases direct access to its link.
struct Fixture {
  TList<ItemPtr> list;
  std::vector<ItemPtr> items;
  // The link returned by AddLast is stored on the item, which is what makes link.Remove() possible
  // later.
  ItemPtr Add(int id) {
    auto item = std::make_shared<Item>();
    item->id = id;
    item->link = list.AddLast(item);
    items.push_back(item);
    return item;
  }
};

// Each case: a list of 1..4, and an action run when the walk visits an id.
struct WalkCase {
  const char* name;
  std::function<void(Fixture&, int)> onVisit;
  std::vector<int> visited;
  std::vector<int> after;
};

// Every case starts from ids 1..4 and runs onVisit as each id is reached.
TEST(ListWalk, ChangesDuringTheWalk) {
  const std::vector<WalkCase> cases = {
      {"plain", [](Fixture&, int) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"remove self",
       [](Fixture& f, int id) {
         if (id == 2) f.items[1]->link.Remove();
       },
       {1, 2, 3, 4},
       {1, 3, 4}},
      {"remove every entry in hand",
       [](Fixture& f, int id) { f.items[id - 1]->link.Remove(); },
       {1, 2, 3, 4},
       {}},
      {"remove a later one",
       [](Fixture& f, int id) {
         // Entry 3 is unlinked before the walk reaches it, so it is never visited.
         if (id == 1) f.items[2]->link.Remove();
       },
       {1, 2, 4},
       {1, 2, 4}},
      {"remove self and the next",
       [](Fixture& f, int id) {
         // Removing the entry in hand and the one after it still lets the walk move on to 4.
         if (id == 2) {
           f.items[1]->link.Remove();
           f.items[2]->link.Remove();
         }
       },
       {1, 2, 4},
       {1, 4}},
      {"remove an earlier one",
       [](Fixture& f, int id) {
         if (id == 3) f.items[0]->link.Remove();
       },
       {1, 2, 3, 4},
       {2, 3, 4}},
      {"append while walking",
       [](Fixture& f, int id) {
         // The entry appended at 2 is reached in the same walk.
         if (id == 2) f.Add(5);
       },
       {1, 2, 3, 4, 5},
       {1, 2, 3, 4, 5}},
      {"last removes itself and appends",
       [](Fixture& f, int id) {
         // The last entry unlinks itself, yet the walk still finds the entry appended after it.
         if (id == 4) {
           f.items[3]->link.Remove();
           f.Add(5);
         }
       },
       {1, 2, 3, 4, 5},
       {1, 2, 3, 5}},
      {"appended entries append in turn",
       [](Fixture& f, int id) {
         // Each appended entry appends the next when visited: 4 adds 5, 5 adds 6, 6 adds 7, and 7
         // adds nothing.
         if (id >= 4 && id < 7) f.Add(id + 1);
       },
       {1, 2, 3, 4, 5, 6, 7},
       {1, 2, 3, 4, 5, 6, 7}},
      {"clear in the middle",
       [](Fixture& f, int id) {
         // Clear ends the walk right after the entry in hand.
         if (id == 2) f.list.Clear();
       },
       {1, 2},
       {}},
      {"remove the rest and append",
       [](Fixture& f, int id) {
         // Entries 2..4 are gone before they are reached, so the walk jumps from 1 to the new 9.
         if (id == 1) {
           f.items[1]->link.Remove();
           f.items[2]->link.Remove();
           f.items[3]->link.Remove();
           f.Add(9);
         }
       },
       {1, 9},
       {1, 9}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (int id = 1; id <= 4; ++id) f.Add(id);
    std::vector<int> visited;
    // ItemPtr is taken by value, so the loop's copy owns the item while onVisit may unlink it.
    for (ItemPtr item : f.list) {
      visited.push_back(item->id);
      c.onVisit(f, item->id);
    }
    EXPECT_EQ(visited, c.visited);
    std::vector<int> after;
    for (ItemPtr item : f.list) after.push_back(item->id);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(f.list.Count(), c.after.size());
  }
}

// The list is the only lasting owner once the scoped item is released. The walk's copy must keep
// it alive after Remove and then let it die.
TEST(ListWalk, EntryInHandStaysAliveAfterRemovingItself) {
  TList<ItemPtr> list;
  std::weak_ptr<Item> watch;
  {
    auto item = std::make_shared<Item>();
    item->id = 7;
    item->link = list.AddLast(item);
    watch = item;
  }
  for (ItemPtr item : list) {
    item->link.Remove();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(item->id, 7);
  }
  EXPECT_TRUE(watch.expired());  // the list let go; the walk's copy was the last owner
}

// While the outer walk is on 1, the inner walk unlinks 3, so the outer walk sees 1 and 2 and
// nothing more.
TEST(ListWalk, NestedWalksOverTheSameList) {
  Fixture f;
  for (int id = 1; id <= 3; ++id) f.Add(id);
  std::vector<int> outer;
  for (ItemPtr a : f.list) {
    outer.push_back(a->id);
    for (ItemPtr b : f.list) {
      if (b->id == 3) b->link.Remove();  // removed inside the inner walk
    }
  }
  EXPECT_EQ(outer, (std::vector<int>{1, 2}));
  EXPECT_EQ(f.list.Count(), 2u);
}

// The link outlives its list: it reports itself unlinked, and Remove does nothing, both after its
// own removal and after the list is destroyed.
TEST(ListLink, SafeAfterRemovalAndAfterTheListIsGone) {
  TLink<int> link;
  {
    TList<int> list;
    link = list.AddLast(5);
    EXPECT_TRUE(link.Linked());
    link.Remove();
    EXPECT_FALSE(link.Linked());
    link.Remove();  // twice: nothing
    EXPECT_TRUE(list.IsEmpty());
    link = list.AddLast(6);
  }
  EXPECT_FALSE(link.Linked());
  link.Remove();
}

// Remove by value unlinks only the first equal entry and returns false when none matches.
// RemoveFirst returns the value it removed.
TEST(List, RemoveByValueTakesTheFirstOfDuplicates) {
  TList<int> list;
  for (int v : {1, 2, 1, 3}) list.AddLast(v);
  EXPECT_TRUE(list.Remove(1));
  std::vector<int> left;
  for (int v : list) left.push_back(v);
  EXPECT_EQ(left, (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(list.Contains(1));
  EXPECT_FALSE(list.Remove(9));
  EXPECT_EQ(list.First(), 2);
  EXPECT_EQ(list.Last(), 3);
  EXPECT_EQ(list.RemoveFirst(), 2);
  EXPECT_EQ(list.Count(), 2u);
}

// The comparator returns a signed difference. Keys 2a 1b 2c 0d 1e sort ascending to d b e a c,
// with equal keys kept in insertion order. Descending (false) gives a c b e d, which is also
// stable. The link taken for 'a' still removes 'a' after both sorts.
TEST(List, SortIsStableAndKeepsLinksWithTheirValues) {
  TList<std::pair<int, char>> list;
  auto link = list.AddLast({2, 'a'});
  for (auto v : {std::pair{1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}}) list.AddLast(v);
  auto byKey = [](const std::pair<int, char>& x, const std::pair<int, char>& y) {
    return x.first - y.first;
  };
  list.Sort(byKey);
  std::string order;
  for (auto v : list) order += v.second;
  EXPECT_EQ(order, "dbeac");
  list.Sort(byKey, false);
  order.clear();
  for (auto v : list) order += v.second;
  EXPECT_EQ(order, "acbed");
  link.Remove();
  order.clear();
  for (auto v : list) order += v.second;
  EXPECT_EQ(order, "cbed");
}

// Keys are ordered by unsigned byte value. Upper case comes before lower case, "pu" comes before
// "pu1", and the key starting with byte 0xE9 comes after every ASCII key.
TEST(StringMap, WalksKeysInCharacterCodeOrder) {
  platform::TStringMap<int> map;
  for (const char* key : {"pu", "Zeta", "eu", "\xE9t\xE9", "a", "pu1", "ed"}) map[key] = 1;
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Zeta", "a", "ed", "eu", "pu", "pu1", "\xE9t\xE9"}));
}

}  // namespace
