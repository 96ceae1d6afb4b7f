#pragma once
// What the benchmarks of Tovik's windows share: summary files of many
// schools of 600 students (12 classes of 50; 姓名, six subjects, 总分 and
// 名次), made once per run in a temporary folder, Tovik started on one of
// them, the process's resident memory, and the program's main.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include <stdlib.h>
#include <unistd.h>

#include "../ProcessPeak.h"
#include "BenchHost.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Edition.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/TovikApp.h"
#include "summary/TovikFrame.h"
#include "summary/model/TovikDoc.h"

namespace bench {

constexpr int kSchoolClasses = 12;
constexpr int kClassStudents = 50;  // 600 per school

inline std::filesystem::path SummaryFolder() {
  static const auto folder = [] {
    const auto f = std::filesystem::temp_directory_path() / ("tovik-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// One school's grade file of 高三年级; the ranks are written with it.
inline std::string SchoolGradeFile(int school) {
  static const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学", "生物"};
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
  for (int slot = 0; slot < kSchoolClasses; ++slot) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(g.GetFieldCount());
    table->SetRowCount(kClassStudents);
    for (int r = 0; r < kClassStudents; ++r) {
      table->SetText(r, 0, "学生" + core::FormatInt(school) + "-" + core::FormatInt(slot * kClassStudents + r));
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
  const std::string path = (SummaryFolder() / "school.cj").string();
  if (!doc.WriteGradeFile(path)) return std::string();
  std::string bytes;
  return core::ReadWholeFile(path, bytes) ? bytes : std::string();
}

// A summary file of `students` students (a multiple of 600) whose schools
// go to the first `categories` of the four categories in turn; made once.
inline std::string SummaryFile(int students, int categories = kCategories) {
  static std::map<std::pair<int, int>, std::string> made;
  auto found = made.find({students, categories});
  if (found != made.end()) return found->second;
  BenchHost host(categories);
  tovik::CMyDoc doc;
  doc.SetHost(&host);
  NewSummary(doc);
  for (int s = 0; s < students / (kSchoolClasses * kClassStudents); ++s)
    doc.ImportGradeFile(SchoolGradeFile(s), "school.cj");
  const std::string path =
      (SummaryFolder() / ("students-" + std::to_string(students) + "-" + std::to_string(categories) + ".cjl")).string();
  if (!doc.WriteSummaryFile(path)) return std::string();
  made[{students, categories}] = path;
  return path;
}

inline double ResidentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Tovik started on a file, its window 1600 x 1000, the file open.
struct TovikWindow {
  explicit TovikWindow(const std::string& file) {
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

// The peak memory of a process that opens `file` and does what the
// program's `measuredFlag` child does, beside the floor: a process that
// only opens it.
inline void PeakBesideOpening(benchmark::State& state, const std::string& file, const char* measuredFlag) {
  if (file.empty()) {
    state.SkipWithError("no summary file");
    return;
  }
  PeakBesideFloor(state, {SelfPath(), measuredFlag, file}, {SelfPath(), "--open", file});
}

// The program's main: `--open FILE` starts Tovik on the file and quits (the
// floor of a peak-memory case), `measuredFlag FILE` runs `child` on that
// window too; anything else runs the benchmarks.
using WindowChild = bool (*)(TovikWindow& window);
inline int WindowBenchMain(int argc, char** argv, const char* measuredFlag, WindowChild child) {
  // Settings and recent files of the runs stay apart from the user's.
  const std::string config = std::filesystem::temp_directory_path() / "tovik-window-bench-config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  core::SetEdition(core::Edition::Tovik);
  const bool open = argc > 2 && std::string(argv[1]) == "--open";
  const bool measured = argc > 2 && std::string(argv[1]) == measuredFlag;
  QApplication qapp(argc, argv);
  if (open || measured) {
    TovikWindow window(argv[2]);
    return !measured || child(window) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(SummaryFolder());
  return 0;
}

}  // namespace bench
