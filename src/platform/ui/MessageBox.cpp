#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QStyle::StandardPixmap IconOf(unsigned type) {
  switch (type & 0xF0) {
    case MB_ICONSTOP: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
    case MB_ICONINFORMATION: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;
  }
}

QDialogButtonBox::StandardButtons ButtonsOf(unsigned type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL: return QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    case MB_YESNO: return QDialogButtonBox::Yes | QDialogButtonBox::No;
    case MB_YESNOCANCEL: return QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
    default: return QDialogButtonBox::Ok;
  }
}

// The text's own width, but a long text wraps at about half the screen's
// width: Chinese lines break between any two characters.
int TextWidth(const QLabel& label, const QString& text) {
  const QFontMetrics fm = label.fontMetrics();
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  const QScreen* screen = label.screen();
  const int most = std::max(fm.averageCharWidth() * 40, (screen ? screen->availableGeometry().width() : 800) / 2);
  return std::min(widest + 2, most);
}
// A wrapping, selectable plain text, as wide as TextWidth asks in its font
// (the box's, smaller by `scale` when given).
QLabel* TextLabel(const QString& text, QWidget& box, double scale = 1.0) {
  auto* label = new QLabel(text, &box);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (scale != 1.0) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
  }
  label->setMinimumWidth(TextWidth(*label, text));
  return label;
}
// Width the window manager's title bar needs to show the box's title whole:
// the title, a little wider as title bars draw it bold, beside the window's
// icon and its buttons, each about a title bar's height square.
int TitleBarWidth(const QWidget& box) {
  QFont font = box.font();
  font.setBold(true);
  const QFontMetrics fm(font);
  const int bar = fm.height() + 8;
  return fm.horizontalAdvance(box.windowTitle()) + 4 * bar + 2 * fm.height();
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook old = Hook();
  Hook() = std::move(hook);
  return old;
}

int AfxMessageBox(const std::string& text, unsigned type, const std::string& detail) {
  if (Hook()) return Hook()(detail.empty() ? text : text + "\n" + detail, type);
  QDialog box(QApplication::activeWindow());
  box.setWindowTitle(QApplication::applicationDisplayName());
  QLabel* label = TextLabel(QString::fromStdString(text), box);
  const int margin = label->fontMetrics().height();
  auto* row = new QHBoxLayout;
  row->setSpacing(margin);
  const QStyle::StandardPixmap icon = IconOf(type);
  if (icon != QStyle::SP_CustomBase) {
    const int extent = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    auto* picture = new QLabel(&box);
    picture->setPixmap(box.style()->standardIcon(icon, nullptr, &box).pixmap(extent, extent));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture, 0, Qt::AlignTop);
  }
  if (detail.empty()) {
    row->addWidget(label, 1);
  } else {
    auto* lines = new QVBoxLayout;
    lines->addWidget(label);
    QLabel* small = TextLabel(QString::fromStdString(detail), box, 0.85);
    small->setObjectName(QStringLiteral("detail"));
    lines->addWidget(small);
    row->addLayout(lines, 1);
  }
  auto* buttons = new QDialogButtonBox(ButtonsOf(type), &box);
  buttons->setCenterButtons(true);
  int answer = IDOK;
  QObject::connect(buttons, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* b) {
    switch (buttons->standardButton(b)) {
      case QDialogButtonBox::Cancel: answer = IDCANCEL; break;
      case QDialogButtonBox::Yes: answer = IDYES; break;
      case QDialogButtonBox::No: answer = IDNO; break;
      default: answer = IDOK; break;
    }
    box.done(answer);
  });
  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(margin, margin, margin, margin * 2 / 3);
  layout->setSpacing(margin);
  layout->addLayout(row);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // A fixed-size box is as wide as its contents ask: the centred buttons'
  // row asks for the title's room.
  buttons->setMinimumWidth(TitleBarWidth(box) - 2 * margin);
  // Enter answers OK or Yes, as it always has.
  const unsigned set = type & 0x0F;
  const bool yes = set == MB_YESNO || set == MB_YESNOCANCEL;
  QPushButton* first = buttons->button(yes ? QDialogButtonBox::Yes : QDialogButtonBox::Ok);
  first->setDefault(true);
  first->setFocus();
  // Closing the box by Esc or its window button answers as Cancel or No would.
  const int closed = set == MB_YESNO ? IDNO : set == MB_OKCANCEL || set == MB_YESNOCANCEL ? IDCANCEL : IDOK;
  return box.exec() == QDialog::Rejected ? closed : answer;
}
