/*
 * Binds the summary's report menu commands to modal dialogs over one document. Each handler fills
 * a dialog's document pointer and mode string (and a field index for the band dialog), then runs
 * the dialog. Window rectangles come from the primary screen less a fixed task-bar strip. The
 * update handlers registered here enable the table, top-N, band-settings and chart commands by the
 * document commands' class-table rule.
 */
#include "summary/TovikReportCommands.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/CommandIds.h"
#include "reports/charts/ImageReport.h"
#include "reports/core/ReportLayout.h"
#include "summary/CjSubInfoDefine.h"
#include "summary/CjfxTable.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikChartSource.h"
#include "summary/TovikDocCommands.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

const int kTaskBarHeight = 30;

}  // namespace

CRect CReportCommands::WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen an 800×630 screen is assumed, so the work area is 800×600.
  const QRect all = screen ? screen->geometry() : QRect(0, 0, 800, 630);
  return CRect(0, 0, all.width(), all.height() - kTaskBarHeight);
}

CRect CReportCommands::AverageTableRect(const CRect& workArea) {
  // The rule of every report window, which starts from the whole screen.
  const CReportRect r = ComputeReportRect(workArea.Width(), workArea.Height() + kTaskBarHeight);
  return CRect(r.left, r.top, r.right, r.bottom);
}

CReportCommands::CReportCommands(CMyDoc& doc, QWidget* parent) : m_doc(doc), m_pParent(parent) {
  auto needsClasses = [this](CCmdUI& ui) { CDocCommands::UpdateNeedsClassTables(m_doc, ui); };
  OnCommand(ID_AVERAGE_COMPARISON, [this] { OnAverageTable(); });
  OnUpdateCommand(ID_AVERAGE_COMPARISON, needsClasses);
  OnCommand(ID_RATES_AND_MAXIMA, [this] { OnRateTable(); });
  OnUpdateCommand(ID_RATES_AND_MAXIMA, needsClasses);
  // The band-report range gets no update handler here, unlike the other commands.
  OnCommandRange(ID_BAND_REPORT_FIRST, ID_BAND_REPORT_LAST, [this](unsigned id) { OnBandReport(id); });
  OnCommand(ID_TOP_N_DISTRIBUTION, [this] { OnTopN(); });
  OnUpdateCommand(ID_TOP_N_DISTRIBUTION, needsClasses);
  OnCommand(ID_SUMMARY_BAND_SETTINGS, [this] { OnBandSettings(); });
  OnUpdateCommand(ID_SUMMARY_BAND_SETTINGS, needsClasses);
  OnCommand(ID_SCHOOL_AVERAGE_CHART, [this] { OnSchoolAverageChart(); });
  OnUpdateCommand(ID_SCHOOL_AVERAGE_CHART, needsClasses);
}

void CReportCommands::OnAverageTable() {
  CCjfxTable dialog(m_pParent);
  dialog.m_pDoc = &m_doc;
  dialog.m_strMode = "AVER_REPORT";
  dialog.m_rcWindow = AverageTableRect(WorkArea());
  dialog.exec();
}

void CReportCommands::OnRateTable() {
  CCjfxTable dialog(m_pParent);
  dialog.m_pDoc = &m_doc;
  dialog.m_strMode = "PER_GOOD2OVER_MAX";
  // Unlike the average table, the rate table fills the whole work area.
  dialog.m_rcWindow = WorkArea();
  dialog.exec();
}

// The command's offset in the range is the field index: ID_BAND_REPORT_FIRST gives field 0, the
// next id gives field 1.
void CReportCommands::OnBandReport(unsigned id) { ShowBandReport(static_cast<int>(id - ID_BAND_REPORT_FIRST)); }

void CReportCommands::ShowBandReport(int field) { RunBandDialog("Report", field); }

// Field -1 names no field.
void CReportCommands::OnTopN() { RunBandDialog("PrevN_NUM", -1); }

void CReportCommands::OnBandSettings() { RunBandDialog("Define", -1); }

void CReportCommands::RunBandDialog(const char* mode, int field) {
  CCjSubInfoDefine dialog(m_pParent);
  dialog.m_pDoc = &m_doc;
  dialog.m_strMode = mode;
  dialog.m_nField = field;
  dialog.exec();
}

void CReportCommands::OnSchoolAverageChart() {
  // The chart source lives on this stack frame and the dialog only holds a pointer to it. The
  // pointer stays valid because DoModal returns only once the dialog has closed.
  CTovikChartSource source(m_doc);
  CImageReport dialog(m_pParent);
  dialog.m_pSource = &source;
  dialog.DoModal();
}

}  // namespace tovik
