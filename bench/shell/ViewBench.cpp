// Velmar's window on the largest file, 12 grades x 50 classes x 200 students
// x 15 fields: a class chosen in the tree and a whole grade (10,000 rows)
// chosen in the tree, each timed from the click to the end of the repaint it
// causes; beside them the floor, a repaint of the same grid with nothing
// changed, and the budget (one frame of 16 ms for a class at the median, two
// at the worst; 50 ms for a grade). Then the peak memory of a process that
// opens the file in the window, beside the floor: a process that reads the
// same file into a document without a window. Meant for a real X server (DISPLAY set); offscreen it runs too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProcessPeak.h"
#include "GradeFileGenerator.h"
#include "grid/GridCtrl.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "shell/LeftView.h"
#include "shell/MainFrm.h"
#include "shell/VelmarApp.h"
#include "shell/VelmarView.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string LargestFile() {
  static const std::string path = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("velmar-view-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "largest.cj").string();
    CMyDoc doc;
    GradeFileShape shape;
    shape.grades = 12;
    shape.classes = 50;
    shape.students = 200;
    shape.subjects = 11;  // + 学籍号, 姓名, 总分, 平均 = 15 fields
    shape.seed = 3;
    FillSyntheticDocument(doc, shape);
    doc.WriteGradeFile(file);
    return file;
  }();
  return path;
}

// Notes that a widget was painted.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override { m_widget->removeEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }

 private:
  QWidget* m_widget;
};

// Milliseconds from `act` to the end of the event round that painted `widget`.
double UntilPainted(QWidget* widget, const std::function<void()>& act) {
  QCoreApplication::processEvents();
  PaintWatch watch(widget);
  const auto start = Clock::now();
  act();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Window {
  Window() {
    app = std::make_unique<CVelmarApp>();
    app->InitInstance(QStringList{QStringLiteral("velmar"), QString::fromStdString(LargestFile())});
    frame = app->GetMainFrame();
    doc = app->GetDocument();
    frame->resize(1600, 1000);
    (void)QTest::qWaitForWindowExposed(frame);
    while (doc->m_strPath.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTest::qWait(200);
  }
  CLeftView* tree() const { return frame->m_pLeftView; }
  CMyView* view() const { return frame->m_pRightView; }

  void Click(QTreeWidgetItem* item) {
    tree()->scrollToItem(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, tree()->visualItemRect(item).center());
  }

  std::unique_ptr<CVelmarApp> app;
  CMainFrame* frame = nullptr;
  CMyDoc* doc = nullptr;
};

// Made at the first case that needs it, closed before the application.
std::unique_ptr<Window> g_window;

Window& TheWindow() {
  if (!g_window) g_window = std::make_unique<Window>();
  return *g_window;
}

// One iteration's time until the viewport painted, and beside it the floor:
// a repaint of the same viewport with nothing changed.
void Sample(benchmark::State& state, QWidget* viewport, double ms, std::vector<double>& samples,
            std::vector<double>& floors) {
  samples.push_back(ms);
  state.SetIterationTime(ms / 1000.0);
  floors.push_back(UntilPainted(viewport, [&] { viewport->update(); }));
}

void Report(benchmark::State& state, const std::vector<double>& samples, const std::vector<double>& floors,
            double budget) {
  state.counters["median_ms"] = bench::Median(samples);
  state.counters["max_ms"] = samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
  state.counters["floor_ms"] = bench::Median(floors);
  state.counters["budget_ms"] = budget;
}

// Another class of the same grade at each click, then a class of the next grade.
void BM_SwitchClass(benchmark::State& state) {
  Window& w = TheWindow();
  CGridCtrl* grid = w.view()->m_pInputGrid;
  std::vector<double> samples, floors;
  int n = 0;
  for (auto _ : state) {
    const int grade = (n / 10) % CMyDoc::kGrades, slot = (n * 7) % CGradeCj::kSlots;
    ++n;
    const double ms = UntilPainted(grid->viewport(), [&] { w.Click(w.tree()->GetClassItem(grade, slot)); });
    Sample(state, grid->viewport(), ms, samples, floors);
  }
  Report(state, samples, floors, 16.0);
  state.counters["budget_max_ms"] = 32.0;
}

// A whole grade after one of its classes.
void BM_ShowGrade(benchmark::State& state) {
  Window& w = TheWindow();
  CGridCtrl* grid = w.view()->m_pGradeGrid;
  std::vector<double> samples, floors;
  int n = 0;
  for (auto _ : state) {
    const int grade = n++ % CMyDoc::kGrades;
    state.PauseTiming();
    UntilPainted(w.view()->m_pInputGrid->viewport(), [&] { w.Click(w.tree()->GetClassItem(grade, 0)); });
    state.ResumeTiming();
    const double ms = UntilPainted(grid->viewport(), [&] { w.Click(w.tree()->GetGradeItem(grade)); });
    Sample(state, grid->viewport(), ms, samples, floors);
  }
  Report(state, samples, floors, 50.0);
}

void BM_OpenLargestPeakMemory(benchmark::State& state) {
  const std::string file = LargestFile();
  bench::PeakBesideFloor(state, {bench::SelfPath(), "--open", file}, {bench::SelfPath(), "--read", file});
}

// `--open FILE`: the window with the file shown, then quit.
int OpenAndQuit(int argc, char** argv) {
  QApplication qapp(argc, argv);
  CVelmarApp app;
  if (!app.InitInstance(QStringList{QStringLiteral("velmar"), QString::fromLocal8Bit(argv[2])})) return 1;
  CMainFrame* frame = app.GetMainFrame();
  CMyDoc* doc = app.GetDocument();
  (void)QTest::qWaitForWindowExposed(frame);
  while (doc->m_strPath.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QTest::qWait(300);
  return 0;
}

// `--read FILE`, the floor: the same file read into a document, without a
// window.
int ReadOnly(const char* path) {
  CMyDoc doc;
  return doc.OpenFile(path) == 1 ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_SwitchClass)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowGrade)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargestPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Settings and recent files of the runs stay apart from the user's.
  const std::string config = std::filesystem::temp_directory_path() / ("velmar-view-bench-config");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (argc > 2 && std::string(argv[1]) == "--open") return OpenAndQuit(argc, argv);
  if (argc > 2 && std::string(argv[1]) == "--read") return ReadOnly(argv[2]);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window.reset();
  return 0;
}
