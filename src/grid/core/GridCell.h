#pragma once
// Cell records and the small value types the grid passes around.
#include <cstdint>
#include <string>

// Colours are 0x00BBGGRR, as everywhere in the program's files and tables.
using GridColour = std::uint32_t;
// A cell colour of this value means "use the grid's colour".
constexpr GridColour CLR_DEFAULT_GRID = 0xFF000000u;

// Font description kept per cell; lfHeight < 0 is a character height in
// pixels, as the grid's text metrics expect.
struct LOGFONT {
  int lfHeight = -12;
  int lfWeight = 400;
  bool lfItalic = false;
  bool lfUnderline = false;
  std::string lfFaceName = "Noto Sans CJK SC";
};
inline bool operator==(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfFaceName == b.lfFaceName;
}
inline bool operator!=(const LOGFONT& a, const LOGFONT& b) { return !(a == b); }

// Cell state bits.
constexpr unsigned GVIS_FOCUSED = 0x01;
constexpr unsigned GVIS_SELECTED = 0x02;
constexpr unsigned GVIS_DROPHILITED = 0x04;
constexpr unsigned GVIS_READONLY = 0x08;

// Item mask bits.
constexpr unsigned GVIF_TEXT = 0x01;
constexpr unsigned GVIF_IMAGE = 0x02;
constexpr unsigned GVIF_PARAM = 0x04;
constexpr unsigned GVIF_STATE = 0x08;
constexpr unsigned GVIF_BKCLR = 0x10;
constexpr unsigned GVIF_FGCLR = 0x20;
constexpr unsigned GVIF_FORMAT = 0x40;
constexpr unsigned GVIF_FONT = 0x80;

// Notification codes sent to the grid's owner.
constexpr int GVN_ITEMCHANGING = -100;
constexpr int GVN_ITEMCHANGED = -101;
constexpr int GVN_BEGINLABELEDIT = -105;
constexpr int GVN_ENDLABELEDIT = -106;
constexpr int GVN_BEGINDRAG = -109;

class CGridCell {
 public:
  bool m_bNoRightLine = false;
  bool m_bNoBottomLine = false;
  bool m_bCovered = false;
  bool m_bLocked = false;
  int m_nRowSpan = 0;
  int m_nColSpan = 0;
  int m_nMasterRow = 0;
  int m_nMasterCol = 0;
  unsigned m_nState = 0;
  unsigned m_nFormat = 0;
  std::string m_strText;
  GridColour m_crBack = CLR_DEFAULT_GRID;
  GridColour m_crText = CLR_DEFAULT_GRID;
  LOGFONT m_lfFont;

  virtual ~CGridCell() = default;
  bool IsMaster() const { return m_nRowSpan > 0 || m_nColSpan > 0; }
};

class CGridCellAddress {
 public:
  int row = -1;
  int col = -1;
  CGridCellAddress() = default;
  CGridCellAddress(int r, int c) : row(r), col(c) {}
  bool operator==(const CGridCellAddress& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CGridCellAddress& o) const { return !(*this == o); }
};

class CGridCellRange {
 public:
  CGridCellRange() = default;
  CGridCellRange(int minRow, int minCol, int maxRow, int maxCol)
      : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol) {}
  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int v) { m_nMinRow = v; }
  void SetMinCol(int v) { m_nMinCol = v; }
  void SetMaxRow(int v) { m_nMaxRow = v; }
  void SetMaxCol(int v) { m_nMaxCol = v; }
  long long Count() const { return static_cast<long long>(m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }
  bool InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  bool operator==(const CGridCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
  }

 private:
  int m_nMinRow = -1;
  int m_nMinCol = -1;
  int m_nMaxRow = -1;
  int m_nMaxCol = -1;
};

// Item descriptor of the get and set operations and of the end of an edit.
struct CGridItem {
  int row = -1;
  int col = -1;
  unsigned mask = 0;
  unsigned state = 0;
  unsigned nFormat = 0;
  std::string strText;
  int iImage = -1;
  GridColour crBkClr = CLR_DEFAULT_GRID;
  GridColour crFgClr = CLR_DEFAULT_GRID;
  long long lParam = 0;
  LOGFONT lfFont;
};

// The end-of-edit block an in-place editor hands to its grid: the item
// carries the editor's text and, as item data, the key that ended the edit.
struct CGridDispInfo {
  int idFrom = 0;
  int code = GVN_ENDLABELEDIT;
  CGridItem item;
};
