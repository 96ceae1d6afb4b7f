#pragma once
// A class of a grade document shown in a bound grid inside a shown, active
// window, with helpers that type into cells with real key events.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/GradeFormulaFixture.h"
#include "model/VelmarDoc.h"
#include "platform/core/Edition.h"
#include "platform/ui/ContextMenus.h"

// Builds a Velmar-edition document whose first grade gets its fields and one class copied from a
// table made by MakeTable, then shows a CGridCtrl bound to that class in a dialog. The constructor
// shows and activates the window before LoadTable, then gives every row a height of 25 and resets
// the scroll bars, so cell centres can be clicked. The helpers click cell centres on the viewport
// and type through TypeChars, where the first character opens the in-place editor. They read grid
// rows against table rows one lower, because grid row 0 is the heading. Every gridNotify is kept
// in notes for Count.
inline void TypeChars(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    // Key_unknown with the character as text lets characters that no key produces, such as Chinese
    // ones, reach the widget. sendEvent delivers each event before it returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

struct BoundClass {
  CMyDoc doc;
  // Owned by doc; filled in by the constructor.
  CGradeCj* grade = nullptr;
  CCjTable* table = nullptr;
  std::vector<CGridNotify> notes;
  // Owns the dialog, and through the layout the grid, including a custom one passed in.
  std::unique_ptr<QDialog> window;
  CGridCtrl* grid = nullptr;

  explicit BoundClass(const std::vector<FieldSpec>& specs, const std::vector<std::vector<std::string>>& rows,
                      CGridCtrl* custom = nullptr, QSize size = QSize(900, 320)) {
    // Set first, because the edition decides whether the grid binds at all.
    core::SetEdition(core::Edition::Velmar);
    grade = doc.GetGrade(0);
    auto source = MakeTable(specs, rows);
    for (const auto& record : source->m_fields) grade->AddFieldCopy(*record);
    auto cls = std::make_unique<CCjTable>();
    // The class gets one column per field and one row per data row; the texts are then copied cell
    // by cell.
    cls->SetColumnCount(static_cast<int>(specs.size()));
    cls->SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < source->GetRowCount(); ++r)
      for (int c = 0; c < source->GetColumnCount(); ++c) cls->SetText(r, c, source->GetText(r, c));
    // The class is handed over to the grade; table is read back afterwards as a pointer into it.
    grade->AttachClass(std::move(cls), 0);
    table = grade->GetClass(0);
    // Cleared, so tests can tell that showing or loading marks nothing modified.
    doc.m_bModified = 0;

    window = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // A custom grid, such as one that records made rows, replaces the default Velmar grid.
    grid = custom ? custom : new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar());
    layout->addWidget(grid);
    grid->SetEditable(true);
    grid->EnableDragAndDrop(true);
    grid->m_strRole = "ClassCjInputTable";
    grid->m_policy.strGenderHeading = "性别";
    grid->m_policy.fieldMenu = FieldMenu();
    grid->m_policy.strRecordField = "学籍号";
    grid->m_policy.recordMenu = StudentRowMenu();
    // The lambda captures this, so a BoundClass must stay where it was built while the grid lives.
    QObject::connect(grid, &CGridCtrl::gridNotify, grid, [this](const CGridNotify& n) { notes.push_back(n); });
    window->resize(size);
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
    grid->LoadTable(table);
    // Heading row included, every row gets a height of 25 before scrolling is reset.
    for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetRowHeight(r, 25);
    grid->setFocus();
    grid->ResetScrollBars();
  }

  QWidget* vp() const { return grid->viewport(); }
  QPoint Center(int row, int col) const {
    CRect r;
    grid->GetCellRect(row, col, &r);
    // Integer midpoint of the cell rectangle in viewport coordinates: left 100 and right 201 give
    // x 150.
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(vp(), Qt::LeftButton, mods, Center(row, col));
  }
  CInPlaceEdit* Edit() const { return qobject_cast<CInPlaceEdit*>(grid->GetInPlaceEditor()); }
  // Goes to the cell, types the text (the first key opens the editor) and
  // ends the edit with Enter.
  void Type(int row, int col, const QString& text) {
    // The cell is clicked only when the focus is elsewhere.
    if (grid->GetFocusCell() != CGridCellAddress(row, col)) Click(row, col);
    TypeChars(grid, text.left(1));
    QVERIFY(Edit());
    TypeChars(Edit(), text.mid(1));
    QTest::keyClick(Edit(), Qt::Key_Return);
    // After Return the editor must be gone, meaning the text was taken.
    QVERIFY(!grid->GetInPlaceEditor());
  }
  std::string Text(int row, int col) const { return grid->GetItemText(row, col); }
  // The grid row and the table row must agree.
  QStringList Row(int row) const {
    QStringList out;
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
      std::string text = grid->GetItemText(row, c);
      // Grid row r is table row r - 1. A grid "80" over a table "" reads "80 (table: )", so a
      // QCOMPARE failure shows both texts.
      if (table->GetText(row - 1, c) != text) text += " (table: " + table->GetText(row - 1, c) + ")";
      out << QString::fromStdString(text);
    }
    return out;
  }
  // Column col of the data rows; a cell whose table text differs says so.
  QStringList Column(int col) const {
    QStringList out;
    // Starts at row 1, past the heading, so the list has one entry per student.
    for (int r = 1; r < grid->GetRowCount(); ++r) {
      std::string text = grid->GetItemText(r, col);
      if (table->GetText(r - 1, col) != text) text += " (table: " + table->GetText(r - 1, col) + ")";
      out << QString::fromStdString(text);
    }
    return out;
  }
  int Count(int code) const {
    int n = 0;
    // Counts the recorded notifications whose code matches.
    for (const auto& note : notes) n += note.code == code ? 1 : 0;
    return n;
  }
};

inline std::vector<std::vector<std::string>> FourStudents() {
  // Nine texts per row: id, name and seven empty cells.
  return {{"001", "张三", "", "", "", "", "", "", ""},
          {"002", "李四", "", "", "", "", "", "", ""},
          {"003", "王五", "", "", "", "", "", "", ""},
          {"004", "赵六", "", "", "", "", "", "", ""}};
}
