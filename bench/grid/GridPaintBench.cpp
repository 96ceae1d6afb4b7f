// Painting a grid costs what is on screen: a whole grade (3,000 rows) and
// the ranking of a city's students (120,000 rows) must paint about as fast as
// one class (60 rows).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "grid/GridCtrl.h"

namespace {

// Row 0 holds the 12 subject headers, and rows 1 to rows-1 hold students. Each score is 60 + (r*7
// + c) % 40 with ".5" appended; row 1, column 2 gives 60 + 9 = 69, so "69.5".
std::unique_ptr<CGridCtrl> MakeGrid(int rows) {
  auto grid = std::make_unique<CGridCtrl>(rows, 12, 1, 1);
  grid->resize(900, 600);
  const char* subjects[] = {"学籍号", "姓名", "语文", "数学", "英语", "物理",
                            "化学",   "生物", "历史", "地理", "政治", "总分"};
  for (int c = 0; c < 12; ++c) grid->SetItemText(0, c, subjects[c]);
  for (int r = 1; r < rows; ++r) {
    grid->SetItemText(r, 0, std::to_string(20230000 + r));
    grid->SetItemText(r, 1, "张三丰");
    for (int c = 2; c < 12; ++c) grid->SetItemText(r, c, std::to_string(60 + (r * 7 + c) % 40) + ".5");
  }
  // A focus cell and a selected block in the first rows, inside the 900x600 window, so each paint
  // draws them too.
  grid->SetFocusCell(5, 3);
  grid->SetSelectedRange(5, 3, 8, 5);
  grid->show();
  grid->ResetScrollBars();
  return grid;
}

void PaintGrid(benchmark::State& state) {
  auto grid = MakeGrid(static_cast<int>(state.range(0)));
  // The target is only the viewport's size, so each paint covers what is on screen whatever the
  // row count.
  QImage target(grid->viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    CDC dc(&painter, CRect(0, 0, target.width(), target.height()));
    // Each iteration builds a fresh painter and CDC over the same image and paints one full frame.
    grid->OnDraw(&dc);
  }
  state.SetLabel(std::to_string(state.range(0)) + " rows");
}
BENCHMARK(PaintGrid)->Arg(60)->Arg(3000)->Arg(120000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set before QApplication exists, so the benchmark runs without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
