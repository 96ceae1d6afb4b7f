#pragma once
// The progress window for work that is mostly short and that runs without
// returning to the event loop: the window appears only once the work has
// gone on for longer than the delay, and from then on its bar follows the
// work and is painted as it moves. Short work shows nothing.
//
//     CProgressPacer progress(this, "正在...");
//     for (int i = 0; i < n; ++i) { ...; progress.Advance(i + 1, n); }
#include <chrono>
#include <memory>
#include <string>

class CMessageShow;
class QWidget;

class CProgressPacer {
 public:
  CProgressPacer(QWidget* owner, std::string text);
  ~CProgressPacer();
  CProgressPacer(const CProgressPacer&) = delete;
  CProgressPacer& operator=(const CProgressPacer&) = delete;

  // Cheap enough to call for every item: the clock and the window are
  // looked at only when the whole percent changes.
  void Advance(long long done, long long total) {
    if (total > 0 && done * 100 / total > m_nPercent) Moved(static_cast<int>(done * 100 / total));
  }

  // How long work goes on before its window appears: half a second. Tests
  // set 0 to see the window of any work.
  static void SetDelay(std::chrono::milliseconds delay);

 private:
  void Moved(int percent);

  QWidget* m_pOwner;
  std::string m_strText;
  std::chrono::steady_clock::time_point m_start;
  int m_nPercent = 0;
  std::unique_ptr<CMessageShow> m_pWindow;
};
