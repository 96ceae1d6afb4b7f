#pragma once
// 32778 "导出当前表到EXCEL": the shown table to an Excel workbook.
#include <functional>
#include <string>

class CGridCtrl;
class CMyDoc;
class QWidget;

// The path the workbook is written to: ".xls" appended unless the chosen
// name already ends in it (in any case of letters). The folder and name keep
// their case: on this system's file systems case matters.
std::string ExcelExportPath(const std::string& chosen);

// The save dialog, then `write` to the workbook at the chosen path (as
// ExcelExportPath makes it); a file that cannot be written is reported, with
// the reason `write` gives.
void ExportToChosenWorkbook(QWidget* parent,
                            const std::function<bool(const std::string& path, std::string* reason)>& write);

// Whether a table is shown that can be written: the command's enabling rule.
bool CanExportExcel(const CMyDoc& doc, const CGridCtrl* shownGrid);
// The save dialog, then the shown grid's table to the chosen file. Without a
// table to write, a message instead of the dialog; a file that cannot be
// written is reported.
void OnExportExcel(CMyDoc& doc, CGridCtrl* shownGrid, QWidget* parent);

// The grid the main frame's grade view shows, null when none.
CGridCtrl* ShownGridOf(QWidget* mainFrame);
