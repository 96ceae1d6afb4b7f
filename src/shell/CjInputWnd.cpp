/*
 * A modeless dialog for typing one subject's scores student by student. SetInputTable hands over a
 * table and its grid and refills the subject combo, and the three edit boxes stay disabled until a
 * subject is chosen. The event filter records in m_nFocus whether the number box or the score box
 * last had the focus. Enter runs accept, which branches on m_nFocus: it looks up the student from
 * the number box, or writes the score into the grid from the score box. Grid cells are addressed
 * as table row plus one with the same column index as the grade's field.
 */
#include "shell/CjInputWnd.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/KeySound.h"
#include "platform/ui/MessageBox.h"
#include "shell/DialogExchange.h"

namespace {

constexpr const char* kNotFound = "无此学号";

}  // namespace

CCjInputWnd::CCjInputWnd(QWidget* parent)
    : QDialog(parent),
      m_editPrefix(new QLineEdit(this)),
      m_editNumber(new QLineEdit(this)),
      m_editScore(new QLineEdit(this)),
      m_comboSubject(new QComboBox(this)),
      m_btnPrefix(new QPushButton(QStringLiteral("."), this)) {
  setWindowTitle(QStringLiteral("成绩输入窗口"));
  m_editPrefix->setObjectName(QStringLiteral("1080"));
  m_editNumber->setObjectName(QStringLiteral("1001"));
  m_editScore->setObjectName(QStringLiteral("1002"));
  m_comboSubject->setObjectName(QStringLiteral("1050"));
  m_btnPrefix->setObjectName(QStringLiteral("1081"));
  // Without this, Enter could click the prefix button as the dialog's default button instead of
  // reaching keyPressEvent and accept.
  m_btnPrefix->setAutoDefault(false);
  // Wide enough for "..." plus 16 pixels of padding, so the one-character button stays narrow in
  // its column.
  m_btnPrefix->setMaximumWidth(m_btnPrefix->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("科目:"), this), 0, 0);
  grid->addWidget(m_comboSubject, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("前缀:"), this), 1, 0);
  grid->addWidget(m_editPrefix, 1, 1);
  grid->addWidget(m_btnPrefix, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("号码:"), this), 2, 0);
  grid->addWidget(m_editNumber, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("成绩:"), this), 3, 0);
  grid->addWidget(m_editScore, 3, 1, 1, 2);

  // Nothing can be typed before a subject is chosen.
  for (QLineEdit* e : {m_editPrefix, m_editNumber, m_editScore}) e->setEnabled(false);
  // Only these two boxes are watched, so m_nFocus keeps its last value while the focus is on the
  // combo or the prefix box.
  m_editNumber->installEventFilter(this);
  m_editScore->installEventFilter(this);
  connect(m_comboSubject, &QComboBox::currentTextChanged, this, &CCjInputWnd::OnSubjectChanged);
  connect(m_btnPrefix, &QPushButton::clicked, this, &CCjInputWnd::OnPrefixButton);
}

void CCjInputWnd::SetInputTable(CCjTable* table, CGridCtrl* grid) {
  m_pTable = table;
  m_pGrid = grid;
  // The chosen subject is dropped here; RefreshSubjects is the variant that keeps it.
  RefillSubjects();
}

// Null when no table is set or when the table has no grade; every lookup below then gives -1 or 0.
const CGradeCj* CCjInputWnd::Grade() const { return m_pTable ? m_pTable->m_pGrade : nullptr; }

int CCjInputWnd::RefillSubjects() {
  m_comboSubject->clear();
  const CGradeCj* grade = Grade();
  if (!grade) return 0;
  // The field index is used directly as the column index in the table and in the grid.
  for (int i = 0; i < grade->GetFieldCount(); ++i) {
    const CFieldRecord* f = grade->GetField(i);
    // Computed fields (totals, averages, ranks) are not typed.
    if (f && f->IsNumeric() && f->m_dFullScore > 0 && f->m_szFormula.empty())
      m_comboSubject->addItem(QString::fromStdString(f->m_szName));
  }
  // No subject is chosen after a refill, so the boxes stay disabled until the user picks one.
  m_comboSubject->setCurrentIndex(-1);
  // Called directly because the combo's text may not change, for example when it was already
  // empty, and then no signal arrives.
  OnSubjectChanged();
  return 1;
}

int CCjInputWnd::RefreshSubjects() {
  const QString chosen = m_comboSubject->currentText();
  const int done = RefillSubjects();
  // findText gives -1 when the subject is no longer offered, and the combo then stays without a
  // choice.
  const int index = chosen.isEmpty() ? -1 : m_comboSubject->findText(chosen);
  if (index >= 0) m_comboSubject->setCurrentIndex(index);
  return done;
}

int CCjInputWnd::NumberColumn() const {
  const CGradeCj* grade = Grade();
  if (!grade) return -1;
  for (int i = 0; i < grade->GetFieldCount(); ++i) {
    const std::string& name = grade->GetField(i)->m_szName;
    // The first of these two names wins when a grade has both.
    if (name == "学号" || name == "学籍号") return i;
  }
  return -1;
}

int CCjInputWnd::SubjectColumn() const {
  const CGradeCj* grade = Grade();
  if (!grade) return -1;
  // An exact comparison of the combo's text with each field name.
  const std::string subject = m_comboSubject->currentText().toStdString();
  for (int i = 0; i < grade->GetFieldCount(); ++i)
    if (grade->GetField(i)->m_szName == subject) return i;
  return -1;
}

