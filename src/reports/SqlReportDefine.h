#pragma once
// "自定义查询表": the names of the stored queries and the text of the one
// chosen. Nothing interprets the texts.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;

class CSqlReportDefine : public QDialog {
  Q_OBJECT

 public:
  explicit CSqlReportDefine(QWidget* parent = nullptr);
  ~CSqlReportDefine() override;

  void AddPresets();
  void OnSelChange();

  QListWidget* GetList() const { return m_pList; }
  QPlainTextEdit* GetText() const { return m_pText; }

  std::vector<std::string> m_names;
  std::vector<std::string> m_texts;

 private:
  QListWidget* m_pList = nullptr;
  QPlainTextEdit* m_pText = nullptr;
};
