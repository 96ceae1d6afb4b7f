/*
 * A frameless, modeless progress box with a 0..100 bar above one line of text.
 */
#include "summary/MessageShow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// 187 x 51 dialog units.
constexpr int kWidth = 281;
constexpr int kHeight = 83;
}  // namespace

CMessageShow::CMessageShow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_progress(new QProgressBar), m_text(new QLabel) {
  setModal(false);
  setFixedSize(kWidth, kHeight);
  m_progress->setObjectName(QStringLiteral("1091"));
  m_text->setObjectName(QStringLiteral("1040"));
  m_progress->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_progress);
  layout->addWidget(m_text);
  OnInitDialog();
}

void CMessageShow::OnInitDialog() {
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
}

void CMessageShow::SetText(const std::string& text) {
  m_text->setText(QString::fromStdString(text));
  // repaint paints at once instead of waiting for the event loop, so the change shows during long
  // work.
  if (isVisible()) repaint();
}

void CMessageShow::SetPos(int percent) {
  m_progress->setValue(percent);
  if (isVisible()) repaint();
}

void CMessageShow::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect all = screen->geometry();
  // On a 1920 x 1080 screen at the origin the box goes to (819, 483), from (1920 - 281) / 2 and
  // (1080 - 30 - 83) / 2.
  move(all.left() + (all.width() - width()) / 2, all.top() + (all.height() - 30 - height()) / 2);
}
