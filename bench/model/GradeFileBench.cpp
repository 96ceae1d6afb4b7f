// Reading and writing a grade file of 12 grades x 50 classes x 60 students x
// 15 fields, the grade ranks over 3,000 students and the statistics of one
// class, each beside its floor: the least work the same task needs (the
// bytes read and every string decoded; the same bytes encoded and written;
// a plain sort of the same keys; one pass reading the same numbers).
// cjdump's resave and dump of the file cjgen makes with
// `--grades 12 --classes 50 --students 60 --subjects 8 --seed 3` (36,000
// students) go through the tool as a user runs it, which is where a reader
// that reads twice or keeps a copy shows; their wall time and peak memory
// (each in a process of its own) stand beside the floors of the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProcessPeak.h"
#include "CjDump.h"
#include "GradeFileGenerator.h"
#include "Json.h"
#include "model/CjTable.h"
#include "model/LengthString.h"
#include "model/VelmarDoc.h"
#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/Number.h"

namespace {

GradeFileShape BenchShape() {
  GradeFileShape shape;
  shape.grades = 12;
  shape.classes = 50;
  shape.students = 60;
  shape.subjects = 11;  // + 学籍号, 姓名, 总分, 平均 = 15 fields
  return shape;
}

// What `cjgen g.cj --grades 12 --classes 50 --students 60 --subjects 8 --seed 3` makes.
GradeFileShape CjgenShape() {
  GradeFileShape shape;
  shape.grades = 12;
  shape.classes = 50;
  shape.students = 60;
  shape.subjects = 8;
  shape.seed = 3;
  return shape;
}

struct Fixture {
  Fixture(const GradeFileShape& shape, const char* name) {
    folder = std::filesystem::temp_directory_path() / ("velmar-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(folder);
    path = (folder / "big.cj").string();
    outPath = (folder / "out.cj").string();
    FillSyntheticDocument(doc, shape);
    doc.WriteGradeFile(path);
    core::ReadWholeFile(path, bytes);
    CollectTokens();
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The file's contents as a flat list, in file order: each string in
  // UTF-8 and the raw bytes between strings.
  struct Token {
    bool isString;
    std::string text;
  };
  void CollectTokens() {
    core::ByteReader in(bytes);
    std::string pending;
    auto raw = [&](std::size_t n) {
      std::string_view b;
      in.ReadBytes(n, b);
      pending.append(b.data(), b.size());
    };
    auto str = [&]() {
      if (!pending.empty()) tokens.push_back({false, std::move(pending)});
      pending.clear();
      std::string s;
      bool nul = false;
      ReadLengthString(in, s, nul);
      tokens.push_back({true, std::move(s)});
    };
    Walk(in, raw, str);
    if (!pending.empty()) tokens.push_back({false, pending});
  }

  // Walks the layout; `raw(n)` takes n bytes of numbers, `str()` one string.
  template <typename Raw, typename Str>
  static void Walk(core::ByteReader& in, Raw raw, Str str) {
    auto peekInt = [&]() {
      std::int32_t v = 0;
      core::ByteReader copy = in;
      copy.ReadInt32(v);
      return v;
    };
    raw(8);
    str();
    raw(4);
    for (int g = 0; g < 12; ++g) {
      raw(4);
      const int count = peekInt();
      raw(4);
      if (count == 0) continue;
      raw(4);
      for (int t = 0; t < 3; ++t) {
        const int present = peekInt();
        raw(4);
        if (!present) continue;
        const int rows = peekInt();
        raw(4);
        const int cols = peekInt();
        raw(4);
        for (int i = 0; i < rows * cols; ++i) {
          str();
          if (t == 0) raw(8);
        }
      }
      const int n = peekInt();
      raw(4);
      raw(static_cast<std::size_t>(n) * 512);
      for (int s = 0; s < 50; ++s) {
        const int present = peekInt();
        raw(4);
        if (!present) continue;
        raw(4);
        str();
        str();
        for (int i = 0; i < n; ++i) str();
        const int rows = peekInt();
        raw(4);
        for (int r = 0; r < rows; ++r) {
          str();
          raw(4);
          for (int c = 0; c < n; ++c) {
            str();
            raw(8);
          }
        }
      }
    }
  }

  std::filesystem::path folder;
  std::string path, outPath, bytes;
  CMyDoc doc;
  std::vector<Token> tokens;
};

Fixture& Data() {
  static Fixture f(BenchShape(), "model");
  return f;
}

Fixture& CjgenData() {
  static Fixture f(CjgenShape(), "cjgen");
  return f;
}

// ---- reading ---------------------------------------------------------------------

void BM_ReadGradeFile(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::string bytes;
    core::ReadWholeFile(f.path, bytes);
    CMyDoc doc;
    benchmark::DoNotOptimize(doc.ReadGradeFile(bytes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// The same without the document's destruction, which belongs to Close.
void BM_ReadGradeFileOnly(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::string bytes;
    core::ReadWholeFile(f.path, bytes);
    auto doc = std::make_unique<CMyDoc>();
    benchmark::DoNotOptimize(doc->ReadGradeFile(bytes));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// Reads the file and hands every string, decoded, to `take`.
template <typename Take>
void ReadFloorOnce(const std::string& path, Take take) {
  std::string bytes;
  core::ReadWholeFile(path, bytes);
  core::ByteReader in(bytes);
  Fixture::Walk(
      in, [&](std::size_t n) { in.Skip(n); },
      [&]() {
        std::int32_t length = 0;
        std::string_view b;
        in.ReadInt32(length);
        in.ReadBytes(static_cast<std::size_t>(length), b);
        take(core::GbkToUtf8(b));
      });
}

void BM_ReadFloor(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::size_t total = 0;
    ReadFloorOnce(f.path, [&](std::string s) {
      total += s.size();
      benchmark::DoNotOptimize(s);
    });
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// ---- writing ---------------------------------------------------------------------

void BM_EncodeGradeFile(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::string bytes;
    benchmark::DoNotOptimize(f.doc.EncodeGradeFile(bytes));
    benchmark::DoNotOptimize(bytes);
  }
}

std::string EncodeTokens(const std::vector<Fixture::Token>& tokens, std::size_t reserve) {
  core::ByteWriter out;
  out.Reserve(reserve);
  for (const auto& t : tokens) {
    if (!t.isString) {
      out.WriteBytes(t.text);
      continue;
    }
    const std::string gbk = core::Utf8ToGbk(t.text);
    out.WriteInt32(static_cast<std::int32_t>(gbk.size()));
    out.WriteBytes(gbk);
  }
  return out.Take();
}

void BM_EncodeFloor(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::string bytes = EncodeTokens(f.tokens, f.bytes.size());
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_WriteGradeFile(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) benchmark::DoNotOptimize(f.doc.WriteGradeFile(f.outPath));
}

void BM_WriteFloor(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    std::string bytes = EncodeTokens(f.tokens, f.bytes.size());
    benchmark::DoNotOptimize(core::SaveFileAtomically(f.outPath, bytes));
  }
}

// ---- ranks and statistics ---------------------------------------------------------

void BM_GradeRanks(benchmark::State& state) {
  CGradeCj& grade = *Data().doc.GetGrade(0);
  for (auto _ : state) grade.ComputeGradeRanks();
}

// The ranks the writer computes before it encodes: every grade's grade ranks
// and every class's class ranks.
void BM_WriterRanks(benchmark::State& state) {
  CMyDoc& doc = Data().doc;
  for (auto _ : state) {
    for (int g = 0; g < CMyDoc::kGrades; ++g) {
      CGradeCj& grade = *doc.GetGrade(g);
      grade.ComputeGradeRanks();
      for (int s = 0; s < CGradeCj::kSlots; ++s)
        if (CCjTable* cls = grade.GetClass(s)) cls->ComputeClassRanks();
    }
  }
}

// One sort of the 3,000 float keys per numeric field, as the ranks need.
void BM_GradeRanksFloor(benchmark::State& state) {
  CGradeCj& grade = *Data().doc.GetGrade(0);
  std::vector<std::vector<float>> columns;
  for (int c = 0; c < grade.GetFieldCount(); ++c) {
    if (!grade.GetField(c)->IsNumeric()) continue;
    std::vector<float> keys;
    for (int s = 0; s < CGradeCj::kSlots; ++s)
      if (const CCjTable* cls = grade.GetClass(s))
        for (int r = 0; r < cls->GetRowCount(); ++r) keys.push_back(core::CellKey(cls->GetText(r, c)));
    columns.push_back(std::move(keys));
  }
  std::vector<float> work;
  for (auto _ : state) {
    for (const auto& keys : columns) {
      work = keys;
      std::sort(work.begin(), work.end(), std::greater<float>());
      benchmark::DoNotOptimize(work.data());
    }
  }
}

void BM_ClassStatistics(benchmark::State& state) {
  CCjTable& cls = *Data().doc.GetGrade(0)->GetClass(0);
  for (auto _ : state) cls.ComputeFieldStats();
}

// One pass reading every number of the class's numeric columns.
void BM_ClassStatisticsFloor(benchmark::State& state) {
  CCjTable& cls = *Data().doc.GetGrade(0)->GetClass(0);
  for (auto _ : state) {
    double total = 0;
    for (int c = 0; c < cls.GetColumnCount(); ++c) {
      if (!cls.GetField(c)->IsNumeric()) continue;
      for (int r = 0; r < cls.GetRowCount(); ++r) total += core::ReadCellNumber(cls.GetCell(r, c)->m_strText);
    }
    benchmark::DoNotOptimize(total);
  }
}

// Every cell of the class-analysis settings worked out for one class, as
// the class analysis does.
void BM_ClassTemplate(benchmark::State& state) {
  CGradeCj& grade = *Data().doc.GetGrade(0);
  grade.BuildMissingTemplates();
  const CCjTable& cls = *grade.GetClass(0);
  const CDataTable& tpl = *grade.m_pClassTemplate;
  for (auto _ : state)
    for (int r = 1; r < tpl.GetRowCount(); ++r)
      for (int c = 0; c < tpl.GetColumnCount(); ++c) benchmark::DoNotOptimize(cls.EvalFormula(tpl.GetText(r, c)));
}

// ---- names and formulas in full-width forms --------------------------------------

// A grade whose `subjects` fields are named 科目（k） (wide) or 科目k, every
// fourth the sum of the three before it, typed with full-width signs
// (＝科目（1）＋科目（2）＋科目（3）) or in ASCII, in two classes of 20
// students. Its class-analysis settings name every subject ten times, so
// opening it reads some 11 formulas and settings cells per field. A crafted
// file keeps one row of those settings and one student: what it costs is
// the field formulas alone.
std::string NamedFieldsFile(int subjects, bool wide, bool crafted) {
  CMyDoc doc;
  for (auto& grade : doc.m_grades) grade->Clear();
  doc.m_nCurGrade = 0;
  CGradeCj& grade = *doc.GetGrade(0);
  auto name = [&](int k) { return wide ? "科目（" + core::FormatInt(k) + "）" : "科目" + core::FormatInt(k); };
  grade.AddFieldCopy(CFieldRecord("学籍号", 13));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  for (int k = 1; k <= subjects; ++k) {
    CFieldRecord field(name(k), 5, 1, 100);
    if (k % 4 == 0)
      field.SetFormula(wide ? "＝" + name(k - 3) + "＋" + name(k - 2) + "＋" + name(k - 1)
                            : "=" + name(k - 3) + "+" + name(k - 2) + "+" + name(k - 1));
    grade.AddFieldCopy(field);
  }
  const int fields = grade.GetFieldCount();
  const int classes = crafted ? 1 : 2;
  const int students = crafted ? 1 : 20;
  for (int c = 0; c < classes; ++c) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(fields);
    table->SetRowCount(students);
    for (int r = 0; r < students; ++r) {
      CDataRow& row = *table->GetRow(r);
      row.m_cells[0].m_strText = core::FormatInt(2009000000000LL + c * 1000 + r);
      row.m_cells[1].m_strText = "学生" + core::FormatInt(r);
      for (int f = 2; f < fields; ++f) row.m_cells[static_cast<std::size_t>(f)].m_strText = core::FormatInt(60 + r);
    }
    grade.AttachClass(std::move(table), c);
  }
  if (crafted) grade.m_pClassTemplate->SetRowCount(1);
  std::string bytes;
  doc.EncodeGradeFile(bytes);
  return bytes;
}

// Opening such a file: the reading of every formula and settings cell, with
// the names of the grade's fields, beside the same file in ASCII.
void BM_OpenNamedFields(benchmark::State& state) {
  const bool wide = state.range(1) != 0;
  const bool crafted = state.range(2) != 0;
  const std::string bytes = NamedFieldsFile(static_cast<int>(state.range(0)), wide, crafted);
  for (auto _ : state) {
    CMyDoc doc;
    benchmark::DoNotOptimize(doc.ReadGradeFile(bytes));
  }
  state.SetLabel(std::string(wide ? "full-width" : "ASCII") + (crafted ? ", crafted" : ""));
}

// ---- cjdump on cjgen's file ------------------------------------------------------

// The least a resave does: every string read and decoded, encoded again and
// the bytes written, one string at a time.
bool ResaveFloor(const std::string& in, const std::string& out) {
  std::string bytes;
  core::ReadWholeFile(in, bytes);
  core::ByteReader reader(bytes);
  core::ByteWriter writer;
  writer.Reserve(bytes.size());
  Fixture::Walk(
      reader,
      [&](std::size_t n) {
        std::string_view b;
        reader.ReadBytes(n, b);
        writer.WriteBytes(b);
      },
      [&]() {
        std::int32_t length = 0;
        std::string_view b;
        reader.ReadInt32(length);
        reader.ReadBytes(static_cast<std::size_t>(length), b);
        const std::string gbk = core::Utf8ToGbk(core::GbkToUtf8(b));
        writer.WriteInt32(static_cast<std::int32_t>(gbk.size()));
        writer.WriteBytes(gbk);
      });
  return core::SaveFileAtomically(out, writer.Take());
}

// The least a dump does: every string read and decoded and written as a
// JSON string.
std::string DumpFloor(const std::string& in) {
  cjdump::JsonText j;
  j.Raw("[");
  ReadFloorOnce(in, [&](const std::string& s) { j.String(s).Raw(","); });
  j.Raw("]\n");
  std::string text;
  j.MoveTo(text);
  return text;
}

void BM_CjDumpResave(benchmark::State& state) {
  Fixture& f = CjgenData();
  for (auto _ : state) {
    std::string out, err;
    benchmark::DoNotOptimize(cjdump::Run({"--resave", f.path, f.outPath}, out, err));
  }
}

void BM_CjDumpResaveFloor(benchmark::State& state) {
  Fixture& f = CjgenData();
  for (auto _ : state) benchmark::DoNotOptimize(ResaveFloor(f.path, f.outPath));
}

void BM_CjDump(benchmark::State& state) {
  Fixture& f = CjgenData();
  for (auto _ : state) {
    std::string out, err;
    benchmark::DoNotOptimize(cjdump::Run({f.path}, out, err));
    benchmark::DoNotOptimize(out);
  }
}

void BM_CjDumpFloor(benchmark::State& state) {
  Fixture& f = CjgenData();
  for (auto _ : state) {
    std::string text = DumpFloor(f.path);
    benchmark::DoNotOptimize(text);
  }
}

// One process per run: the tool as a user runs it, or this program doing
// the floor of the same task (see main).
void ProcessCase(benchmark::State& state, bool floor, bool resave) {
  Fixture& f = CjgenData();
  std::vector<std::string> args;
  if (floor) args = {bench::SelfPath(), "--floor", resave ? "resave" : "dump", f.path, f.outPath};
  else if (resave) args = {CJDUMP_PATH, "--resave", f.path, f.outPath};
  else args = {CJDUMP_PATH, f.path};
  double peak = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!bench::RunMeasured(args, seconds, peak)) {
      state.SkipWithError("the process failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MiB"] = peak;
}

void BM_CjDumpResaveProcess(benchmark::State& state) { ProcessCase(state, false, true); }
void BM_CjDumpResaveFloorProcess(benchmark::State& state) { ProcessCase(state, true, true); }
void BM_CjDumpProcess(benchmark::State& state) { ProcessCase(state, false, false); }
void BM_CjDumpFloorProcess(benchmark::State& state) { ProcessCase(state, true, false); }

// `--floor resave IN OUT` or `--floor dump IN OUT`: the floor of the task in
// a process of its own, for its peak memory.
int RunFloor(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string task = argv[2];
  if (task == "resave") return ResaveFloor(argv[3], argv[4]) ? 0 : 1;
  const std::string text = DumpFloor(argv[3]);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_ReadGradeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGradeFileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGradeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGradeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterRanks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeRanks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradeRanksFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassStatistics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassStatisticsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenNamedFields)
    ->ArgNames({"fields", "wide", "crafted"})
    ->Args({100, 0, 0})
    ->Args({100, 1, 0})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({16000, 0, 1})
    ->Args({16000, 1, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CjDumpResave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpResaveFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpResaveProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpResaveFloorProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjDumpFloorProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--floor") return RunFloor(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
