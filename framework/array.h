// A growable array with positions from 0 to GetSize() - 1. A position outside
// that range is a programming error and throws std::out_of_range.
#pragma once

#include "framework/win_types.h"

#include <cstddef>
#include <vector>

template <class TYPE>
class CArray {
 public:
  CArray() = default;
  virtual ~CArray() = default;
  CArray(const CArray&) = default;
  CArray& operator=(const CArray&) = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_items.at(Position(nIndex)); }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return m_items.at(Position(nIndex)); }

  // Appends and returns the new element's position.
  INT_PTR Add(const TYPE& newElement) {
    m_items.push_back(newElement);
    return GetSize() - 1;
  }
  // Removes every element and frees the storage.
  void RemoveAll() { std::vector<TYPE>().swap(m_items); }

 private:
  // A negative position becomes one far beyond the end, so at() throws.
  static std::size_t Position(INT_PTR nIndex) { return static_cast<std::size_t>(nIndex); }

  std::vector<TYPE> m_items;
};
