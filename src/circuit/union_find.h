#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace ombrex {

// Groups of numbered nodes, joined one pair at a time; each group named by its smallest node.
struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(std::size_t size) : parent(size) {
    std::iota(parent.begin(), parent.end(), 0);
  }
  int find(int x) {
    while (parent[x] != x) {
      parent[x] = parent[parent[x]];
      x = parent[x];
    }
    return x;
  }
  void unite(int a, int b) {
    a = find(a);
    b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

}  // namespace ombrex
