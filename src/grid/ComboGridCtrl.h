#pragma once
// A grid in which chosen columns take only values from a fixed list: editing
// such a cell opens a drop-down list, and texts the program stores through
// this class are refused unless they are one of the values. Heading rows are
// never restricted. The grid's own stores (end of an edit, paste, cut,
// clear) go through CGridCtrl and are not checked.
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"

class CComboGridCtrl : public CGridCtrl {
  Q_OBJECT

 public:
  struct ColumnList {
    int nCol = -1;
    std::vector<std::string> values;  // in drop-down order
  };

  explicit CComboGridCtrl(QWidget* parent = nullptr);
  ~CComboGridCtrl() override;

  // False, nothing attached, for a fixed column. A later list for the same
  // column is kept but never consulted: lookups take the first one.
  bool SetColumnList(int nCol, const std::vector<std::string>& values);
  // Index of the first list entry for the column; -1 without one.
  int FindColumnList(int nCol) const;

  // Stores only a value of the column's list (any text in heading rows and
  // columns without a list). False, cell unchanged, when refused.
  virtual bool SetItemText(int nRow, int nCol, const std::string& text);
  // The parts of the item the mask names; a text that the column refuses
  // refuses the whole item.
  virtual bool SetItem(const CGridItem* pItem);

  void CreateInPlaceEditControl(const CRect& rect, unsigned dwStyle, int nID, int nRow, int nCol,
                                const std::string& text, unsigned nChar) override;

  std::vector<std::unique_ptr<ColumnList>> m_arColumnLists;

 private:
  // Whether the text may be stored in the cell.
  bool Accepts(int nRow, int nCol, const std::string& text) const;
};
