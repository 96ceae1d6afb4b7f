/*
 * Exports the shown grid's table to an Excel workbook. CanExportExcel is the enabling rule and
 * needs a current grade, a shown grid and a table in it. OnExportExcel checks the same rule again
 * and then hands a writer to ExportToChosenWorkbook. That function asks for a file, fixes up the
 * extension and calls the writer, reporting failure with the writer's reason.
 */
#include "shell/ExcelExportCommand.h"

#include "grid/GridCtrl.h"
#include "model/VelmarDoc.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "shell/MainFrm.h"
#include "shell/ShellDialogs.h"
#include "shell/VelmarView.h"

namespace {
constexpr const char* kExcelFilter = "Excel 数据文件 (*.xls)|*.xls||";
constexpr const char* kWriteFailed = "%s 无法写入!";
constexpr const char* kNothingToExport = "没有显示的表，无法导出!";
}  // namespace

std::string ExcelExportPath(const std::string& chosen) {
  const std::string lower = core::AsciiLower(chosen);
  // Only the lower-cased copy is tested. "Scores.XLS" is returned unchanged, "scores" becomes
  // "scores.xls", and "a.xlsx" becomes "a.xlsx.xls".
  if (core::EndsWith(lower, ".xls")) return chosen;
  return chosen + ".xls";
}

void ExportToChosenWorkbook(QWidget* parent,
                            const std::function<bool(const std::string& path, std::string* reason)>& write) {
  const std::string chosen = GetShellDialogs().ChooseSaveFile(parent, std::string(), kExcelFilter);
  // An empty choice ends the export without writing or reporting.
  if (chosen.empty()) return;
  const std::string path = ExcelExportPath(chosen);
  std::string reason;
  // The message names the final path, with the ".xls" added, followed by the writer's reason on
  // its own line.
  if (!write(path, &reason)) AfxMessageBox(core::FormatMessage(kWriteFailed, {path}) + "\n" + reason, MB_ICONSTOP);
}

bool CanExportExcel(const CMyDoc& doc, const CGridCtrl* shownGrid) {
  return doc.GetCurGrade() && shownGrid && shownGrid->m_pTable;
}

void OnExportExcel(CMyDoc& doc, CGridCtrl* shownGrid, QWidget* parent) {
  // The command is disabled without a table; a call that comes anyway must
  // not leave the user waiting for a file that is never written.
  if (!CanExportExcel(doc, shownGrid)) {
    AfxMessageBox(kNothingToExport, MB_ICONEXCLAMATION);
    return;
  }
  ExportToChosenWorkbook(parent, [shownGrid](const std::string& path, std::string* reason) {
    return shownGrid->ExportTableToExcel(path, reason);
  });
}

CGridCtrl* ShownGridOf(QWidget* mainFrame) {
  // Null for a parent that is not the main frame, or for a main frame without its right view.
  auto* frame = qobject_cast<CMainFrame*>(mainFrame);
  if (!frame || !frame->m_pRightView) return nullptr;
  return frame->m_pRightView->GetShownGrid();
}
