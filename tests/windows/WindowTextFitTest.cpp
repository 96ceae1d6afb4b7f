// Every dialog and report window of both programs, opened the way the user
// opens it over a small grade file and summary: each label, button, list
// entry, tree item and grid text shows whole in its font, the grids need no
// scroll bar of their own to show their last column, and a table wider than
// its window keeps its first column in view. The test program runs at 96 and
// at 144 dpi (QT_FONT_DPI).
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "grid/ReportTableGrid.h"
#include "platform/ui/CommandIds.h"
#include "reports/ReportCommands.h"
#include "reports/StudentCjReport.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellTestSupport.h"
#include "summary/CjSubInfoDefine.h"
#include "summary/NewDlg.h"
#include "summary/SchoolChoice.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikReportCommands.h"
#include "summary/TovikTestSupport.h"

namespace {

// Each finding names the widget's Qt class and quotes its text, for example QLabel "姓名", so a
// failure message shows which control was cut.
QString Named(const QWidget* w, const QString& text) {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

void CheckLabel(const QLabel* label, QStringList& cut) {
  // An empty label, or one showing a picture, has no text that could be cut.
  if (label->text().isEmpty() || !label->pixmap().isNull()) return;
  // A word-wrapped label can grow downward, so it fits when the height it needs at its present
  // width is no more than its height. A single-line label fits when its preferred width is within
  // its width.
  const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                      : label->sizeHint().width() <= label->width();
  if (!fits) cut << Named(label, label->text());
}

void CheckButton(const QAbstractButton* button, QStringList& cut) {
  QString text = button->text();
  // '&' marks the shortcut letter and is drawn as an underline rather than as a character, so
  // "&OK" is measured as "OK".
  text.remove(QLatin1Char('&'));
  if (text.isEmpty()) return;
  int needed = 0;
  int room = button->width();
  // The size hint of a check box or radio button already includes its indicator and the gap before
  // the text, so it is compared with the whole width.
  if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
    needed = button->sizeHint().width();
  } else {
    // The label is drawn inside the button's contents rectangle.
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    // A push button's room is the contents rectangle its style leaves inside the frame and
    // margins, which is narrower than the button itself.
    room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    // The text's advance, plus the icon's width and a 4 px gap when there is an icon.
    needed =
        button->fontMetrics().horizontalAdvance(text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
  }
  // The finding carries both numbers, for example " 86>80", so the shortfall can be read from the
  // failure.
  if (needed > room) cut << Named(button, text) + QStringLiteral(" %1>%2").arg(needed).arg(room);
}

// An item is on screen only when it is not hidden and every ancestor is both expanded and not
// hidden.
bool Shown(const QTreeWidgetItem* item) {
  if (item->isHidden()) return false;
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
    if (!p->isExpanded() || p->isHidden()) return false;
  return true;
}

void CheckTree(QTreeWidget* tree, QStringList& cut) {
  const QAbstractItemModel* model = tree->model();
  const int columns = tree->columnCount();
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    QTreeWidgetItem* item = *it;
    if (!Shown(item)) continue;
    // With root decoration, even top-level items are indented one step, so depth starts at 1. Each
    // ancestor then adds one: a child of a top-level item in a decorated tree needs two
    // indentations more in column 0.
    int depth = tree->rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
    QModelIndex index = tree->indexFromItem(item);
    for (int c = 0; c < columns; ++c) {
      if (item->text(c).isEmpty()) continue;
      // indexFromItem gives column 0, so the cell of column c is looked up in the same row under
      // the same parent.
      const QModelIndex cell = model->index(index.row(), c, index.parent());
      const int needed = tree->sizeHintForIndex(cell).width() + (c == 0 ? depth * tree->indentation() : 0);
      int room = tree->columnWidth(c);
      // A lone column can be wider than the viewport, so what shows of it is the lesser of the two
      // widths.
      if (columns == 1) room = std::min(room, tree->viewport()->width());
      if (needed > room) cut << Named(tree, item->text(c));
    }
  }
  // Headings are measured only when the header is shown.
  if (!tree->isHeaderHidden()) {
    for (int c = 0; c < columns; ++c)
      if (tree->header()->sectionSizeHint(c) > tree->header()->sectionSize(c))
        cut << Named(tree, tree->headerItem()->text(c));
    // A header wider than the viewport while the scroll bar has no range means the last columns
    // lie out of view with no way to reach them.
    if (tree->horizontalScrollBar()->maximum() == 0 && tree->header()->length() > tree->viewport()->width())
      cut << Named(tree, QStringLiteral("last column under the scroll bar"));
  }
}

// A view over a model, as a file dialog's: each shown cell and heading
// whole, the columns side by side within the view.
void CheckView(QTreeView* view, QStringList& cut) {
  const QAbstractItemModel* model = view->model();
  QHeaderView* header = view->header();
  const QModelIndex root = view->rootIndex();
  // Only columns the view shows are checked, and only the rows directly under the root index.
  for (int c = 0; c < header->count(); ++c) {
    if (view->isColumnHidden(c)) continue;
    const QString heading = model->headerData(c, Qt::Horizontal).toString();
    if (header->sectionSizeHint(c) > header->sectionSize(c)) cut << Named(view, heading);
    for (int r = 0; r < model->rowCount(root); ++r) {
      const QModelIndex cell = model->index(r, c, root);
      // A cell whose preferred width exceeds its column shows cut off or elided.
      if (view->sizeHintForIndex(cell).width() > view->columnWidth(c))
        cut << Named(view, heading + QStringLiteral(": ") + cell.data().toString());
    }
  }
  // The header's total length is compared with the viewport whether or not the view scrolls, so a
  // view that needs scrolling to reach a column is reported.
  if (header->length() > view->viewport()->width())
    cut << Named(view,
                 QStringLiteral("columns beyond the view %1>%2").arg(header->length()).arg(view->viewport()->width()));
}

// Entries are compared with the viewport, not the list, because the frame and any scroll bar take
// room from the list's width.
void CheckList(QListWidget* list, QStringList& cut) {
  for (int i = 0; i < list->count(); ++i)
    if (list->sizeHintForIndex(list->model()->index(i, 0)).width() > list->viewport()->width())
      cut << Named(list, list->item(i)->text());
}

void CheckGrid(CGridCtrl* grid, QStringList& cut) {
  // Marks the cells covered by a merged block, so that the per-cell pass below does not measure a
  // block's text against a single column.
  std::vector<std::vector<bool>> wide(static_cast<std::size_t>(grid->GetRowCount()),
                                      std::vector<bool>(static_cast<std::size_t>(grid->GetColumnCount()), false));
  // A block's spans count the cells beyond its first; a text over several
  // columns needs their widths together.
  for (const GridMergeBlock& b : grid->GetMergeBlocks()) {
    // A block of one column (span 0) is skipped here, so its cells are neither marked nor measured
    // together; the per-cell pass checks them one by one.
    if (b.colSpan < 1) continue;
    int have = 0;
    // Adds up the widths from the block's first column through col + colSpan, stopping at the
    // grid's last column. A block at column 2 with span 1 has the widths of columns 2 and 3.
    for (int c = b.col; c <= b.col + b.colSpan && c < grid->GetColumnCount(); ++c) have += grid->GetColumnWidth(c);
    // A block's text is taken from its first cell.
    if (!grid->GetItemText(b.row, b.col).empty() && grid->GetCellExtent(b.row, b.col).cx > have)
      cut << Named(grid, QString::fromStdString(grid->GetItemText(b.row, b.col)));
    // Every covered cell is marked, including the rows below the first, because their text belongs
    // to the block.
    for (int r = b.row; r <= b.row + b.rowSpan && r < grid->GetRowCount(); ++r)
      for (int c = b.col; c <= b.col + b.colSpan && c < grid->GetColumnCount(); ++c)
        wide[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
  }
  for (int c = 0; c < grid->GetColumnCount(); ++c) {
    // A column of width 0 is hidden and has nothing to show.
    if (grid->GetColumnWidth(c) == 0) continue;
    // At most the first 200 rows of each column are measured, which bounds the work on a long
    // table.
    for (int r = 0; r < grid->GetRowCount() && r < 200; ++r) {
      const std::string text = grid->GetItemText(r, c);
      if (text.empty() || wide[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
      // The finding carries the text's extent, the column's width and the cell, as in " 130>96
      // @4,2".
      if (grid->GetCellExtent(r, c).cx > grid->GetColumnWidth(c))
        cut << Named(grid, QString::fromStdString(text)) + QStringLiteral(" %1>%2 @%3,%4")
                                                               .arg(grid->GetCellExtent(r, c).cx)
                                                               .arg(grid->GetColumnWidth(c))
                                                               .arg(r)
                                                               .arg(c);
    }
  }
  // A scroll range above 0 means the grid scrolls sideways.
  const bool scrolls = grid->horizontalScrollBar()->maximum() > 0;
  // Content wider than the client area with no scroll range leaves the last column unreachable.
  if (!scrolls && grid->GetVirtualWidth() > grid->GetClientWidth())
    cut << Named(grid, QStringLiteral("last column under the scroll bar"));
  const QScreen* screen = grid->screen();
  const bool bars = scrolls || grid->verticalScrollBar()->maximum() > 0;
  // The room is the screen's available size less 40 px each way.
  const QSize room = screen ? screen->availableGeometry().size() - QSize(40, 40) : QSize();
  // A grid that needs any scroll bar, in a window smaller than that room both ways, is reported,
  // since the window could have been made larger.
  if (bars && screen && grid->window()->width() < room.width() && grid->window()->height() < room.height())
    cut << Named(grid, QStringLiteral("scrolls in a window that could grow"));
  // A read-only grid of several columns that scrolls sideways without a frozen column loses its
  // first column from view. The numbers are added to the finding to help trace why it scrolls.
  if (scrolls && !grid->IsEditable() && grid->GetColumnCount() > 1 && grid->GetFixedColumnCount() == 0)
    cut << Named(grid, QStringLiteral("first column scrolls away %1 %2 %3 %4 %5")
                           .arg(grid->GetVirtualWidth())
                           .arg(grid->GetClientWidth())
                           .arg(grid->horizontalScrollBar()->maximum())
                           .arg(grid->width())
                           .arg(grid->window()->width()));
}

// What of the window's texts does not show whole.
QStringList CutTexts(QWidget* window) {
  QStringList cut;
  // A widget counts only when it would be visible with the window and has some width; a control
  // collapsed to width 0 shows nothing.
  const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window) && w->width() > 0; };
  for (QLabel* w : window->findChildren<QLabel*>())
    if (shown(w)) CheckLabel(w, cut);
  // Buttons whose parent is a scroll area, and tool buttons, are not measured.
  for (QAbstractButton* w : window->findChildren<QAbstractButton*>())
    if (shown(w) && !w->parentWidget()->inherits("QAbstractScrollArea") && !w->inherits("QToolButton"))
      CheckButton(w, cut);
  for (QTreeWidget* w : window->findChildren<QTreeWidget*>())
    if (shown(w)) CheckTree(w, cut);
  // A QTreeWidget is also a QTreeView and has already been checked item by item, so it is left out
  // here.
  for (QTreeView* w : window->findChildren<QTreeView*>())
    if (shown(w) && !qobject_cast<QTreeWidget*>(w)) CheckView(w, cut);
  for (QListWidget* w : window->findChildren<QListWidget*>())
    if (shown(w)) CheckList(w, cut);
  // The window manager draws the title beside the window's icon and buttons;
  // a message box is wide enough for all of them, the title set in bold and
  // each button about a title bar's height square.
  if (window->metaObject() == &QDialog::staticMetaObject) {
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // Needed width is the bold title plus four squares of line height + 8. With a line height of
    // 17, that is 4 × 25 = 100 px more than the title.
    const int needed = fm.horizontalAdvance(window->windowTitle()) + 4 * (fm.height() + 8);
    if (window->width() < needed)
      cut << Named(window, window->windowTitle()) + QStringLiteral(" title %1>%2").arg(needed).arg(window->width());
  }
  // The template editors' columns reach across their grid.
  if (window->inherits("CKmFxTableSet"))
    for (CGridCtrl* w : window->findChildren<CGridCtrl*>())
      if (shown(w) && w->GetVirtualWidth() < w->viewport()->width())
        cut << Named(w, QStringLiteral("empty strip %1<%2").arg(w->GetVirtualWidth()).arg(w->viewport()->width()));
  // Every shown grid gets the general grid checks, including those already checked for the empty
  // strip.
  for (CGridCtrl* w : window->findChildren<CGridCtrl*>())
    if (shown(w)) CheckGrid(w, cut);
  return cut;
}

// Checks every modal window as it opens, then answers it: by the queued
// action, else by closing it.
class ModalWalker {
 public:
  ModalWalker() {
    // A window that arrives with no queued action is checked, then closed.
    m_script.Otherwise([this](QWidget* w) {
      Check(w);
      modal::Close(w);
    });
  }
  // An action that checks the window itself does so once the window is ready.
  void Then(std::function<void(QWidget*)> action, bool checksItself = false) {
    // Queues the action for a later modal window, in the order the calls are made.
    m_script.Next([this, action, checksItself](QWidget* w) {
      // The check comes before the action, since most actions close the window.
      if (!checksItself) Check(w);
      action(w);
    });
  }
  void Check(QWidget* window) {
    // The class name goes before the title, so two windows of one class with different titles stay
    // apart in seen and in the findings.
    const QString title =
        QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') + window->windowTitle();
    // seen grows by one for each window checked; the tests compare its size before and after a
    // command to know that a window opened.
    seen << title;
    // For a person to look at: VELMAR_WINDOW_SHOTS names a folder for a picture of each window.
    const QString shots = qEnvironmentVariable("VELMAR_WINDOW_SHOTS");
    // Each picture is named by the two-digit count of windows seen so far and the class name with
    // "::" removed.
    if (!shots.isEmpty())
      window->grab().save(
          QStringLiteral("%1/%2-%3.png")
              .arg(shots)
              .arg(seen.size(), 2, 10, QLatin1Char('0'))
              .arg(QString::fromLatin1(window->metaObject()->className()).remove(QStringLiteral("::"))));
    // Each finding is prefixed with the window it came from.
    for (const QString& c : CutTexts(window)) cut << title + QStringLiteral(": ") + c;
  }
  // Class name and title of each window checked, in order.
  QStringList seen;
  // Every text found cut, across all windows checked.
  QStringList cut;

 private:
  ModalScript m_script;
};

// A nested formula that grades 总分 into four words; it is long enough to test whatever shows a
// formula.
const char* const kLongFormula = R"(=if(总分>=600,"优秀",if(总分>=480,"良好",if(总分>=360,"及格","不及格"))))";

// A grade of ten classes (so "(10)班" shows) with 学籍号, 姓名, three subjects,
// 总分 (its bands run from 440 down), 名次 and 等级.
std::string WriteVelmarFixture(const QTemporaryDir& dir) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(9);
  grade.AddFieldCopy(CFieldRecord("学籍号", 13));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  for (const char* subject : {"语文", "数学", "英语"}) grade.AddFieldCopy(CFieldRecord(subject, 5, 1, 150));
  CFieldRecord total("总分", 5, 1, 450);
  total.m_szFormula = "=语文+数学+英语";
  grade.AddFieldCopy(total);
  CFieldRecord rank("名次", 4, 0, 0);
  rank.m_szFormula = "=index(总分)";
  grade.AddFieldCopy(rank);
  CFieldRecord level("等级", 6, 0, 0);
  level.m_szFormula = kLongFormula;
  grade.AddFieldCopy(level);
  grade.SetDefaultBands();
  // Ten class slots, 0 to 9, with four students each.
  for (int slot = 0; slot < 10; ++slot) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(4);
    for (int r = 0; r < 4; ++r) {
      // Worked example: slot 0, row 0 gives 140, and slot 9, row 3 gives 140 − 21 − 9 = 110. All
      // three subjects get the same score, and 总分 is three times it.
      const int score = 140 - 7 * r - slot;
      // 学籍号 is 8 + 5 = 13 characters, as wide as its field. Slot 3, row 2 gives "2009000010032".
      table->SetText(r, 0, "20090000" + std::to_string(10000 + slot * 10 + r));
      table->SetText(r, 1, std::string("欧阳") + (r % 2 ? "明轩" : "雨涵"));
      for (int s = 2; s < 5; ++s) table->SetText(r, s, std::to_string(score));
      // Column 5 is 总分 in the order the fields were added. 名次 in column 6 is left empty, and 等级 in
      // column 7 is set directly.
      table->SetText(r, 5, std::to_string(3 * score));
      table->SetText(r, 7, r == 0 ? "优秀" : "良好");
    }
    grade.AttachClass(std::move(table), slot);
  }
  doc.m_nCurGrade = 9;
  const std::string path = dir.filePath(QStringLiteral("初三年级期中考试成绩.cj")).toStdString();
  // An empty path tells the caller that writing failed.
  return doc.WriteGradeFile(path) ? path : std::string();
}

}  // namespace

class WindowTextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Both programs start from empty settings.
    ClearSettings();
    ClearTovikSettings();
    // The run really has the resolution it was started with.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    // The logical dpi times the device pixel ratio must round to QT_FONT_DPI: 144 at a ratio of 1,
    // or 96 at 1.5. When the variable is unset or 0, the check is skipped.
    if (dpi > 0) QCOMPARE(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()), dpi);
  }

  void velmarWindowsShowTheirWholeTexts() {
    core::SetEdition(core::Edition::Velmar);
    // Message boxes are recorded and answered IDOK until the hook is replaced further down.
    RecordedMessages messages;
    QTemporaryDir dir;
    const std::string path = WriteVelmarFixture(dir);
    QVERIFY(!path.empty());
    StartedVelmar v(QStringList{QString::fromStdString(path)});
    QVERIFY(v.ok);
    InstallReportCommands(*v.frame, *v.doc);
    CGradeCj* grade = v.doc->GetGrade(9);
    grade->m_nCurClass = 0;
    v.view()->Refresh();
    ModalWalker walker;
    // The document tree is checked on its own before any dialog opens.
    QStringList treeCut = CutTexts(v.tree());
    QVERIFY2(treeCut.isEmpty(), qPrintable(treeCut.join(QLatin1Char('\n'))));

    // The commands of the menus, each opening its window.
    const unsigned commands[] = {ID_CLASS_ANALYSIS,
                                 ID_CLASS_ANALYSIS_SETTINGS,
                                 ID_SUBJECT_ANALYSIS,
                                 ID_SUBJECT_ANALYSIS_SETTINGS,
                                 ID_TEACHER_ANALYSIS,
                                 ID_TEACHER_ANALYSIS_SETTINGS,
                                 ID_TEACHERS,
                                 ID_BAND_SETTINGS,
                                 ID_TOP_N,
                                 ID_RANKING_TABLE,
                                 ID_SELECT_STUDENTS,
                                 ID_LIST_BY_CONDITION,
                                 ID_CUSTOM_QUERY,
                                 ID_REGROUP_CLASSES,
                                 ID_REPORT_CARD,
                                 ID_AVERAGE_CHART,
                                 ID_CLASS_PROPERTIES,
                                 ID_SET_PASSWORD,
                                 ID_APP_ABOUT};
    for (unsigned id : commands) {
      const int before = static_cast<int>(walker.seen.size());
      v.frame->ExecuteCommand(id);
      // Waits up to 5 s for a new window, and the failure names the command's id. It then waits
      // for every modal window to close, so the next command starts with none open.
      QTRY_VERIFY2_WITH_TIMEOUT(walker.seen.size() > before, qPrintable(QString::number(id)), 5000);
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    }
    // The band report of 总分 (45 bands) and of 语文.
    for (int item : {0, 3}) {
      QAction* band = v.frame->GetBandMenu()->actions().value(item);
      QVERIFY(band);
      band->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    }

    // Dialogs the document asks for: the field dialog with a grade formula,
    // the start dialog with a recent file deep in its folders, the new-file
    // wizard's two steps and the password prompt.
    CDefaultShellDialogs real;
    CFieldDialogData field;
    field.m_strCaption = "修改字段!";
    field.m_strName = "等级";
    field.m_chType = 'C';
    field.m_nLength = 6;
    field.m_strFormula = kLongFormula;
    field.m_strTeacher = "欧阳明轩";
    // These calls open the dialogs themselves; with nothing queued, the walker checks and closes
    // each one.
    real.RunFieldDialog(v.frame, field);
    CStartChoice choice;
    const std::string deep = "/home/teacher/文档/2009学年第一学期/初三年级/期中考试/初三年级期中考试成绩.cj";
    real.RunStartDialog(v.frame, {deep, path}, choice);
    walker.Then([&walker](QWidget* w) {
      // The first direct push button serves as a fallback in case no button reads 下一步.
      auto* next = w->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("下一步")) next = b;
      QTest::mouseClick(next, Qt::LeftButton);
      // The first step was already checked before this action ran, so this checks the second step.
      walker.Check(w);
      static_cast<QDialog*>(w)->reject();
    });
    CNewFileSettings settings;
    real.RunNewFileWizard(v.frame, settings);
    real.AskPassword(v.frame, "secret");
    // Qt's file dialog over the fixture's folder, once it lists the files.
    NoteUsedFile(path);
    walker.Then(
        [&walker](QWidget* w) {
          auto* view = w->findChild<QTreeView*>(QStringLiteral("treeView"));
          // Waits up to 3 s for the listing to appear and for the texts to fit. A timeout is
          // ignored, and the check then reports whatever is cut.
          if (view)
            (void)QTest::qWaitFor(
                [&] { return view->model()->rowCount(view->rootIndex()) > 0 && CutTexts(w).isEmpty(); }, 3000);
          walker.Check(w);
          static_cast<QDialog*>(w)->reject();
        },
        true);
    real.ChooseOpenFile(v.frame, "学生成绩文件 (*.cj)|*.cj||");

    // A message box of the real kind, long enough to wrap.
    const MessageBoxHook recorded = SetMessageBoxHook(nullptr);
    AfxMessageBox(
        "科目:语文、数学、英语、物理、化学、生物、政治、历史、地理错误!\n\n长度必须大于小数位数!\n"
        "字段名不能超过19个字节，计算公式不能超过199个字节!",
        MB_OK | MB_ICONEXCLAMATION);
    AfxMessageBox("请输入人数!");
    // A damaged file's message, with where its reading stopped in a smaller
    // line under it.
    qreal textSize = 0, detailSize = 0;
    walker.Then([&](QWidget* w) {
      for (QLabel* label : w->findChildren<QLabel*>()) {
        // Records the point sizes of the message and of its detail line. A size left at 0 means
        // that label was not found.
        if (label->text() == QStringLiteral("文件已损坏，无法读取!")) textSize = label->font().pointSizeF();
        if (label->text().startsWith(QStringLiteral("读取停在 "))) detailSize = label->font().pointSizeF();
      }
      static_cast<QDialog*>(w)->reject();
    });
    AfxMessageBox("文件已损坏，无法读取!", MB_OK,
                  "读取停在 高三年级，(50)班，第1201行，第15列（化学成绩）：单元格内容（字节位置 123456）");
    QVERIFY(detailSize > 0 && detailSize < textSize);
    // The boxes answer as the button pressed: No by mouse, OK by Enter.
    walker.Then([](QWidget* w) {
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text().contains(QStringLiteral("No")) || b->text().contains(QStringLiteral("否")))
          QTest::mouseClick(b, Qt::LeftButton);
    });
    QCOMPARE(AfxMessageBox("是否保存修改?", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Enter presses the default button, which must answer IDOK.
    walker.Then([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    QCOMPARE(AfxMessageBox("确实要删除吗?", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    SetMessageBoxHook(recorded);

    // At least 30 windows must have been seen. The list is printed either way, so a run shows
    // which windows were covered.
    QVERIFY2(walker.seen.size() >= 30, qPrintable(walker.seen.join(QLatin1Char('|'))));
    qInfo("%s", qPrintable(walker.seen.join(QLatin1Char('|'))));
    QVERIFY2(walker.cut.isEmpty(), qPrintable(walker.cut.join(QLatin1Char('\n'))));
  }

  // The report card's score grid lies inside the page where it is placed,
  // clear of the comment library beside the page; its columns share the
  // grid's width and its rows its height (no empty area), each column holds
  // its texts, the merged headings too. A one-class grade has the
  // five-column table.
  void reportCardGridStaysOnItsPage_data() {
    QTest::addColumn<bool>("oneClass");
    QTest::newRow("ten classes") << false;
    QTest::newRow("one class") << true;
  }
  void reportCardGridStaysOnItsPage() {
    QFETCH(bool, oneClass);
    core::SetEdition(core::Edition::Velmar);
    RecordedMessages messages;
    QTemporaryDir dir;
    // The one-class case uses a grade with a single class in slot 0.
    const std::string path = oneClass ? WriteGradeFile(dir, "一个班.cj", {0}) : WriteVelmarFixture(dir);
    QVERIFY(!path.empty());
    StartedVelmar v(QStringList{QString::fromStdString(path)});
    QVERIFY(v.ok);
    InstallReportCommands(*v.frame, *v.doc);
    v.doc->GetGrade(oneClass ? 0 : 9)->m_nCurClass = 0;
    v.view()->Refresh();
    ModalWalker walker;
    QStringList faults;
    int columns = 0;
    walker.Then([&faults, &columns](QWidget* w) {
      auto* card = qobject_cast<CStudentCjReport*>(w);
      if (!card || !card->m_pGrid) {
        faults << QStringLiteral("no report card");
        return;
      }
      CGridCtrl* grid = card->m_pGrid;
      const int pw = card->m_nPageWidth;
      const QRect g = grid->geometry();
      const QRect library = card->m_pLibrary->geometry();
      // The grid must start at least pw/20 from the page's left and top, and end by 37pw/40. For
      // pw = 800, that means left ≥ 40 and right ≤ 740.
      if (g.left() < pw / 20 || g.top() < pw / 20 || g.x() + g.width() > 37 * pw / 40)
        faults << QStringLiteral("grid %1,%2 %3x%4 leaves its place on the page (page width %5)")
                      .arg(g.x())
                      .arg(g.y())
                      .arg(g.width())
                      .arg(g.height())
                      .arg(pw);
      if (g.intersects(library)) faults << QStringLiteral("grid covers the library");
      columns = grid->GetColumnCount();
      int total = 0;
      for (int c = 0; c < columns; ++c) {
        total += grid->GetColumnWidth(c);
        if (grid->GetColumnWidth(c) < ColumnTextWidth(*grid, c)) faults << QStringLiteral("column %1 cut").arg(c);
      }
      // The column widths must add up to exactly the client width, so no empty strip is left at
      // the right.
      if (total != grid->GetClientWidth())
        faults << QStringLiteral("columns fill %1 of %2 px").arg(total).arg(grid->GetClientWidth());
      int high = 0;
      for (int r = 0; r < grid->GetRowCount(); ++r) high += grid->GetRowHeight(r);
      if (high != grid->GetClientHeight())
        faults << QStringLiteral("rows fill %1 of %2 px").arg(high).arg(grid->GetClientHeight());
      for (int c = 0; c < columns; ++c) {
        const CGridCellRange block = grid->GetMergedRange(0, c);
        // Only a row-0 block that starts at this column and covers more than one column is
        // checked, against the combined widths of its columns.
        if (block.GetMinCol() != c || block.GetMaxCol() == c) continue;
        int width = 0;
        for (int k = block.GetMinCol(); k <= block.GetMaxCol(); ++k) width += grid->GetColumnWidth(k);
        if (grid->GetCellExtent(0, c).cx > width)
          faults << QString::fromStdString(grid->GetItemText(0, c)) + QStringLiteral(" cut");
      }
      card->reject();
    });
    v.frame->ExecuteCommand(ID_REPORT_CARD);
    QTRY_VERIFY_WITH_TIMEOUT(!walker.seen.isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Ten classes give six columns; a one-class grade gives five.
    QCOMPARE(columns, oneClass ? 5 : 6);
  }

  void tovikWindowsShowTheirWholeTexts() {
    RecordedMessages messages;
    ScriptedFiles files;
    DialogAnswers answers;
    QTemporaryDir dir;
    StartedTovik t(answers);
    QVERIFY(t.ok);
    t.frame->AddDocumentCommands(std::make_unique<tovik::CReportCommands>(*t.doc, t.frame));
    ModalWalker walker;
    // A new summary of 高三, then two schools with long names.
    walker.Then([](QWidget* w) {
      auto* d = static_cast<CNewDlg*>(w);
      // The third grade button, then OK, makes the new summary.
      QTest::mouseClick(d->m_radioGrade[2], Qt::LeftButton);
      QTest::mouseClick(d->m_btnOk, Qt::LeftButton);
    });
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_NEW));
    const QString schools[] = {QStringLiteral("汀州市第一实验中学高中部"), QStringLiteral("临川县第二中学")};
    for (int i = 0; i < 2; ++i) {
      // Each school's grade file is queued as the next file the import will open.
      files.openPaths.push_back(WriteGradeFile(dir.filePath(QStringLiteral("校%1.cj").arg(i)), 11,
                                               {{{96, 80, 100}}, {{90, 90}}, {{100, 100}}}));
      walker.Then([school = schools[i]](QWidget* w) {
        auto* d = static_cast<CSchoolChoice*>(w);
        // Picks the second category and replaces the school's name with the long one.
        PickComboEntry(d->m_cbCategory, 1);
        d->m_cbSchool->lineEdit()->clear();
        TypeInto(d->m_cbSchool->lineEdit(), school);
        ClickButton(d, "1");
      });
      QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
    }
    QStringList treeCut = CutTexts(t.tree());
    QVERIFY2(treeCut.isEmpty(), qPrintable(treeCut.join(QLatin1Char('\n'))));
    const unsigned commands[] = {tovik::ID_ALL_STUDENTS_RANKING,
                                 tovik::ID_TOP_N_DISTRIBUTION,
                                 tovik::ID_AVERAGE_COMPARISON,
                                 tovik::ID_RATES_AND_MAXIMA,
                                 tovik::ID_SUMMARY_BAND_SETTINGS,
                                 tovik::ID_DEFINE_GROUPS,
                                 ID_APP_ABOUT,
                                 ID_FILE_NEW};
    // Category and school stay in view when the band and top-N tables scroll.
    int frozenChecked = 0;
    // The grid must list at least three rows. When it scrolls sideways, it must keep at least two
    // fixed columns. Each call is counted.
    const auto schoolsStay = [&walker, &frozenChecked](QWidget* w) {
      const CGridCtrl* grid = static_cast<tovik::CCjSubInfoDefine*>(w)->GetGrid();
      if (grid->GetRowCount() < 3) walker.cut << QStringLiteral("no schools listed");
      if (grid->horizontalScrollBar()->maximum() > 0 && grid->GetFixedColumnCount() < 2)
        walker.cut << QStringLiteral("the school column scrolls away");
      ++frozenChecked;
      static_cast<QDialog*>(w)->reject();
    };
    // The band report of 语文 (ten bands).
    tovik::CCjSubInfoDefine bands;
    bands.m_pDoc = t.doc;
    bands.m_strMode = "Report";
    bands.m_nField = 1;
    walker.Then(schoolsStay);
    bands.exec();
    for (unsigned id : commands) {
      const int before = static_cast<int>(walker.seen.size());
      // The top-N window gets the same check, so with the band report it makes two.
      if (id == tovik::ID_TOP_N_DISTRIBUTION) walker.Then(schoolsStay);
      // New lets the summary go: 否 to "是否存盘?".
      if (id == ID_FILE_NEW) messages.answers = {IDNO};
      t.frame->ExecuteCommand(id);
      QTRY_VERIFY2_WITH_TIMEOUT(walker.seen.size() > before, qPrintable(QString::number(id)), 5000);
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    }
    QCOMPARE(frozenChecked, 2);
    qInfo("%s", qPrintable(walker.seen.join(QLatin1Char('|'))));
    // At least 12 windows must have been seen, and none may have had a text cut.
    QVERIFY2(walker.seen.size() >= 12, qPrintable(walker.seen.join(QLatin1Char('|'))));
    QVERIFY2(walker.cut.isEmpty(), qPrintable(walker.cut.join(QLatin1Char('\n'))));
  }
};

// Builds the test program's main function, which runs each private slot as a test.
QTEST_MAIN(WindowTextFitTest)
#include "WindowTextFitTest.moc"
