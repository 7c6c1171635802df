// The one list type of the game, and the ordered string-keyed map.
//
// TList<T> is a doubly linked list of values (usually std::shared_ptr<...>) whose walks stay
// valid while the list changes under them:
//   - an entry appended during a walk is visited by that walk when it gets there;
//   - an entry removed before the walk reaches it is skipped;
//   - removing the entry in hand (or any other) never invalidates the walk.
// Removal during a walk leaves a tombstone in the chain: the node stays linked (so every walk
// can step off it) but is dead; the last walk to end unlinks the tombstones. Outside a walk a
// removal unlinks at once. Append and removal through a link are O(1).
//
// Reading an entry returns a copy of the value, so a walk over shared pointers keeps the entry in
// hand alive until the walker lets go, even when the entry removes itself.
//
// TLink<T> is a handle to one entry, kept by its owner to remove it in O(1). It stays safe to
// hold and to call after the entry was removed or the list destroyed (it then does nothing).
//
// Hazards: the list is single-threaded. Destroying a list while a walk over it is running, or
// sorting it during a walk, is a programming error.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A map whose walks visit keys in ascending order of their character codes (std::string compares
// as unsigned bytes).
template <class V>
using TStringMap = std::map<std::string, V>;

template <class T>
class TList;

namespace list_detail {

template <class T>
struct Node {
  Node* prev = nullptr;
  Node* next = nullptr;
  TList<T>* owner = nullptr;  // null once the node is out of its list for good
  T value{};
  int refs = 0;  // one for being in the chain, one per TLink handle
  bool live = false;
};

template <class T>
inline void Release(Node<T>* node) {
  if (node && --node->refs == 0) delete node;
}

}  // namespace list_detail

template <class T>
class TLink {
  using Node = list_detail::Node<T>;

