// Tables indexed by a stored number (a kind index, a setter number), built at compile time from
// rows that carry their own number, in one list or in several (one per family of kinds).
//
// A row's place in its list says nothing; its number does. The builders stop the compile when a
// number lies outside the table or when two rows fill one number, and the complete form also
// when a number is left empty that is not named as a hole, or a named hole is filled.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

template <typename T>
struct NumberedRow {
  int number;
  T value;
};

namespace numbered_table {

// Not constexpr: reaching one of these during constant evaluation stops the compile there.
inline void RowNumberOutsideTable() {}
inline void TwoRowsForOneNumber() {}
inline void NumberLeftEmpty() {}
inline void NamedHoleFilled() {}

template <typename T, size_t N>
struct Filled {
  std::array<T, N> table{};
  std::array<bool, N> filled{};
};

template <typename T>
using RowLists = std::initializer_list<std::span<const NumberedRow<T>>>;

// constexpr rather than consteval: it is called only from the consteval builders below, and
// some compilers refuse an immediate call that passes on the builders' own parameters.
template <typename T, size_t N>
constexpr Filled<T, N> Fill(RowLists<T> lists) {
  Filled<T, N> result;
  for (std::span<const NumberedRow<T>> rows : lists) {
    for (const NumberedRow<T>& row : rows) {
      if (row.number < 0 || static_cast<size_t>(row.number) >= N) RowNumberOutsideTable();
      const auto i = static_cast<size_t>(row.number);
      if (result.filled[i]) TwoRowsForOneNumber();
      result.filled[i] = true;
      result.table[i] = row.value;
    }
  }
  return result;
}

}  // namespace numbered_table

// The table of N entries with each row's value at its number; numbers without a row keep T{}.
template <typename T, size_t N>
consteval std::array<T, N> NumberedTable(numbered_table::RowLists<T> lists) {
  return numbered_table::Fill<T, N>(lists).table;
}

// As NumberedTable, for a table whose numbers all have a row except the listed `holes`.
template <typename T, size_t N>
consteval std::array<T, N> CompleteNumberedTable(numbered_table::RowLists<T> lists,
                                                 std::span<const int> holes) {
  numbered_table::Filled<T, N> result = numbered_table::Fill<T, N>(lists);
  std::array<bool, N> hole{};
  for (int h : holes) {
    if (h < 0 || static_cast<size_t>(h) >= N) numbered_table::RowNumberOutsideTable();
    if (result.filled[static_cast<size_t>(h)]) numbered_table::NamedHoleFilled();
    hole[static_cast<size_t>(h)] = true;
  }
  for (size_t i = 0; i < N; ++i) {
    if (!result.filled[i] && !hole[i]) numbered_table::NumberLeftEmpty();
  }
  return result.table;
}
