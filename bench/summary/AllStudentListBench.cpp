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
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProcessPeak.h"
#include "BenchHost.h"
#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Edition.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/AllStudentList.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikApp.h"
#include "summary/TovikFrame.h"
#include "summary/model/TovikDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClasses = 12;
constexpr int kStudents = 50;  // per class: 600 per school
const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学", "生物"};

std::filesystem::path Folder() {
  static const auto folder = [] {
    const auto f = std::filesystem::temp_directory_path() / ("tovik-list-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// One school's grade file of 高三年级; the ranks are written with it.
std::string GradeFileBytes(int school) {
  ::CMyDoc doc;
  CGradeCj& g = *doc.GetGrade(11);
  g.AddFieldCopy(CFieldRecord("姓名", 8));
  for (const char* subject : kSubjects) g.AddFieldCopy(CFieldRecord(subject, 5, 1, 150));
  g.AddFieldCopy(CFieldRecord("总分", 6, 1, 900));
  CFieldRecord rank("名次", 4, 0, 0);
  rank.m_szFormula = "=index(总分)";
  g.AddFieldCopy(rank);
  g.SetDefaultBands();
  std::mt19937 rng(static_cast<unsigned>(school) * 7919u + 1u);
  std::uniform_int_distribution<int> score(0, 1500);  // tenths of a point
  for (int slot = 0; slot < kClasses; ++slot) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(g.GetFieldCount());
    table->SetRowCount(kStudents);
    for (int r = 0; r < kStudents; ++r) {
      table->SetText(r, 0, "学生" + core::FormatInt(school) + "-" + core::FormatInt(slot * kStudents + r));
      double total = 0;
      for (int s = 0; s < 6; ++s) {
        const double v = score(rng) / 10.0;
        total += v;
        table->SetText(r, 1 + s, core::TrimLeft(core::FormatFixed(v, 5, 1)));
      }
      table->SetText(r, 7, core::TrimLeft(core::FormatFixed(total, 6, 1)));
      table->SetText(r, 8, "0");
    }
    g.AttachClass(std::move(table), slot);
  }
  doc.m_nCurGrade = 11;
  const std::string path = (Folder() / "school.cj").string();
  if (!doc.WriteGradeFile(path)) return std::string();
  std::string bytes;
  return core::ReadWholeFile(path, bytes) ? bytes : std::string();
}

// A summary file of `students` students (a multiple of 600), made once.
std::string SummaryFile(int students) {
  static std::map<int, std::string> made;
  auto found = made.find(students);
  if (found != made.end()) return found->second;
  bench::BenchHost host;
  tovik::CMyDoc doc;
  doc.SetHost(&host);
  bench::NewSummary(doc);
  for (int s = 0; s < students / (kClasses * kStudents); ++s) doc.ImportGradeFile(GradeFileBytes(s), "school.cj");
  const std::string path = (Folder() / ("students-" + std::to_string(students) + ".cjl")).string();
  if (!doc.WriteSummaryFile(path)) return std::string();
  made[students] = path;
  return path;
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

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

struct Window {
  explicit Window(const std::string& file) {
    app = std::make_unique<CTovikApp>();
    app->InitInstance(QStringList{QStringLiteral("tovik"), QString::fromStdString(file)});
    frame = app->GetMainFrame();
    doc = app->GetDocument();
    frame->resize(1600, 1000);
    (void)QTest::qWaitForWindowExposed(frame);
    while (doc->m_strPath != file) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTest::qWait(200);
  }
  std::unique_ptr<CTovikApp> app;
  tovik::CMainFrame* frame = nullptr;
  tovik::CMyDoc* doc = nullptr;
};

void BM_AllStudentsFirstScreen(benchmark::State& state) {
  const std::string file = SummaryFile(static_cast<int>(state.range(0)));
  if (file.empty()) {
    state.SkipWithError("no summary file");
    return;
  }
  Window w(file);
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
  const std::string file = SummaryFile(static_cast<int>(state.range(0)));
  if (file.empty()) {
    state.SkipWithError("no summary file");
    return;
  }
  bench::PeakBesideFloor(state, {bench::SelfPath(), "--rank", file}, {bench::SelfPath(), "--open", file});
}

// `--open FILE` (the floor) and `--rank FILE`: Tovik with the file shown;
// with --rank the list too, closed at its first screen; then quit.
int RunChild(int argc, char** argv, bool rank) {
  QApplication qapp(argc, argv);
  Window w(argv[2]);
  if (!rank) return 0;
  FirstScreen watch;
  double first = 0, command = 0, grown = 0;
  return watch.Run(w.frame, first, command, grown) ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_AllStudentsFirstScreen)
    ->Arg(36000)
    ->Arg(144000)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllStudentsPeakMemory)->Arg(36000)->Arg(144000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Settings and recent files of the runs stay apart from the user's.
  const std::string config = std::filesystem::temp_directory_path() / "tovik-list-bench-config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  core::SetEdition(core::Edition::Tovik);
  if (argc > 2 && std::string(argv[1]) == "--open") return RunChild(argc, argv, false);
  if (argc > 2 && std::string(argv[1]) == "--rank") return RunChild(argc, argv, true);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
