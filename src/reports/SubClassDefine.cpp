/*
 * Lets the user choose which pieces of a sample key form the regroup key. regroup::SampleBytes
 * splits m_strSample into pieces; each piece is drawn as text above its own check box, and OK
 * hands the ticks to regroup::KeyRange to get a start and a length. The caller sets m_strSample
 * and m_strCaption before showing. The boxes are made once, on the first show. m_nStart and
 * m_nLength are written only when the ticks give a range, so a cancel leaves them unchanged.
 */
#include "reports/SubClassDefine.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/MessageBox.h"
#include "reports/core/Regroup.h"

CSubClassDefine::CSubClassDefine(QWidget* parent) : QDialog(parent) {
  resize(360, 150);
  auto* sample = new QLabel(QStringLiteral("实例:"), this);
  sample->setGeometry(40, 36, 70, 20);
  auto* key = new QLabel(QStringLiteral("关键码:"), this);
  key->setGeometry(40, 66, 70, 20);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setGeometry(90, 105, 80, 24);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setGeometry(190, 105, 80, 24);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CSubClassDefine::~CSubClassDefine() = default;

void CSubClassDefine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes with every show, so this guard keeps the boxes and the title from being
  // built a second time.
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CSubClassDefine::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_strCaption));
  CreateDigitBoxes();
  // Boxes start at x 119 and step 20, with 30 pixels of margin after them. For example, 8 pieces
  // need 119 + 160 + 30 = 309, which fits in the starting 360, so only more than 10 pieces widen
  // the dialog.
  const int needed = 119 + 20 * static_cast<int>(m_boxes.size()) + 30;
  if (needed > width()) resize(needed, height());
}

void CSubClassDefine::CreateDigitBoxes() {
  m_shown = regroup::SampleBytes(m_strSample);
  for (std::size_t i = 0; i < m_shown.size(); ++i) {
    auto* box = new QCheckBox(this);
    // Box i sits at x 119 + 20·i, one pixel left of the text that paintEvent draws at 120 + 20·i,
    // so each piece lines up with its box.
    box->setGeometry(119 + 20 * static_cast<int>(i), 70, 16, 16);
    box->show();
    m_boxes.push_back(box);
  }
}

QCheckBox* CSubClassDefine::GetBox(int i) const {
  // Any index outside the boxes answers null instead of reading past the vector.
  return i >= 0 && i < GetBoxCount() ? m_boxes[static_cast<std::size_t>(i)] : nullptr;
}

void CSubClassDefine::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(14);
  painter.setFont(font);
  // The pieces are drawn on every paint from m_shown, which stays empty until the first show fills
  // it.
  for (std::size_t i = 0; i < m_shown.size(); ++i)
    painter.drawText(QRect(120 + 20 * static_cast<int>(i), 40, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(m_shown[i]));
}

void CSubClassDefine::OnOK() {
  std::vector<bool> ticked;
  for (const QCheckBox* box : m_boxes) ticked.push_back(box->isChecked());
  int start = -1;
  int length = 0;
  // When KeyRange gives no range from the ticks, a message box shows and the dialog stays open
  // with start and length untouched.
  if (!regroup::KeyRange(ticked, start, length)) {
    AfxMessageBox("请选择分班关键数字");
    return;
  }
  m_nStart = start;
  m_nLength = length;
  accept();
}
