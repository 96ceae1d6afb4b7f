// Import of 200 schools of 600 students each and the ranking of all 120,000
// students, beside a plain sort of the same totals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "model/LengthString.h"
#include "platform/core/Binary.h"
#include "platform/core/Edition.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/model/TovikDoc.h"

namespace {

constexpr int kSchools = 200;
constexpr int kClasses = 12;
constexpr int kStudents = 50;  // per class: 600 per school
const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学", "生物"};
constexpr int kFields = 8;  // 姓名, six subjects, 总分

std::string GradeFile(int school, std::vector<double>& totals) {
  std::mt19937 rng(static_cast<unsigned>(school) * 7919u + 1u);
  std::uniform_int_distribution<int> score(0, 1500);  // tenths of a point
  core::ByteWriter out;
  out.WriteInt32(75);
  out.WriteFloat(1.1f);
  WriteLengthString(out, "");
  out.WriteInt32(11);
  for (int g = 0; g < 12; ++g) {
    out.WriteInt32(-1);
    if (g != 11) {
      out.WriteInt32(0);
      continue;
    }
    out.WriteInt32(kClasses);
    out.WriteInt32(0);
    out.WriteInt32(0), out.WriteInt32(0), out.WriteInt32(0);
    out.WriteInt32(kFields);
    out.WriteBytes(CFieldRecord("姓名", 8).ToImage());
    for (const char* subject : kSubjects) out.WriteBytes(CFieldRecord(subject, 5, 1, 150).ToImage());
    out.WriteBytes(CFieldRecord("总分", 6, 1, 900).ToImage());
    for (int slot = 0; slot < 50; ++slot) {
      out.WriteInt32(slot < kClasses ? 1 : 0);
      if (slot >= kClasses) continue;
      out.WriteInt32(slot);
      WriteLengthString(out, "(" + core::FormatInt(slot + 1) + ")班");
      WriteLengthString(out, "班主任");
      for (int f = 0; f < kFields; ++f) WriteLengthString(out, "老师");
      out.WriteInt32(kStudents);
      for (int r = 0; r < kStudents; ++r) {
        WriteLengthString(out, "");
        out.WriteInt32(0);
        WriteLengthString(out, "学生" + core::FormatInt(r));
        out.WriteInt32(0), out.WriteInt32(0);
        double total = 0;
        for (int s = 0; s < 6; ++s) {
          const double v = score(rng) / 10.0;
          total += v;
          WriteLengthString(out, core::TrimLeft(core::FormatFixed(v, 5, 1)));
          out.WriteInt32(0), out.WriteInt32(0);
        }
        WriteLengthString(out, core::TrimLeft(core::FormatFixed(total, 6, 1)));
        out.WriteInt32(0), out.WriteInt32(0);
        totals.push_back(core::ReadNumber(core::TrimLeft(core::FormatFixed(total, 6, 1))));
      }
    }
  }
  return out.Take();
}

struct Fixture {
  Fixture() {
    for (int s = 0; s < kSchools; ++s) files.push_back(GradeFile(s, totals));
  }
  std::vector<std::string> files;
  std::vector<double> totals;
};

const Fixture& Data() {
  static const Fixture data;
  return data;
}

void ImportAll(tovik::CMyDoc& doc) {
  for (const std::string& file : Data().files) doc.ImportGradeFile(file, "school.cj");
}

void BM_ImportSchools(benchmark::State& state) {
  core::SetEdition(core::Edition::Tovik);
  Data();
  for (auto _ : state) {
    bench::BenchHost host;
    auto doc = std::make_unique<tovik::CMyDoc>();
    doc->SetHost(&host);
    bench::NewSummary(*doc);
    ImportAll(*doc);
    benchmark::DoNotOptimize(doc->m_categories[0]->m_nStudents);
    state.PauseTiming();
    doc.reset();  // teardown is not part of the import
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSchools * kClasses * kStudents);
}
BENCHMARK(BM_ImportSchools)->Unit(benchmark::kMillisecond);

void BM_RankAllStudents(benchmark::State& state) {
  core::SetEdition(core::Edition::Tovik);
  bench::BenchHost host;
  tovik::CMyDoc doc;
  doc.SetHost(&host);
  bench::NewSummary(doc);
  ImportAll(doc);
  for (auto _ : state) {
    const int rows = doc.BuildAllStudentsTable();
    if (rows != kSchools * kClasses * kStudents) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kSchools * kClasses * kStudents);
}
BENCHMARK(BM_RankAllStudents)->Unit(benchmark::kMillisecond);

void BM_PlainSortOfTheTotals(benchmark::State& state) {
  const std::vector<double>& totals = Data().totals;
  for (auto _ : state) {
    std::vector<double> keys = totals;
    std::sort(keys.begin(), keys.end(), std::greater<double>());
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(totals.size()));
}
BENCHMARK(BM_PlainSortOfTheTotals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