 public:
  TLink() = default;
  TLink(const TLink& other) : node_(other.node_) {
    if (node_) ++node_->refs;
  }
  TLink(TLink&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  TLink& operator=(TLink other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~TLink() { list_detail::Release(node_); }

  // True while the entry is in its list.
  bool Linked() const { return node_ && node_->live; }
  explicit operator bool() const { return Linked(); }
  // Takes the entry out of its list; nothing when it is already out.
  void Remove();
  // Forgets the entry without removing it.
  void Clear() { TLink().Swap(*this); }
  void Swap(TLink& other) noexcept { std::swap(node_, other.node_); }

 private:
  friend class TList<T>;
  explicit TLink(Node* node) : node_(node) {
    if (node_) ++node_->refs;
  }
  Node* node_ = nullptr;
};

template <class T>
class TList {
  using Node = list_detail::Node<T>;

 public:
  TList() { head_.prev = head_.next = &head_; }
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() {
    // The values die last, after every node is out: a value may hold a link into this list.
    std::vector<T> values;
    values.reserve(count_);
    Node* n = head_.next;
    while (n != &head_) {
      Node* next = n->next;
      n->owner = nullptr;
      n->live = false;
      values.push_back(std::move(n->value));
      n->value = T{};
      list_detail::Release(n);
      n = next;
    }
  }

  class Iterator;
  struct End {};

  // A walk with the semantics above; each read gives a copy of the value.
  Iterator begin() { return Iterator(this, FirstLive(head_.next)); }
  End end() { return End{}; }

  // Appends at the end; the returned link removes this entry later.
  TLink<T> AddLast(T value) {
    Node* n = new Node;
    n->value = std::move(value);
    n->owner = this;
    n->live = true;
    n->refs = 1;
    n->prev = head_.prev;
    n->next = &head_;
    head_.prev->next = n;
    head_.prev = n;
    ++count_;
    return TLink<T>(n);
  }

  // Removes the first entry equal to value; false when there is none.
  bool Remove(const T& value) {
    for (Node* n = head_.next; n != &head_; n = n->next) {
      if (n->live && n->value == value) {
        Kill(n);
        return true;
      }
    }
    return false;
  }

  bool Contains(const T& value) const {
    for (const Node* n = head_.next; n != &head_; n = n->next) {
      if (n->live && n->value == value) return true;
    }
    return false;
  }

  // Removes every entry.
  void Clear() {
    for (Node* n = head_.next; n != &head_;) {
      Node* next = n->next;
      if (n->live) Kill(n);
      n = next;
    }
  }

  size_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  // The first or last live value; a default value when the list is empty.
  T First() const {
    const Node* n = FirstLive(head_.next);
    return n == &head_ ? T{} : n->value;
  }
  T Last() const {
    for (const Node* n = head_.prev; n != &head_; n = n->prev) {
      if (n->live) return n->value;
    }
    return T{};
  }
  // Takes the first live value out of the list; a default value when it is empty.
  T RemoveFirst() {
    Node* n = FirstLive(head_.next);
    if (n == &head_) return T{};
    T value = n->value;
    Kill(n);
    return value;
  }

  // Stable sort: compare(a, b) < 0 puts a before b (ascending) or after it (descending); entries
  // that compare equal keep their order, so only neighbours strictly out of order change places.
  // Links stay with their values. Must not run during a walk over this list.
  template <class Compare>
  void Sort(Compare compare, bool ascending = true) {
    std::vector<Node*> nodes;
    nodes.reserve(count_);
    for (Node* n = head_.next; n != &head_; n = n->next) {
      if (n->live) nodes.push_back(n);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [&](const Node* a, const Node* b) {
      int c = compare(a->value, b->value);
      return ascending ? c < 0 : c > 0;
    });
    Node* prev = &head_;
    for (Node* n : nodes) {
      prev->next = n;
      n->prev = prev;
      prev = n;
    }
    prev->next = &head_;
    head_.prev = prev;
  }

  class Iterator {
   public:
    Iterator(const Iterator& other) : list_(other.list_), node_(other.node_) { ++list_->walkers_; }
    Iterator& operator=(const Iterator&) = delete;
    ~Iterator() { list_->EndWalk(); }

    T operator*() const { return node_->value; }
    Iterator& operator++() {
      node_ = list_->FirstLive(node_->next);
      return *this;
    }
    bool operator!=(End) const { return node_ != &list_->head_; }
    bool operator==(End) const { return node_ == &list_->head_; }

   private:
    friend class TList;
    Iterator(TList* list, Node* node) : list_(list), node_(node) { ++list_->walkers_; }
    TList* list_;
    Node* node_;
  };

 private:
  friend class TLink<T>;

  Node* FirstLive(Node* n) {
    while (n != &head_ && !n->live) n = n->next;
    return n;
  }
  const Node* FirstLive(const Node* n) const {
    while (n != &head_ && !n->live) n = n->next;
    return n;
  }

  // Marks the node dead; unlinks it now, or when the last walk ends.
  void Kill(Node* n) {
    n->live = false;
    --count_;
    [[maybe_unused]] T dropped = std::move(n->value);  // released once the list is consistent
    n->value = T{};
    if (walkers_ == 0) {
      Unlink(n);
    } else {
      tombstones_.push_back(n);
    }
  }

  void Unlink(Node* n) {
    n->prev->next = n->next;
    n->next->prev = n->prev;
    n->owner = nullptr;
    list_detail::Release(n);
  }

  void EndWalk() {
    if (--walkers_ != 0) return;
    std::vector<Node*> dead;
    dead.swap(tombstones_);
    for (Node* n : dead) Unlink(n);
  }

  Node head_;
  size_t count_ = 0;
  int walkers_ = 0;
  std::vector<Node*> tombstones_;
};

template <class T>
void TLink<T>::Remove() {
  if (node_ && node_->live && node_->owner) node_->owner->Kill(node_);
}

}  // namespace platform
