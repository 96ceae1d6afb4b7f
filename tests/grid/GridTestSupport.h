#pragma once
// A grid of Chinese text in a shown, active window, and helpers to aim real
// mouse and key events at its cells.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "grid/InPlaceList.h"
#include "grid/TitleTip.h"

// Types text as key events carrying the characters (also those a keyboard
// layout cannot name, such as Chinese).
inline void TypeText(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

struct GridHost {
  std::vector<CGridNotify> notes;  // outlives the window, which may notify while closing
  std::unique_ptr<QDialog> window;
  CGridCtrl* grid = nullptr;

  // rows x cols with one fixed row and column; rows 25 px, columns 60 px.
  explicit GridHost(int rows = 12, int cols = 6, CGridCtrl* custom = nullptr, QSize size = QSize(400, 300)) {
    window = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    grid = custom ? custom : new CGridCtrl(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->SetRowCount(rows);
    grid->SetColumnCount(cols);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    const char* subjects[] = {"", "语文", "数学", "英语", "物理", "化学", "生物", "历史"};
    for (int c = 0; c < cols; ++c) {
      grid->SetColumnWidth(c, 60);
      grid->SetItemText(0, c, subjects[c % 8]);
    }
    for (int r = 0; r < rows; ++r) {
      grid->SetRowHeight(r, 25);
      if (r > 0) grid->SetItemText(r, 0, std::to_string(r));
      for (int c = 1; c < cols && r > 0; ++c) grid->SetItemText(r, c, std::to_string(60 + r + c));
    }
    QObject::connect(grid, &CGridCtrl::gridNotify, grid, [this](const CGridNotify& n) { notes.push_back(n); });
    window->resize(size);
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
    grid->setFocus();
    grid->ResetScrollBars();
  }

  QWidget* vp() const { return grid->viewport(); }
  QPoint Center(int row, int col) const {
    CRect r;
    grid->GetCellRect(row, col, &r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A pointer move with no button, straight to the grid's client area.
  void MoveTo(const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, p, vp()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp(), &move);
  }
  void Click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(vp(), Qt::LeftButton, mods, Center(row, col));
  }
  CInPlaceEdit* Edit() const { return qobject_cast<CInPlaceEdit*>(grid->GetInPlaceEditor()); }
  int Count(int code) const {
    int n = 0;
    for (const auto& note : notes) n += note.code == code ? 1 : 0;
    return n;
  }
};
