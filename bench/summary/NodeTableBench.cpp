// Choosing a category in Tovik's tree when it holds 36,000 or 144,000
// students (schools of 600, every school in the first category): the time
// from the click on the category to the end of the event round that first
// painted the main view's table, beside the budget of 100 ms and the figure
// of the view that made the cells of every row at once; and the resident
// memory the first choice added up to its first screen, beside that view's.
// Then the peak memory of a process that opens the file and chooses the
// category, beside the floor: a process that only opens the file. Meant for
// a real X server (DISPLAY set); offscreen it runs too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <string>
#include <vector>

#include "../ProcessPeak.h"
#include "SummaryWindow.h"
#include "grid/GridCtrl.h"
#include "summary/LeftView.h"
#include "summary/TovikView.h"

namespace {

using Clock = std::chrono::steady_clock;

// The view that made the cells of every row when a node was chosen: medians
// of five runs on an 8-core machine under Xvfb, a run of each build in turn
// (its peak memory was 63 and 248 MiB above the floor).
struct EveryRowMade {
  int students;
  double firstScreenMs;
  double addedMiB;
};
constexpr EveryRowMade kEveryRowMade[] = {{36000, 157.2, 62.9}, {144000, 556.7, 252.6}};

const EveryRowMade* EveryRowMadeFor(int students) {
  for (const EveryRowMade& e : kEveryRowMade)
    if (e.students == students) return &e;
  return nullptr;
}

// Clicks tree items as a user does; each click is timed to the end of the
// event round that first painted the view's grid after it.
class Chooser : public QObject {
 public:
  explicit Chooser(tovik::CMainFrame& frame) : m_frame(frame) { qApp->installEventFilter(this); }
  ~Chooser() override { qApp->removeEventFilter(this); }

  // Milliseconds to the first screen and the resident memory the process
  // gained up to it; false when the grid was not painted within a minute.
  bool Click(QTreeWidgetItem* item, double& ms, double& grownMiB) {
    QTreeWidget* tree = m_frame.m_pLeftView;
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    m_painted = m_done = false;
    const double before = bench::ResidentMiB();
    m_start = Clock::now();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const auto limit = m_start + std::chrono::minutes(1);
    while (!m_done && Clock::now() < limit) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ms = m_ms;
    grownMiB = m_MiB - before;
    return m_done;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_painted || event->type() != QEvent::Paint) return false;
    const tovik::CMyView* view = m_frame.m_pRightView;
    if (!view || !view->m_pGrid || watched != view->m_pGrid->viewport()) return false;
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
      m_ms = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
      m_MiB = bench::ResidentMiB();
      m_done = true;
    });
    return false;
  }

 private:
  tovik::CMainFrame& m_frame;
  bool m_painted = false;
  bool m_done = false;
  double m_ms = 0;
  double m_MiB = 0;
  Clock::time_point m_start;
};

QTreeWidgetItem* Category(tovik::CMainFrame& frame) { return frame.m_pLeftView->topLevelItem(0); }
// A class of the category's first school: a small table to leave the
// category for between two choices of it.
QTreeWidgetItem* OneClass(tovik::CMainFrame& frame) { return Category(frame)->child(0)->child(0); }

void BM_CategoryFirstScreen(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const std::string file = bench::SummaryFile(students, 1);
  if (file.empty()) {
    state.SkipWithError("no summary file");
    return;
  }
  bench::TovikWindow w(file);
  Chooser chooser(*w.frame);
  std::vector<double> firsts;
  double grownFirst = 0;
  for (auto _ : state) {
    double ms = 0, grown = 0, away = 0, awayGrown = 0;
    if (!chooser.Click(Category(*w.frame), ms, grown)) {
      state.SkipWithError("the category's table was never painted");
      break;
    }
    // Later choices reuse what the one before freed.
    if (firsts.empty()) grownFirst = grown;
    firsts.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    state.PauseTiming();
    chooser.Click(OneClass(*w.frame), away, awayGrown);
    state.ResumeTiming();
  }
  state.counters["first_screen_ms"] = bench::Median(firsts);
  state.counters["budget_ms"] = 100.0;
  state.counters["added_MiB"] = grownFirst;
  if (const EveryRowMade* before = EveryRowMadeFor(students)) {
    state.counters["every_row_made_ms"] = before->firstScreenMs;
    state.counters["every_row_made_MiB"] = before->addedMiB;
  }
}

void BM_CategoryPeakMemory(benchmark::State& state) {
  bench::PeakBesideOpening(state, bench::SummaryFile(static_cast<int>(state.range(0)), 1), "--choose");
}

// `--choose FILE`: the category chosen too, up to its first screen.
bool ChooseCategory(bench::TovikWindow& w) {
  Chooser chooser(*w.frame);
  double ms = 0, grown = 0;
  return chooser.Click(Category(*w.frame), ms, grown);
}

}  // namespace

BENCHMARK(BM_CategoryFirstScreen)
    ->Arg(36000)
    ->Arg(144000)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryPeakMemory)->Arg(36000)->Arg(144000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::WindowBenchMain(argc, argv, "--choose", ChooseCategory); }
