#include "summary/ProgressPacer.h"

#include <QCoreApplication>

#include "summary/MessageShow.h"

namespace {
std::chrono::milliseconds g_delay(500);
}  // namespace

void CProgressPacer::SetDelay(std::chrono::milliseconds delay) { g_delay = delay; }

CProgressPacer::CProgressPacer(QWidget* owner, std::string text)
    : m_pOwner(owner), m_strText(std::move(text)), m_start(std::chrono::steady_clock::now()) {}

CProgressPacer::~CProgressPacer() {
  if (m_pWindow) m_pWindow->hide();
}

void CProgressPacer::Moved(int percent) {
  m_nPercent = percent;
  if (!m_pWindow) {
    if (std::chrono::steady_clock::now() - m_start < g_delay) return;
    m_pWindow = std::make_unique<CMessageShow>(m_pOwner);
    m_pWindow->SetText(m_strText);
    m_pWindow->CenterOnScreen();
    m_pWindow->show();
  }
  m_pWindow->SetPos(percent);
  // The window system maps the window and asks for its paint through
  // events; without them the window would never reach the screen.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
