#pragma once
// The grid operations the shell needs that belong to the grid's binding,
// printing and series fill. Each call uses the grid's own member when the
// grid has it; until then a plain stand-in keeps the shell usable (a loader
// that copies the table's texts into the grid, and no-ops).
#include <type_traits>
#include <utility>

#include "grid/GridCtrl.h"
#include "model/CjTable.h"

namespace gridcalls {

template <class G, class = void>
struct HasLoadTable : std::false_type {};
template <class G>
struct HasLoadTable<G, std::void_t<decltype(std::declval<G&>().LoadTable(static_cast<CCjTable*>(nullptr)))>>
    : std::true_type {};

template <class G, class = void>
struct HasUnloadTable : std::false_type {};
template <class G>
struct HasUnloadTable<G, std::void_t<decltype(std::declval<G&>().UnloadTable())>> : std::true_type {};

template <class G, class = void>
struct HasRecalcAll : std::false_type {};
template <class G>
struct HasRecalcAll<G, std::void_t<decltype(std::declval<G&>().RecalcAllFormulas())>> : std::true_type {};

template <class G, class = void>
struct HasFillSeries : std::false_type {};
template <class G>
struct HasFillSeries<G, std::void_t<decltype(std::declval<G&>().FillSeriesDown())>> : std::true_type {};

template <class G, class = void>
struct HasPrint : std::false_type {};
template <class G>
struct HasPrint<G, std::void_t<decltype(std::declval<G&>().Print())>> : std::true_type {};

template <class G, class = void>
struct HasPrintPreview : std::false_type {};
template <class G>
struct HasPrintPreview<G, std::void_t<decltype(std::declval<G&>().PrintPreview())>> : std::true_type {};

// The stand-in loader: header row of field names, one row per table row.
void CopyTableIntoGrid(CGridCtrl& grid, CCjTable* table);

template <class G>
void LoadTable(G& grid, CCjTable* table) {
  if constexpr (HasLoadTable<G>::value) grid.LoadTable(table);
  else CopyTableIntoGrid(grid, table);
}

// The grid forgets its table (the rows it shows stay until the next load).
template <class G>
void UnloadTable(G& grid) {
  if constexpr (HasUnloadTable<G>::value) grid.UnloadTable();
  else grid.m_pTable = nullptr;
}

template <class G>
void RecalcAllFormulas(G& grid) {
  if constexpr (HasRecalcAll<G>::value) grid.RecalcAllFormulas();
}

template <class G>
void FillSeriesDown(G& grid) {
  if constexpr (HasFillSeries<G>::value) grid.FillSeriesDown();
}

template <class G>
void Print(G& grid) {
  if constexpr (HasPrint<G>::value) grid.Print();
}

template <class G>
void PrintPreview(G& grid) {
  if constexpr (HasPrintPreview<G>::value) grid.PrintPreview();
}

}  // namespace gridcalls
