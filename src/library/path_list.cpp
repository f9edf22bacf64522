// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/path_list.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "library/path_order.h"

namespace kiv {

// Keeps paths back to back in one byte block beside a list of end offsets, and shares that block
// between copies until one is written to. reserve and push_back write through own(), which makes a
// first block or detaches a shared one. insert, assign and sortPathList fill a fresh list and swap
// it in, so they can read the old block while the new one grows.
PathList::PathList(std::initializer_list<std::string_view> paths) {
  size_t bytes = 0;
  for (std::string_view p : paths) bytes += p.size();
  reserve(paths.size(), bytes);
  for (std::string_view p : paths) push_back(p);
}

// A use count above 1 means another list holds this block too, and writing in place would change
// that list as well.
PathList::Blocks& PathList::own() {
  if (!blocks_)
    blocks_ = std::make_shared<Blocks>();
  else if (blocks_.use_count() > 1)
    blocks_ = std::make_shared<Blocks>(*blocks_);
  return *blocks_;
}

void PathList::reserve(size_t paths, size_t bytes) {
  Blocks& b = own();
  b.ends.reserve(b.ends.size() + paths);
  b.bytes.reserve(b.bytes.size() + bytes);
}

void PathList::push_back(std::string_view path) {
  Blocks& b = own();
  // The path may be one of this list's own, which growing would move.
  if (!b.bytes.empty() && path.data() >= b.bytes.data() &&
      path.data() < b.bytes.data() + b.bytes.size()) {
    // The copy lies outside the block, so the inner call goes straight on to the append.
    std::string copy(path);
    push_back(copy);
    return;
  }
  // The ends are 32 bits wide: 4 GiB of paths is more than any device holds.
  if (b.bytes.size() + path.size() > std::numeric_limits<uint32_t>::max()) std::abort();
  b.bytes.append(path);
  // After "/a" and "/bc" the ends are 2 and 5, so path 1 is bytes 2 to 4.
  b.ends.push_back(static_cast<uint32_t>(b.bytes.size()));
}

void PathList::insert(const_iterator at, std::string_view path) {
  size_t n = at.index();
  PathList out;
  out.reserve(size() + 1, (blocks_ ? blocks_->bytes.size() : 0) + path.size());
  for (size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
  out.push_back(path);
  for (size_t i = n; i < size(); ++i) out.push_back((*this)[i]);
  swap(out);
}

void PathList::assign(const_iterator first, const_iterator last) {
  PathList out;
  size_t bytes = 0;
  for (auto i = first; i != last; ++i) bytes += (*i).size();
  out.reserve(static_cast<size_t>(last - first), bytes);
  for (auto i = first; i != last; ++i) out.push_back(*i);
  swap(out);
}

size_t PathList::bytesHeld() const {
  if (!blocks_) return 0;
  return sizeof(Blocks) + blocks_->bytes.capacity() + blocks_->ends.capacity() * sizeof(uint32_t);
}

bool operator==(const PathList& a, const PathList& b) {
  if (a.blocks_ == b.blocks_) return true;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void sortPathList(PathList& list) {
  std::vector<uint32_t> order(list.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return pathLess(list[a], list[b]); });
  // An order left unchanged keeps the block shared with its copies. An empty list also leaves
  // here, before blocks_ is read.
  if (std::is_sorted(order.begin(), order.end())) return;
  PathList sorted;
  sorted.reserve(list.size(), list.blocks_->bytes.size());
  for (uint32_t i : order) sorted.push_back(list[i]);
  list.swap(sorted);
}

}  // namespace kiv
