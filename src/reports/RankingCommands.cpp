#include "reports/RankingCommands.h"

CRankingCommands::CRankingCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {}