namespace {
// A student number as a Chinese input method may type or have stored it:
// full-width digits, signs, point and blanks read as ASCII, blanks around
// dropped.
std::string StudentNumberForms(const std::string& text) { return core::Trim(core::AsciiNumberForms(text)); }
}  // namespace

int CCjInputWnd::FindStudent() {
  // Each part is normalised on its own, so blanks between them vanish: prefix "0301 " and number
  // "２５" give "030125". m_strNumber is set even when the lookup below fails early.
  m_strNumber = StudentNumberForms(dlg::Text(m_editPrefix)) + StudentNumberForms(dlg::Text(m_editNumber));
  const int col = NumberColumn();
  if (col < 0 || !m_pTable) return -1;
  for (int r = 0; r < m_pTable->GetRowCount(); ++r)
    if (StudentNumberForms(m_pTable->GetText(r, col)) == m_strNumber) return r;
  return -1;
}

void CCjInputWnd::OnSubjectChanged() {
  const bool chosen = !m_comboSubject->currentText().isEmpty();
  for (QLineEdit* e : {m_editPrefix, m_editNumber, m_editScore}) e->setEnabled(chosen);
}

void CCjInputWnd::OnPrefixButton() {
  const int col = NumberColumn();
  if (col < 0 || !m_pTable) return;
  // Numbers of a class usually differ in their last two characters only.
  const QString first = QString::fromStdString(m_pTable->GetText(0, col));
  // Example: a first number "030125" gives the prefix "0301". A number of fewer than 3 characters
  // gives an empty prefix.
  m_editPrefix->setText(first.size() < 3 ? QString() : first.left(first.size() - 2));
}

void CCjInputWnd::OnNumberLeft() {
  if (!m_pGrid) return;
  const int col = SubjectColumn();
  if (col < 0) return;
  const int row = FindStudent();
  // When no student matches, the grid's focus is left where it was.
  if (row >= 0) m_pGrid->GoToCell(row + 1, col);
}

bool CCjInputWnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_editNumber) {
    if (event->type() == QEvent::FocusIn) m_nFocus = kFocusNumber;
    // accept moving the focus to the score box also ends up here, so a found student's subject
    // cell is shown in the grid before the score is typed.
    if (event->type() == QEvent::FocusOut) OnNumberLeft();
  } else if (watched == m_editScore && event->type() == QEvent::FocusIn) {
    // Cleared on every focus-in, so a not-found message or an old score shown in the box is gone
    // before typing.
    m_editScore->clear();
    m_nFocus = kFocusScore;
  }
  // The base result is returned, so the boxes still receive every event.
  return QDialog::eventFilter(watched, event);
}

void CCjInputWnd::keyPressEvent(QKeyEvent* event) {
  // Both the main and the keypad Enter key go to accept. Other keys, Esc among them, take the base
  // path, which calls reject on Esc.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CCjInputWnd::Sound(char ch) {
  if (m_pSoundSink) m_pSoundSink->QueueKeySound(ch);
  else QueueKeySound(ch);
}

void CCjInputWnd::StoreScore(int row, int col) {
  const std::string typed = dlg::Text(m_editScore);
  // Normalised before the blank test, so a box holding only full-width blanks counts as empty too.
  if (core::Trim(core::AsciiNumberForms(typed)).empty()) {
    // Nothing typed: the student keeps the score, the next number is due.
    m_editScore->clear();
    m_editNumber->clear();
    m_editNumber->setFocus();
    return;
  }
  // A full-width score (a Chinese input method's) is the number it shows;
  // a score is read here as the grid reads it.
  std::string number;
  if (!core::ReadNumberText(typed, number)) {
    AfxMessageBox("成绩必须是数字，请重输!");
    m_editScore->clear();
    m_editScore->setFocus();
    return;
  }
  // The order matters: the text is formatted for the column, set, and redrawn before dependent
  // cells are recalculated, so the row's formulas use the new score.
  const std::string text = m_pGrid->FormatFieldText(col, number);
  m_pGrid->SetFocusCell(row + 1, col);
  m_pGrid->SetItemText(row + 1, col, text);
  m_pGrid->RedrawCell(row + 1, col);
  m_pGrid->RecalcDependentCells(row + 1, col);
  // The focus returns to the number box, which sets m_nFocus back to the number box for the next
  // student.
  m_editScore->clear();
  m_editNumber->clear();
  m_editNumber->setFocus();
}

void CCjInputWnd::accept() {
  if (!m_pGrid) {
    AfxMessageBox("pGridCtrl==NULL");
    return;
  }
  const int col = SubjectColumn();
  // With no subject chosen, Enter does nothing.
  if (col < 0) return;
  if (m_nFocus == kFocusNumber) {
    // Nothing happens when m_nFocus is 0.
    if (FindStudent() < 0) {
      m_editScore->setText(QString::fromUtf8(kNotFound));
      // The number is cleared but the focus stays in the number box for retyping.
      m_editNumber->clear();
      Sound('w');
    } else {
      m_editScore->clear();
      m_editScore->setFocus();
      Sound('t');
    }
  } else if (m_nFocus == kFocusScore) {
    // The student is looked up again because the number may have been edited since the first
    // lookup.
    const int row = FindStudent();
    if (row >= 0) {
      StoreScore(row, col);
    } else {
      m_editScore->setText(QString::fromUtf8(kNotFound));
      m_editNumber->setFocus();
      // Selected so that retyping replaces the wrong number.
      m_editNumber->selectAll();
      Sound('w');
    }
  }
}

void CCjInputWnd::reject() {
  // QDialog::reject is not called: the window is only hidden, so it is kept for the next opening,
  // and the signal tells the owner.
  hide();
  emit closedByUser();
}
