// Tovik's "全体学生排名表" over a summary of 36,000 and of 144,000 students
// (schools of 600 students in four categories; 姓名, six subjects, 总分 and
// 名次): the time from the command to the end of the event round that first
// painted the list, beside the budget of 300 ms, and the time of the whole
// command when the list is closed at its first screen, and the resident
// memory the first run gained up to its first screen. Then the peak memory
// of a process that opens the file and runs the command, beside the floor: a
// process that only opens the file. Meant for a real X server (DISPLAY set);
// offscreen it runs too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "../ProcessPeak.h"
#include "SummaryWindow.h"
#include "grid/GridCtrl.h"
#include "summary/AllStudentList.h"
#include "summary/SummaryCommandIds.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::ResidentMiB;
using bench::SummaryFile;

// Times the command: when the list's grid is first painted, the list is
// closed at the end of that event round.
class FirstScreen : public QObject {
 public:
  FirstScreen() { qApp->installEventFilter(this); }
  ~FirstScreen() override { qApp->removeEventFilter(this); }

  // Milliseconds to the first screen and for the whole command; the
  // resident memory the process gained up to the first screen.
  bool Run(tovik::CMainFrame* frame, double& firstMs, double& commandMs, double& grownMiB) {
    m_painted = false;
    const double before = ResidentMiB();
    m_start = Clock::now();
    frame->ExecuteCommand(tovik::ID_ALL_STUDENTS_RANKING);
    commandMs = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
    firstMs = m_firstMs;
    grownMiB = m_firstMiB - before;
    return m_painted;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_painted || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* list = qobject_cast<CAllStudentList*>(static_cast<QWidget*>(watched)->window());
    if (!list || watched != list->m_grid->viewport()) return false;
    m_painted = true;
    QPointer<CAllStudentList> dialog(list);
    QTimer::singleShot(0, [this, dialog] {
      m_firstMs = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
      m_firstMiB = ResidentMiB();
      if (dialog) dialog->reject();
    });
    return false;
  }

 private:
  bool m_painted = false;
  double m_firstMs = 0;
  double m_firstMiB = 0;
  Clock::time_point m_start;
};

void BM_AllStudentsFirstScreen(benchmark::State& state) {
  const std::string file = SummaryFile(static_cast<int>(state.range(0)));
  if (file.empty()) {
    state.SkipWithError("no summary file");
    return;
  }
  bench::TovikWindow w(file);
  FirstScreen watch;
  std::vector<double> firsts, commands;
  double grownFirst = 0;
  for (auto _ : state) {
    double first = 0, command = 0, grown = 0;
    if (!watch.Run(w.frame, first, command, grown)) {
      state.SkipWithError("the list was never painted");
      break;
    }
    // Later runs reuse what the first one freed.
    if (firsts.empty()) grownFirst = grown;
    firsts.push_back(first);
    commands.push_back(command);
    state.SetIterationTime(first / 1000.0);
  }
  state.counters["first_screen_ms"] = bench::Median(firsts);
  state.counters["command_ms"] = bench::Median(commands);
  state.counters["budget_ms"] = 300.0;
  state.counters["list_MiB"] = grownFirst;
}

void BM_AllStudentsPeakMemory(benchmark::State& state) {
  bench::PeakBesideOpening(state, SummaryFile(static_cast<int>(state.range(0))), "--rank");
}

// `--rank FILE`: the list too, closed at its first screen.
bool RankAllStudents(bench::TovikWindow& w) {
  FirstScreen watch;
  double first = 0, command = 0, grown = 0;
  return watch.Run(w.frame, first, command, grown);
}

}  // namespace

BENCHMARK(BM_AllStudentsFirstScreen)
    ->Arg(36000)
    ->Arg(144000)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllStudentsPeakMemory)->Arg(36000)->Arg(144000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::WindowBenchMain(argc, argv, "--rank", RankAllStudents); }
