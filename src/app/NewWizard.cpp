/*
 * The start dialog for choosing between a new table and a file to open. It places a picture beside
 * each of two group boxes: one holds the "new" radio button, the other holds the "open" radio
 * button and the list of start-list files. On first show, FillList puts a browse item on top,
 * followed by up to ten start-list entries, each tagged with its own start-list index. The radio
 * slots keep m_nMode, the list's enabled state and its current row in step. accept turns the
 * current item into m_nResult when the mode is 2.
 */
#include "app/NewWizard.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/Edition.h"

namespace {
// The start-list index an entry stands for (the browse item has none).
constexpr int kIndexRole = Qt::UserRole;

// Both separators count, so paths written with either slash can be shortened.
bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// Top alignment keeps each picture level with the top of the group box beside it.
QLabel* Picture(QWidget* parent, const char* resource) {
  auto* label = new QLabel(parent);
  label->setPixmap(QPixmap(QString::fromLatin1(resource)));
  label->setAlignment(Qt::AlignTop);
  return label;
}
}  // namespace

CNewWizard::CNewWizard(QWidget* parent)
    : QDialog(parent),
      m_radioNew(new QRadioButton(core::InTovik() ? QStringLiteral("新建年级表") : QStringLiteral("新建成绩表"))),
      m_radioOpen(new QRadioButton(QStringLiteral("打开已有文件"))),
      m_list(new QListWidget) {
  setWindowTitle(QStringLiteral("中小学岚溪簿"));
  m_radioNew->setObjectName(QStringLiteral("1020"));
  m_radioOpen->setObjectName(QStringLiteral("1018"));
  m_list->setObjectName(QStringLiteral("1016"));

  auto* newGroup = new QGroupBox(this);
  auto* newLayout = new QVBoxLayout(newGroup);
  newLayout->addWidget(m_radioNew);
  auto* openGroup = new QGroupBox(this);
  auto* openLayout = new QVBoxLayout(openGroup);
  openLayout->addWidget(m_radioOpen);
  openLayout->addWidget(m_list);

  auto* grid = new QGridLayout;
  grid->addWidget(Picture(this, ":/dialog/143.png"), 0, 0);
  grid->addWidget(newGroup, 0, 1);
  grid->addWidget(Picture(this, ":/dialog/144.png"), 1, 0);
  grid->addWidget(openGroup, 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewWizard::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewWizard::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // The radio buttons sit in different groups: they exclude each other by hand.
  connect(m_radioOpen, &QRadioButton::clicked, this, &CNewWizard::OnOpenChosen);
  connect(m_radioNew, &QRadioButton::clicked, this, &CNewWizard::OnNewChosen);
  // Double-clicking the browse item gives an m_nResult of -1, the same as choosing it and pressing
  // OK.
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
}

// Scanning from the end, the first separator found marks the last part that is kept. Each earlier
// separator c is a candidate cut, and the first one that fits is the rightmost, so the most
// leading folders are kept. Example: for a length-60 path with the last separator at 50 and
// another at 25, the result is left(26) + "..." + mid(50), which is 26 + 3 + 10 = 39 characters.
QString CNewWizard::ShortenPath(const QString& path) {
  const int length = static_cast<int>(path.size());
  // A path of exactly 45 characters is returned unchanged.
  if (length <= kShortLength) return path;
  int last = -1;
  for (int c = length - 1; c >= 0; --c) {
    if (!IsSeparator(path[c])) continue;
    if (last < 0) {
      last = c;
      continue;
    }
    // The result length is (c + 1) + 3 + (length - last), which is written here as length + c -
    // last + 4.
    if (length + c - last + 4 < kShortLength) return path.left(c + 1) + QStringLiteral("...") + path.mid(last);
  }
  // If no cut fits, the path is returned whole and the list's middle elision has to shorten it.
  // This happens with fewer than two separators or when the last part alone is too long.
  return path;
}

// The browse item is row 0 and carries no index data, so accepting it gives -1.
void CNewWizard::FillList() {
  m_list->clear();
  m_list->addItem(QStringLiteral("在电脑中查找..."));
  // The limit counts start-list entries, not items, so skipped empty entries leave fewer than ten
  // files shown.
  const int n = std::min<int>(kMaxListed, static_cast<int>(m_startList.size()));
  const std::string sample = m_strStartDir + "/示例文件.cjl";
  for (int i = 0; i < n; ++i) {
    const std::string& entry = m_startList[static_cast<std::size_t>(i)];
    if (entry.empty()) continue;
    QString shown = QString::fromStdString(entry);
    // Only the Tovik sample file gets a descriptive name. Its tooltip still shows the real path.
    // An empty start directory turns this off, since the path would otherwise be built from the
    // root.
    if (core::InTovik() && !m_strStartDir.empty() && entry == sample)
      shown = QStringLiteral("多所学校成绩比较示例文件");
    auto* item = new QListWidgetItem(ShortenPath(shown), m_list);
    item->setData(kIndexRole, i);
    item->setToolTip(QString::fromStdString(entry));
  }
  FitListToEntries();
}

// The minimum width is the widest item hint plus both frames, a scroll bar and 4 pixels. It is
// capped at three quarters of the screen's available width, or at 600 when the dialog has no
// screen.
void CNewWizard::FitListToEntries() {
  // A path still too long for the screen loses its middle, never its file name.
  m_list->setTextElideMode(Qt::ElideMiddle);
  int widest = 0;
  for (int i = 0; i < m_list->count(); ++i)
    widest = std::max(widest, m_list->sizeHintForIndex(m_list->model()->index(i, 0)).width());
  const int bar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
  const QScreen* s = screen();
  const int most = s ? s->availableGeometry().width() * 3 / 4 : 600;
  m_list->setMinimumWidth(std::min(most, widest + 2 * m_list->frameWidth() + bar + 4));
}

// The work is done only on the first show, because the caller fills m_startList between
// construction and exec. Later shows keep the user's choice.
void CNewWizard::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    FillList();
    // A count of 1 means only the browse item is there, so there is nothing to pick and "new" is
    // chosen.
    if (m_list->count() == 1) {
      m_list->setEnabled(false);
      m_radioNew->setChecked(true);
      m_nMode = 0;
    } else {
      m_radioOpen->setChecked(true);
      m_nMode = 2;
      // With "open" chosen but no row current, OK without a pick gives -1, which means browse.
      m_list->setCurrentRow(-1);
    }
  }
  QDialog::showEvent(event);
}

void CNewWizard::OnOpenChosen() {
  m_radioNew->setChecked(false);
  m_radioOpen->setChecked(true);
  m_list->setEnabled(true);
  // Row 0 is the browse item, so OK right after choosing "open" browses.
  m_list->setCurrentRow(0);
  m_nMode = 2;
}

void CNewWizard::OnNewChosen() {
  m_radioOpen->setChecked(false);
  m_radioNew->setChecked(true);
  m_list->setEnabled(false);
  m_list->setCurrentRow(-1);
  m_list->clearSelection();
  m_nMode = 0;
}

// In mode 0, m_nResult is left as it was.
void CNewWizard::accept() {
  if (m_nMode == 2) {
    // The list skips empty entries, so each item carries its own index into
    // the start list rather than counting on its position.
    const QListWidgetItem* item = m_list->currentRow() >= 0 ? m_list->currentItem() : nullptr;
    m_nResult = item && item->data(kIndexRole).isValid() ? item->data(kIndexRole).toInt() : -1;
  }
  QDialog::accept();
}
