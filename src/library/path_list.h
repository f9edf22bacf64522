// SPDX-License-Identifier: GPL-3.0-or-later
// An ordered list of paths, kept compact: the bytes of all paths in one
// block, and where each one ends. A root of 100,000 songs thus costs its
// bytes and four more per song, not a heap block per path. Copies share
// the block until one of them changes (the song list and the play queue are
// copies of the root's songs), so a copy costs nothing.
//
// A cursor into it is an index: it stays valid while paths are appended,
// the only growth the play queue sees. The views it hands out stay valid
// until this list changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class PathList {
 public:
  using value_type = std::string_view;
  using size_type = size_t;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const PathList* list, size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    std::string_view operator[](difference_type n) const { return (*list_)[index_ + n]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++index_;
      return old;
    }
    const_iterator& operator--() {
      --index_;
      return *this;
    }
    const_iterator operator--(int) {
      auto old = *this;
      --index_;
      return old;
    }
    const_iterator& operator+=(difference_type n) {
      index_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      index_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }
    size_t index() const { return index_; }

   private:
    const PathList* list_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;

  PathList() = default;
  PathList(std::initializer_list<std::string_view> paths);
  PathList(const_iterator first, const_iterator last) { assign(first, last); }

  size_t size() const { return blocks_ ? blocks_->ends.size() : 0; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    const Blocks& b = *blocks_;
    size_t start = i == 0 ? 0 : b.ends[i - 1];
    return {b.bytes.data() + start, b.ends[i] - start};
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void clear() { blocks_.reset(); }
  // Room for n more paths of bytes in all, so a known amount grows once.
  void reserve(size_t paths, size_t bytes);
  void push_back(std::string_view path);
  // Moves every later path: meant for the front of short lists, where the
  // folder browser puts the folder itself above its rows.
  void insert(const_iterator at, std::string_view path);
  void assign(const_iterator first, const_iterator last);
  void swap(PathList& other) noexcept { blocks_.swap(other.blocks_); }

  // The shared block, for telling a copy that shares it from one that
  // was made afresh; null when empty.
  const void* data() const { return blocks_.get(); }
  // The memory the paths take, shared blocks counted in full.
  size_t bytesHeld() const;

  friend bool operator==(const PathList& a, const PathList& b);
  friend void sortPathList(PathList& list);

 private:
  struct Blocks {
    std::string bytes;
    std::vector<uint32_t> ends;  // ends[i]: one past path i's last byte
  };
  // The block to write into: this list's own, copied first when shared.
  Blocks& own();

  std::shared_ptr<Blocks> blocks_;
};

// Stable: paths that compare equal keep their order.
void sortPathList(PathList& list);

}  // namespace kiv
