#include "shell/ShellDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/FieldRecord.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

namespace {

CDefaultShellDialogs g_defaults;
IShellDialogs* g_installed = nullptr;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void SetShellDialogs(IShellDialogs* dialogs) { g_installed = dialogs; }
IShellDialogs& GetShellDialogs() { return g_installed ? *g_installed : g_defaults; }

std::string ToQtFilter(const std::string& filter) {
  // Pairs of "name|pattern", ended by "||"; Qt shows the name only.
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    if (!out.empty()) out += ";;";
    out += parts[i];
  }
  return out;
}

std::string CheckFieldDefinition(const std::string& name, const std::string& formula) {
  if (core::Trim(name).empty()) return "字段名不能为空!";
  if (name.find_first_of(",()+-*/= \t") != std::string::npos) return "字段名不能含有 , ( ) + - * / = 或空格!";
  if (core::GbkLength(name) > CFieldRecord::kNameBytes) return "字段名不能超过19个字节!";
  if (core::GbkLength(formula) > CFieldRecord::kFormulaBytes) return "计算公式不能超过199个字节!";
  return std::string();
}

bool CDefaultShellDialogs::RunStartDialog(QWidget* parent, const std::vector<std::string>& startList,
                                          CStartChoice& choice) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("中小学岚溪簿"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->addItem(QStringLiteral("打开已有文件"));
  for (const auto& path : startList)
    if (!path.empty()) list->addItem(Q(path));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.m_nMode = 2;
  choice.m_nResult = list->currentRow() - 1;
  return true;
}

bool CDefaultShellDialogs::RunNewFileWizard(QWidget*, CNewFileSettings&) { return false; }

bool CDefaultShellDialogs::RunFieldDialog(QWidget* parent, CFieldDialogData& data) {
  QDialog dialog(parent);
  dialog.setWindowTitle(Q(data.m_strCaption));
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(Q(data.m_strName), &dialog);
  auto* type = new QComboBox(&dialog);
  type->addItems({QStringLiteral("字符型"), QStringLiteral("数值型")});
  type->setCurrentIndex(data.m_chType == 'N' ? 1 : 0);
  auto number = [&dialog](int value) {
    auto* box = new QSpinBox(&dialog);
    box->setRange(0, 9999);
    box->setValue(value);
    return box;
  };
  QSpinBox* length = number(data.m_nLength);
  QSpinBox* decimals = number(data.m_nDecimals);
  QSpinBox* maximum = number(data.m_nMaximum);
  auto* formula = new QLineEdit(Q(data.m_strFormula), &dialog);
  auto* teacher = new QLineEdit(Q(data.m_strTeacher), &dialog);
  form->addRow(QStringLiteral("字段名:"), name);
  form->addRow(QStringLiteral("字段类型:"), type);
  form->addRow(QStringLiteral("字段长度:"), length);
  form->addRow(QStringLiteral("小数位数:"), decimals);
  form->addRow(QStringLiteral("最大值:"), maximum);
  form->addRow(QStringLiteral("计算公式:"), formula);
  form->addRow(QStringLiteral("任课教师:"), teacher);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  data.m_strName = name->text().toStdString();
  data.m_chType = type->currentIndex() == 1 ? 'N' : 'C';
  data.m_nLength = length->value();
  data.m_nDecimals = data.m_chType == 'N' ? decimals->value() : 0;
  data.m_nMaximum = data.m_chType == 'N' ? maximum->value() : 0;
  data.m_strFormula = formula->text().toStdString();
  data.m_strTeacher = teacher->text().toStdString();
  return true;
}

bool CDefaultShellDialogs::AskPassword(QWidget* parent, const std::string& expected) {
  for (;;) {
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, QStringLiteral("请输入文件密码"), QStringLiteral("密码:"),
                                                QLineEdit::Password, QString(), &ok);
    if (!ok) return false;
    if (typed.toStdString() == expected) return true;
    AfxMessageBox("密码不对，请重输!");
  }
}

std::string CDefaultShellDialogs::ChooseOpenFile(QWidget* parent, const std::string& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), Q(ToQtFilter(filter))).toStdString();
}

std::string CDefaultShellDialogs::ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                                 const std::string& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Q(ToQtFilter(filter)));
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(Q(defaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return dialog.selectedFiles().first().toStdString();
}

std::string CDefaultShellDialogs::BrowseFolder(QWidget* parent, const std::string& prompt) {
  return QFileDialog::getExistingDirectory(parent, Q(prompt)).toStdString();
}

std::unique_ptr<IInputWnd> CDefaultShellDialogs::CreateInputWnd(CMainFrame*) { return nullptr; }
