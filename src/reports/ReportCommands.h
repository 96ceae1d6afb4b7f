#pragma once
// Joins the report commands to the main frame's command route, after the
// document's own commands.
class CMainFrame;
class CMyDoc;

void InstallReportCommands(CMainFrame& frame, CMyDoc& doc);
