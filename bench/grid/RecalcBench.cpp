// Recalculation of a bound class grid: one typed score in a class of 60, and
// a pasted block of scores over 3,000 rows (every formula column of every
// row, ranks included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>
#include <memory>
#include <string>

#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"

namespace {

// Describes one field. A null formula builds a plain field from name and width only; any other
// formula, even "", also gets decimals and full marks and has SetFormula called.
struct Spec {
  const char* name;
  int width, decimals, full;
  const char* formula;
};

// Nine fields, matching SetColumnCount(9): two text fields, three typed scores, then total,
// average, rank and level worked out from the total.
const Spec kFields[] = {
    {"学籍号", 13, 0, 0, nullptr},
    {"姓名", 8, 0, 0, nullptr},
    {"语文", 5, 1, 150, ""},
    {"数学", 5, 1, 150, ""},
    {"英语", 5, 1, 150, ""},
    {"总分", 5, 1, 450, "=语文+数学+英语"},
    {"平均", 5, 1, 150, "=总分/3"},
    {"排名", 3, 0, 0, "=index(总分)"},
    {"等级", 6, 0, 0, "=if(总分>=360,\"优秀\",if(总分>=270,\"及格\",\"不及格\"))"},
};

struct BoundGrid {
  CMyDoc doc;
  CCjTable* table = nullptr;
  std::unique_ptr<CGridCtrl> grid;

  explicit BoundGrid(int rows) {
    // The grade's fields are added before the class is attached, so the table's nine columns match
    // them.
    CGradeCj* grade = doc.GetGrade(0);
    for (const Spec& s : kFields) {
      std::unique_ptr<CFieldRecord> f = s.formula ? std::make_unique<CFieldRecord>(s.name, s.width, s.decimals, s.full)
                                                  : std::make_unique<CFieldRecord>(s.name, s.width);
      if (s.formula) f->SetFormula(s.formula);
      grade->AddFieldCopy(*f);
    }
    auto cls = std::make_unique<CCjTable>();
    cls->SetColumnCount(9);
    cls->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      cls->SetText(r, 0, std::to_string(100000 + r));
      cls->SetText(r, 1, "学生" + std::to_string(r));
      // Only columns 2 to 4 are filled. Each score is 60 + (r*7 + c*13) % 90; row 0, column 2
      // gives 60 + 26 = 86.
      for (int c = 2; c < 5; ++c) cls->SetText(r, c, std::to_string(60 + (r * 7 + c * 13) % 90));
    }
    grade->AttachClass(std::move(cls), 0);
    // AttachClass takes the table over, so the pointer is fetched back from the grade.
    table = grade->GetClass(0);
    grid = std::make_unique<CGridCtrl>(0, 0, 0, 0, CGridProfile::Velmar());
    grid->resize(900, 600);
    grid->SetEditable(true);
    grid->LoadTable(table);
    // Every formula is worked out once here, so the timed loops measure only the recalculation an
    // edit or paste causes.
    grid->RecalcAllFormulas();
  }
};

void EditOneScore(benchmark::State& state) {
  BoundGrid b(60);
  int n = 0;
  for (auto _ : state) {
    // Scores cycle through 60 to 149, so each edit changes the value. Reading column 7 afterwards
    // keeps the result in use.
    b.grid->OnEndEditCell(30, 3, std::to_string(60 + (n++ % 90)));
    benchmark::DoNotOptimize(b.grid->GetItemText(30, 7));
  }
}
BENCHMARK(EditOneScore)->Unit(benchmark::kMicrosecond);

void PasteBlock(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BoundGrid b(rows);
  std::string text;
  // One line per row, each with three tab-separated scores, to fill three adjacent columns.
  for (int r = 0; r < rows; ++r)
    text +=
        std::to_string(50 + r % 100) + "\t" + std::to_string(40 + r % 110) + "\t" + std::to_string(70 + r % 80) + "\n";
  QMimeData data;
  data.setText(QString::fromStdString(text));
  for (auto _ : state) {
    // The paste starts at row 1, column 2, so its rows lines reach row `rows`, the row read back
    // below.
    b.grid->PasteTextToGrid(CGridCellAddress(1, 2), &data);
    benchmark::DoNotOptimize(b.grid->GetItemText(rows, 7));
  }
}
// A single size of 3,000 rows, timed in milliseconds.
BENCHMARK(PasteBlock)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
