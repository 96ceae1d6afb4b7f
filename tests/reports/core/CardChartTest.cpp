// The report card's page, table and comment, the comment library, and the
// average charts' bars, scales and layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Gbk.h"
#include "reports/core/ChartData.h"
#include "reports/core/CommentLibrary.h"
#include "reports/core/ReportCard.h"

using namespace cardchart;

namespace {

// Grade 0 with the given fields (numeric ones have full score 100 unless
// named with a 0 full score) and classes of rows of texts.
struct GradeFixture {
  // The fixture owns the document, so the grade and every class attached to it live exactly as
  // long as the fixture.
  CMyDoc doc;
  // Points into `doc`'s grade 0 and is not owned; it stays valid only while `doc` does.
  CGradeCj* grade = nullptr;

  // Fields are copied in vector order, so a field's index is its position in `fields`.
  // `m_nCurGrade` is set to 0 so that code reading the document's current grade finds this one.
  explicit GradeFixture(const std::vector<CFieldRecord>& fields) {
    grade = doc.GetGrade(0);
    for (const auto& f : fields) grade->AddFieldCopy(f);
    doc.m_nCurGrade = 0;
  }
  // Rows may be shorter than the field list; cells past a row's end stay empty. The returned
  // pointer is taken from the grade after the attach, because the local `unique_ptr` is empty once
  // moved.
  CCjTable* AddClass(int slot, const std::vector<std::vector<std::string>>& rows) {
    auto table = std::make_unique<CCjTable>();
    // The column count comes from the grade, so every field gets a column even when no row fills
    // it.
    table->SetColumnCount(grade->GetFieldCount());
    table->SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    // Ownership passes to the grade at the given slot. Slots need not be contiguous: slot 3 is
    // shown as "(4)班".
    grade->AttachClass(std::move(table), slot);
    return grade->GetClass(slot);
  }
};

// Two character fields come first, then three subjects of full score 100. CReportCardColumns
// therefore finds the number in column 0 and the name in column 1.
std::vector<CFieldRecord> CardFields() {
  return {CFieldRecord("学籍号", 10), CFieldRecord("姓名", 8), CFieldRecord("语文", 5, 1, 100),
          CFieldRecord("数学", 5, 1, 100), CFieldRecord("英语", 5, 1, 100)};
}

// Any folder left by an earlier run is removed first, so each test starts from an empty folder.
std::string TempFolder(const std::string& name) {
  const std::filesystem::path p = std::filesystem::path(testing::TempDir()) / ("cardchart_" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// Opened in binary mode, so CR LF pairs and GBK bytes reach the file exactly as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

// ------------------------------------------------------------------ card

TEST(ReportCard, RankModeAndFirstStudent) {
  struct {
    int classes, keep, mode;
  } modes[] = {{1, 0, 1}, {1, 1, 2}, {2, 0, 2}, {5, 1, 2}};
  // In these cases only a single class with keep 0 gives mode 1 (one rank column). More classes or
  // keep 1 give mode 2 (class and school rank).
  for (const auto& m : modes) EXPECT_EQ(ReportCardRankMode(m.classes, m.keep), m.mode) << m.classes << m.keep;
  struct {
    int focus, first;
  } firsts[] = {{1, 0}, {-1, 0}, {0, 0}, {4, 3}};
  // The cases match the focus minus one, floored at 0: 4 gives 3, while 1, 0 and −1 all give 0.
  for (const auto& f : firsts) EXPECT_EQ(ReportCardFirstStudent(f.focus), f.first) << f.focus;
}

// Stepping through the class passes over the rows nobody filled.
TEST(ReportCard, StepsFromStudentToStudent) {
  CCjTable cls;
  cls.AddCharField("姓名", 8);
  cls.SetColumnCount(1);
  // Only rows 1 and 4 get texts; the row count is raised to 6 afterwards, so rows 0, 2, 3 and 5
  // stay empty.
  for (int r : {1, 4}) cls.SetText(r, 0, "生" + std::to_string(r));
  cls.SetRowCount(6);
  struct {
    int from, step, row;
  } steps[] = {{1, 1, 4}, {4, 1, -1}, {4, -1, 1}, {1, -1, -1}, {0, 1, 1}, {5, -1, 4}, {1, 0, -1}};
  // From 1 forward, the empty rows 2 and 3 are passed over to reach 4. From 4 forward, only the
  // empty row 5 remains, giving −1. A step of 0 gives −1 as well.
  for (const auto& s : steps) EXPECT_EQ(ReportCardStepStudent(cls, s.from, s.step), s.row) << s.from << " " << s.step;
}

TEST(ReportCard, WindowLayout) {
  // 20 subjects on a screen 1024 high: the grid's bottom is capped.
  CReportCardLayout big(1280, 1024, 20);
  // 994 is the screen height 1024 less 30.
  EXPECT_EQ(big.m_nScreenHeight, 994);
  EXPECT_EQ(big.m_nPageWidth, 745);
  EXPECT_EQ(big.m_nRightEdge, 1280 - 37);
  EXPECT_EQ(big.Grid(), (PixelRect{55, 149, 689, 558}));
  EXPECT_EQ(big.CommentTop(), 594);
  // The comment box ends 9 pixels above the page's bottom of 869.
  EXPECT_EQ(big.CommentBox(), (PixelRect{55, 594, 689, 869 - 9}));
  EXPECT_EQ(big.Button(2), (PixelRect{237, 889, 317, 915}));
  EXPECT_EQ(big.Page(), (PixelRect{37, 37, 707, 869}));
  // The tab control and the library viewer share left 782 and right 1243 (the right edge); the
  // viewer ends at 832, where the tabs begin.
  EXPECT_EQ(big.TabControl(), (PixelRect{782, 832, 1243, 882}));
  EXPECT_EQ(big.LibraryViewer(), (PixelRect{782, 37, 1243, 832}));
  EXPECT_EQ(big.SwitchButton(), (PixelRect{972, 897, 1052, 922}));

  // Three subjects: 55 + 35 × 5 = 230; rows of (230 - 149) / 5 - 1.
  CReportCardLayout small(1280, 1024, 3);
  EXPECT_EQ(small.Grid().bottom, 230);
  // (230 − 149) / 5 is 16 in integer division, less 1 gives 15.
  EXPECT_EQ(small.GridRowHeight(), 15);
  // No subjects: the grid never ends above its top.
  CReportCardLayout none(1280, 1024, 0);
  EXPECT_EQ(none.Grid().bottom, none.Grid().top);
  // The test guards against a zero row height, which would make a division by the row height fail.
  EXPECT_GE(none.GridRowHeight(), 1);

  for (int cols : {5, 6}) {
    const std::vector<int> w = big.ColumnWidths(cols);
    ASSERT_EQ(static_cast<int>(w.size()), cols);
    int sum = 0;
    for (int x : w) sum += x;
    // The columns share 17/20 of the page width less one pixel: 17 × 745 / 20 = 633, so the sum is
    // 632. The first column is that width split evenly: 126 for 5 columns and 105 for 6.
    EXPECT_EQ(sum, 17 * 745 / 20 - 1);
    EXPECT_EQ(w[0], 17 * 745 / (20 * cols));
  }
}

TEST(ReportCard, TableByRankMode) {
  GradeFixture f(CardFields());
  CCjTable* cls = f.AddClass(0, {{"2024001", "张三", "90", "80", ""}, {"2024002", "李四", "70", "95", "60"}});
  f.AddClass(1, {{"2024101", "王五", "95", "60", "50"}});
  // Grade ranks, class ranks and field statistics are computed before the table is built, because
  // the table only reads them. In the grade, 语文 90 is second behind 王五's 95.
  f.grade->ComputeGradeRanks();
  cls->ComputeClassRanks();
  cls->ComputeFieldStats();
  const CReportCardColumns columns(*cls);
  EXPECT_EQ(columns.m_nNumberColumn, 0);
  EXPECT_EQ(columns.m_nNameColumn, 1);

  struct {
    int mode, cols;
    std::vector<std::string> heading, chinese;
  } cases[] = {
      {1, 5, {"分数", "排名", "最高分", "平均分"}, {"语文", "90", "1", "90", "80.00"}},
      {2, 6, {"分数", "班排名", "校排名", "最高分", "平均分"}, {"语文", "90", "1", "2", "90", "80.00"}},
  };
  for (const auto& c : cases) {
    // Five rows are two heading rows plus three subjects. Spans count the cells added beyond the
    // first, so rowSpan 1 covers row 1 below "科目". A colSpan of cols − 4 covers 分数 and 排名 in mode
    // 1, and three columns in mode 2.
    const CCardTable t = BuildReportCardTable(*cls, columns, 0, c.mode);
    ASSERT_EQ(t.rows, 5);
    ASSERT_EQ(t.cols, c.cols);
    EXPECT_EQ(t.At(0, 0).text, "科目");
    EXPECT_EQ(t.At(0, 0).rowSpan, 1);
    EXPECT_TRUE(t.At(1, 0).covered);
    EXPECT_EQ(t.At(0, 1).text, "分数及成绩排名");
    EXPECT_EQ(t.At(0, 1).colSpan, c.cols - 4);
    EXPECT_EQ(t.At(0, c.cols - 2).text, "班级情况");
    EXPECT_EQ(t.At(0, c.cols - 2).colSpan, 1);
    for (int j = 1; j < c.cols; ++j) EXPECT_EQ(t.At(1, j).text, c.heading[static_cast<std::size_t>(j - 1)]);
    // 语文's class maximum is 90 and its average is (90 + 70) / 2, shown with two decimals as 80.00.
    for (int j = 0; j < c.cols; ++j) EXPECT_EQ(t.At(2, j).text, c.chinese[static_cast<std::size_t>(j)]) << j;
    // An empty score shows its rank 0, as ranks are written.
    EXPECT_EQ(t.At(4, 1).text, "");
    EXPECT_EQ(t.At(4, 2).text, "0");
  }
  // A student that does not exist (a class without rows): no scores.
  const CCardTable missing = BuildReportCardTable(*cls, columns, 7, 2);
  EXPECT_EQ(missing.At(2, 0).text, "语文");
  EXPECT_EQ(missing.At(2, 1).text, "");
  EXPECT_EQ(missing.At(2, 4).text, "90");
}

TEST(ReportCard, StudentLine) {
  struct {
    std::vector<CFieldRecord> fields;
    std::vector<std::string> row;
    std::string line;
  } cases[] = {
      {{CFieldRecord("学籍号", 10), CFieldRecord("姓名", 8)}, {"7", "张三"}, "学籍号: 7   姓名: 张三"},
      {{CFieldRecord("学籍号", 10), CFieldRecord("语文", 5, 1, 100)}, {"7", "80"}, "学籍号: 7   "},
      {{CFieldRecord("姓名", 8), CFieldRecord("语文", 5, 1, 100)}, {"张三", "80"}, "姓名: 张三"},
      {{CFieldRecord("语文", 5, 1, 100)}, {"80"}, ""},
  };
  for (const auto& c : cases) {
    GradeFixture f(c.fields);
    CCjTable* cls = f.AddClass(0, {c.row});
    // Going by the cases, each part is "label: value", the number part is followed by three spaces
    // even when no name follows, and a class without number or name fields gives an empty line.
    EXPECT_EQ(ReportCardStudentLine(*cls, CReportCardColumns(*cls), 0), c.line);
  }
}

TEST(ReportCard, PrintedPage) {
  // 4800 × 6600 device, fonts 400, 240 and 200 high, a grid of 5 rows.
  const CReportCardPage page(4800, 6600, 400, 240, 200, 5);
  // The title leaves 100 device pixels at each side and is as high as the 400 title font.
  EXPECT_EQ(page.m_rcTitle, (PixelRect{100, 0, 4700, 400}));
  EXPECT_EQ(page.m_nRuleY, 410);
  EXPECT_EQ(page.m_ptStudent, (PixelPoint{100, 440}));
  EXPECT_EQ(page.m_rcGrid, (PixelRect{100, 720, 4700, 1020}));
  EXPECT_EQ(page.m_ptLabel, (PixelPoint{100, 1060}));
  EXPECT_EQ(page.m_rcFrame, (PixelRect{100, 1130, 4700, 6580}));
  // The comment rectangle is the frame inset by 50 on the left, top and right, but only by 10 at
  // the bottom.
  EXPECT_EQ(page.m_rcComment, (PixelRect{150, 1180, 4650, 6570}));
  EXPECT_EQ(page.m_rcSignature, (PixelRect{2400, 6350, 4650, 6570}));
  // Many rows: the table ends at 3/5 of the page.
  EXPECT_EQ(CReportCardPage(4800, 6600, 400, 240, 200, 80).m_rcGrid.bottom, 3960);
}

TEST(ReportCard, PrintedPageKeepsTheScreenDistancesAtTheDevicesResolution) {
  // 300 dpi: a screen pixel is 3.125 device pixels.
  const CReportCardPage page(2480, 3508, 170, 100, 80, 5, 300);
  // Each distance of the previous test is scaled by 3.125 and rounded half up: margin 100 gives
  // 313, row 60 gives 188, rule gap 10 gives 31, inset 50 gives 156, and bottom gap 20 gives 63.
  EXPECT_EQ(page.m_rcTitle, (PixelRect{313, 0, 2167, 170}));
  EXPECT_EQ(page.m_nRuleY, 170 + 31);
  EXPECT_EQ(page.m_nRuleWidth, 3);
  EXPECT_EQ(page.m_ptStudent, (PixelPoint{313, 170 + 125}));
  EXPECT_EQ(page.m_rcGrid, (PixelRect{313, 520, 2167, 520 + 5 * 188}));
  EXPECT_EQ(page.m_nRowHeight, 188);
  EXPECT_EQ(page.m_ptLabel, (PixelPoint{313, 1460 + 125}));
  EXPECT_EQ(page.m_rcFrame, (PixelRect{313, 1460 + 344, 2167, 3508 - 63}));
  EXPECT_EQ(page.m_rcComment, (PixelRect{313 + 156, 1804 + 156, 2167 - 156, 3445 - 31}));
}

TEST(ReportCard, CellBoxesOnPaper) {
  CCardTable t(3, 4);
  // Merge's last two arguments count the rows and columns added beyond the first cell, as rowSpan
  // and colSpan do in BuildReportCardTable.
  t.Merge(0, 0, 1, 0);  // two rows
  t.Merge(0, 1, 0, 2);  // three columns
  // 400 × 300 over 3 × 4 cells makes each cell 100 × 100. The three covered cells, (1,0), (0,2)
  // and (0,3), get no box, so 12 cells give 9 boxes in row-major order.
  const std::vector<CCardCellBox> boxes = LayoutCardCells(PixelRect{0, 0, 400, 300}, t);
  struct {
    int row, col;
    PixelRect rect;
    bool right, bottom;
  } expected[] = {
      {0, 0, {0, 0, 100, 200}, true, true},       {0, 1, {100, 0, 400, 100}, false, true},
      {1, 1, {100, 100, 200, 200}, true, true},   {1, 2, {200, 100, 300, 200}, true, true},
      {1, 3, {300, 100, 400, 200}, false, true},  {2, 0, {0, 200, 100, 300}, true, false},
      {2, 1, {100, 200, 200, 300}, true, false},  {2, 2, {200, 200, 300, 300}, true, false},
      {2, 3, {300, 200, 400, 300}, false, false},
  };
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].row, expected[i].row) << i;
    EXPECT_EQ(boxes[i].col, expected[i].col) << i;
    EXPECT_EQ(boxes[i].rect, expected[i].rect) << i;
    // A box's right or bottom flag is false only where it reaches the table's outer right column
    // or bottom row.
    EXPECT_EQ(boxes[i].rightEdge, expected[i].right) << i;
    EXPECT_EQ(boxes[i].bottomEdge, expected[i].bottom) << i;
  }
}

TEST(ReportCard, CommentRoundTrip) {
  struct {
    std::string stored, edited;
    bool changed;
    std::string after;
  } cases[] = {
      {"", "", false, ""},
      {"好\r\n学生", "好\n学生", false, "好\r\n学生"},  // shown and left alone
      {"好\n学生", "好\n学生", false, "好\n学生"},
      {"旧", "新\n评语", true, "新\r\n评语"},
      {"旧", "", true, ""},
  };
  for (const auto& c : cases) {
    CDataRow row(1);
    row.m_strComment = c.stored;
    // The edited text is compared after its LF line ends become CR LF. A stored text equal in that
    // form is left unchanged, even one stored with bare LFs.
    EXPECT_EQ(SaveComment(row, c.edited), c.changed) << c.edited;
    EXPECT_EQ(row.m_strComment, c.after);
  }
  // What the grade file can hold: 255 GBK bytes (127 characters and a half).
  CDataRow row(1);
  std::string chinese;
  for (int i = 0; i < 130; ++i) chinese += "优";
  EXPECT_TRUE(SaveComment(row, chinese));
  // Each 优 takes two GBK bytes, so 130 of them make 260. The cut keeps whole characters: 127
  // characters, or 254 bytes, since 255 would split one.
  EXPECT_EQ(core::Utf8ToGbk(row.m_strComment).size(), 254u);
  // A cut between CR and LF leaves no lone CR.
  EXPECT_TRUE(SaveComment(row, std::string(254, 'a') + "\nb"));
  // The "\n" would become CR LF at bytes 255–256; cutting at 255 would keep a lone CR, so it is
  // dropped too, leaving 254 bytes.
  EXPECT_EQ(row.m_strComment, std::string(254, 'a'));
}

// ------------------------------------------------------------------ library

TEST(CommentLibrary, FileNames) {
  struct {
    int set, tab;
    std::string name;
  } cases[] = {{0, 0, "01优生评语.txt"},
               {0, 1, "02中等生评语.txt"},
               {0, 2, "03后进生评语.txt"},
               {1, 0, "11总体印象.txt"},
               {1, 8, "19希望.txt"},
               {0, 3, ""},
               {1, -1, ""},
               {2, 0, ""}};
  // A name is the set digit, then the tab number counted from 1, then the category. A set or tab
  // outside the category lists gives an empty name.
  for (const auto& c : cases) EXPECT_EQ(CommentFileName(c.set, c.tab), c.name) << c.set << c.tab;
  EXPECT_EQ(CommentCategories(0).size(), 3u);
  EXPECT_EQ(CommentCategories(1).size(), 9u);
  EXPECT_EQ(CommentFilePath("/opt/app/pyk", 0, 0), "/opt/app/pyk/01优生评语.txt");
}

TEST(CommentLibrary, FirstDataFolderWithALibrary) {
  const std::string program = TempFolder("program");
  const std::string installed = TempFolder("installed");
  // Neither has one: the path beside the program, reported missing later.
  EXPECT_EQ(ChooseCommentFolder({program, installed}), program + "/pyk");
  std::filesystem::create_directories(installed + "/pyk");
  EXPECT_EQ(ChooseCommentFolder({program, installed}), installed + "/pyk");
  std::filesystem::create_directories(program + "/pyk");
  EXPECT_EQ(ChooseCommentFolder({program, installed}), program + "/pyk");
}

// The library the programs ship: every tab of both sets reads a file with a
// term's worth of distinct phrases, all of it valid GBK.
TEST(CommentLibrary, ShippedLibraryHasPhrasesForEveryTab) {
  // VELMAR_SOURCE_DIR is a compile definition pointing at the source tree, so the test reads the
  // files as shipped.
  const std::string folder = std::string(VELMAR_SOURCE_DIR) + "/resources/pyk";
  for (int set = 0; set < kCommentTabSets; ++set) {
    for (int tab = 0; tab < static_cast<int>(CommentCategories(set).size()); ++tab) {
      const CCommentLibraryText library = LoadCommentLibrary(CommentFilePath(folder, set, tab));
      ASSERT_EQ(library.state, CommentLoad::Loaded) << library.text;
      // "\xEF\xBF\xBD" is U+FFFD, the Unicode replacement character in UTF-8. Its absence shows
      // every byte was converted from GBK.
      EXPECT_EQ(library.text.find("\xEF\xBF\xBD"), std::string::npos) << CommentFileName(set, tab);
      std::set<std::string> phrases;
      std::size_t start = 0;
      // Only lines ended by '\n' are counted. The loader ends every line with one, so none is
      // lost; empty lines are skipped, and the set drops repeated phrases.
      for (std::size_t end; (end = library.text.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) phrases.insert(library.text.substr(start, end - start));
      EXPECT_GE(phrases.size(), 15u) << CommentFileName(set, tab);
    }
  }
}

TEST(CommentLibrary, ReadsGbkLines) {
  const std::string folder = TempFolder("lines");
  struct {
    std::string bytes, text;
  } cases[] = {
      {core::Utf8ToGbk("认真\r\n踏实\r\n"), "认真\n踏实\n"},
      {core::Utf8ToGbk("认真\n踏实"), "认真\n踏实\n"},
      {core::Utf8ToGbk("\r\n一\r\n\r\n"), "\n一\n\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/01优生评语.txt";
    // The same file name is rewritten for each case, so one case's bytes never leak into the next.
    WriteBytes(path, c.bytes);
    const CCommentLibraryText t = LoadCommentLibrary(path);
    EXPECT_EQ(t.state, CommentLoad::Loaded);
    // CR LF becomes LF, a last line without an end gets "\n", empty lines stay, and an empty file
    // gives empty text that still counts as loaded.
    EXPECT_EQ(t.text, c.text);
  }
  const std::string missing = folder + "/02中等生评语.txt";
  const CCommentLibraryText t = LoadCommentLibrary(missing);
  EXPECT_EQ(t.state, CommentLoad::Missing);
  // A missing file's text carries the path and a message, so it can be shown in place of the
  // phrases.
  EXPECT_EQ(t.text, missing + "文件不存在");
}

TEST(CommentLibrary, UnreadableFile) {
  // With all permissions removed, root can still open the file, so the test would not reach the
  // unreadable case.
  if (::geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
  const std::string path = TempFolder("locked") + "/01优生评语.txt";
  WriteBytes(path, "x");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const CCommentLibraryText t = LoadCommentLibrary(path);
  EXPECT_EQ(t.state, CommentLoad::Unreadable);
  // An unreadable file is told apart from a missing one by its state alone; its text is empty.
  EXPECT_EQ(t.text, "");
}

// ------------------------------------------------------------------ charts

namespace {

// Groups are labelled "(1)班", "(2)班" and so on in input order, and the averages stay text, as a
// chart source hands them over.
CChartInput OneSubject(const std::vector<std::string>& averages) {
  CChartSubject s{"语文", {}};
  for (std::size_t i = 0; i < averages.size(); ++i)
    s.groups.push_back(CChartGroup{"(" + std::to_string(i + 1) + ")班", averages[i]});
  return CChartInput{{s}};
}

}  // namespace

TEST(Chart, SortAndScale) {
  struct {
    std::vector<std::string> averages;
    std::vector<std::string> labels;
    std::vector<unsigned> percents;
  } cases[] = {
      {{"80", "90", "60"}, {"(2)班", "(1)班", "(3)班"}, {100, 83, 50}},
      {{"30", "90"}, {"(2)班", "(1)班"}, {100, 33}},  // base would be -30
      {{"75.5"}, {"(1)班"}, {100}},
      {{"70", "70", "70"}, {"(1)班", "(2)班", "(3)班"}, {100, 100, 100}},  // ties keep their order
      {{"", "0", "-5", "88.25"}, {"(4)班"}, {100}},                        // no average: no bar
  };
  // Bars are sorted by average, highest first, and scaled to the highest. The numbers fit a base
  // of twice the lowest less the highest: 2×60 − 90 = 30, so 80 gives (80 − 30)/(90 − 30) = 83
  // after truncation. A negative base such as −30 falls back to 0, so 30/90 gives 33.
  for (const auto& c : cases) {
    CChartData data;
    data.BuildSeries(OneSubject(c.averages));
    ASSERT_EQ(data.m_nCharts, 1);
    EXPECT_EQ(data.m_series[0].title, "语文平均分比较表");
    EXPECT_EQ(data.m_series[0].labels, c.labels);
    EXPECT_EQ(data.m_series[0].percents, c.percents);
  }
  // A subject without any positive average gives no chart.
  CChartData data;
  data.BuildSeries(OneSubject({"", "0"}));
  EXPECT_EQ(data.m_nCharts, 0);
  // 50 is the margin, which remains in the total height even with no chart.
  EXPECT_EQ(data.m_nTotalHeight, 50);
}

TEST(Chart, SpacingAndSizes) {
  struct {
    int client, bars, spacing, width;
  } cases[] = {{1000, 6, 150, 940}, {1000, 40, 50, 2040}, {1000, 10, 95, 990}, {0, 6, 150, 940}};
  // The total width is bars × spacing + 40. The spacing stays between 50 and 150 in these cases:
  // 10 bars in 1000 give (1000 − 50) / 10 = 95. A client width of 0 still gives the 150 of 6 bars.
  for (const auto& c : cases) {
    CChartData data;
    data.m_nClientWidth = c.client;
    data.BuildSeries(OneSubject(std::vector<std::string>(static_cast<std::size_t>(c.bars), "80")));
    EXPECT_EQ(data.m_nSpacing, c.spacing) << c.bars;
    EXPECT_EQ(data.m_nTotalWidth, c.width) << c.bars;
    EXPECT_EQ(data.m_nTotalHeight, 370 + 50);
  }
  // The last chart's spacing paints every chart: the width holds the widest.
  CChartData data;
  data.m_nClientWidth = 1000;
  CChartInput input = OneSubject(std::vector<std::string>(10, "80"));
  input.subjects.push_back(OneSubject(std::vector<std::string>(5, "70")).subjects[0]);
  data.BuildSeries(input);
  // The 5-bar chart, built last, gives 150 (950 / 5 = 190, capped). The width uses the 10 bars of
  // the widest: 10 × 150 + 40.
  EXPECT_EQ(data.m_nSpacing, 150);
  EXPECT_EQ(data.m_nMaxBars, 10);
  EXPECT_EQ(data.m_nTotalWidth, 10 * 150 + 40);
  EXPECT_EQ(data.m_nTotalHeight, 2 * 370 + 50);

  // Sliders: spacing 12 × 5, bar height 40 × 5, margin 20 × 5.
  EXPECT_EQ(data.SetColumnSpacing(60), 10 * 60 + 40);
  EXPECT_EQ(data.SetBarHeightAndMargin(200, 100), 2 * (200 + 200 + 120) + 100);
  EXPECT_EQ(data.m_nChartHeight, 520);
  // A rebuild never narrows the charts.
  data.BuildSeries(OneSubject({"80"}));
  // One bar would need 1 × 60 + 40, but the 640 of the wider build is kept.
  EXPECT_EQ(data.m_nTotalWidth, 640);
}

TEST(Chart, PaintGeometry) {
  CChartData data;
  data.BuildSeries(OneSubject({"90", "80", "60"}));
  const CChartGeometry g = data.Geometry(0);
  // The baseline is the chart height less the margin less 24: 370 − 50 − 24 = 296.
  EXPECT_EQ(g.baseline, 296);
  EXPECT_EQ(g.title, (PixelRect{0, 46, 490, 76}));
  EXPECT_EQ(g.ruleFrom, (PixelPoint{0, 370}));
  EXPECT_EQ(g.ruleTo, (PixelPoint{490, 370}));
  ASSERT_EQ(g.bars.size(), 3u);
  // A 100% bar is the 150-pixel bar height. Bars are 40 wide and start 75 from the left, and each
  // next bar moves by the 150 spacing.
  EXPECT_EQ(g.bars[0].front, (PixelRect{75, 146, 115, 296}));
  EXPECT_EQ(g.bars[0].valueText, "90.00");
  EXPECT_EQ(g.bars[0].label, (PixelPoint{75, 306}));
  EXPECT_EQ(g.bars[0].value, (PixelPoint{80, 111}));
  EXPECT_EQ(g.bars[1].front, (PixelRect{225, 296 - 83 * 150 / 100, 265, 296}));
  // 60 over the base of 30 is (60 − 30)/(90 − 30) = 50%, which is 75 pixels.
  EXPECT_EQ(g.bars[2].front.top, 296 - 75);
  EXPECT_EQ(g.bars[0].topFace[2], (PixelPoint{124, 136}));
  EXPECT_EQ(g.bars[0].sideFace[2], (PixelPoint{114, 295}));
  // A larger margin moves the second chart and its labels.
  data.SetBarHeightAndMargin(150, 90);
  // Bar height 150 and margin 90 make a chart 150 + 180 + 120 = 450 high.
  EXPECT_EQ(data.Geometry(0).baseline, 450 - 90 - 24);
  EXPECT_EQ(data.Geometry(0).bars[0].label.y, 336 + 5 + 10);
  // Only one chart was built, so a chart index past it yields no bars.
  EXPECT_TRUE(data.Geometry(1).bars.empty());
}

TEST(Chart, GradeSource) {
  GradeFixture f({CFieldRecord("姓名", 8), CFieldRecord("语文", 5, 1, 100), CFieldRecord("体育", 5, 1, 0),
                  CFieldRecord("数学", 5, 1, 150)});
  CGradeChartSource source(f.doc);
  CChartInput input;
  // With no class attached there is nothing to chart, and the input is reported as unchanged.
  EXPECT_EQ(source.GetChartInput(input), IChartSource::State::Unchanged);
  f.AddClass(3, {{"甲", "90", "1", "100"}, {"乙", "70", "1", ""}});
  f.AddClass(0, {{"丙", "60", "1", "0"}});
  ASSERT_EQ(source.GetChartInput(input), IChartSource::State::Ready);
  // 姓名 is a character field and 体育 has full score 0; both are left out, and the subjects keep
  // field order.
  ASSERT_EQ(input.subjects.size(), 2u);
  EXPECT_EQ(input.subjects[0].name, "语文");
  EXPECT_EQ(input.subjects[1].name, "数学");
  ASSERT_EQ(input.subjects[0].groups.size(), 2u);
  EXPECT_EQ(input.subjects[0].groups[0].label, "(1)班");
  // Groups follow slot order, and a label is the slot plus one.
  EXPECT_EQ(input.subjects[0].groups[1].label, "(4)班");

  CChartData data;
  data.BuildSeries(input);
  ASSERT_EQ(data.m_nCharts, 2);
  EXPECT_EQ(data.m_series[0].labels, (std::vector<std::string>{"(4)班", "(1)班"}));
  // (4)班 averages (90 + 70) / 2 = 80 in 语文 and (1)班 averages 60.
  EXPECT_EQ(data.m_series[0].values, (std::vector<float>{80.0f, 60.0f}));
  // Class (1) averages 0 in 数学 and has no bar there.
  EXPECT_EQ(data.m_series[1].labels, (std::vector<std::string>{"(4)班"}));

  // Scores typed in full width or kept so by a file are their numbers in
  // the bars; a text that is no number adds nothing.
  f.AddClass(5, {{"丁", "９０", "1", "1"}, {"戊", "７０．０", "1", "abc"}});
  ASSERT_EQ(source.GetChartInput(input), IChartSource::State::Ready);
  data.BuildSeries(input);
  EXPECT_EQ(data.m_series[0].labels, (std::vector<std::string>{"(4)班", "(6)班", "(1)班"}));
  // "９０" and "７０．０" read as 90 and 70, so (6)班 averages 80 too. The tie keeps slot order, with
  // (4)班 first.
  EXPECT_EQ(data.m_series[0].values, (std::vector<float>{80.0f, 80.0f, 60.0f}));
}

TEST(Chart, ScrollerLayout) {
  struct {
    int cw, ch, clientW, clientH;
    bool h, v;
    int hMax, vMax, painterX;
  } cases[] = {
      {940, 420, 1000, 600, false, false, 0, 0, 29},     // centred, no bars
      {2040, 420, 1000, 600, true, false, 1041, 0, 0},   // wide: horizontal bar only
      {940, 1900, 1000, 600, false, true, 0, 1301, 21},  // tall: the vertical bar narrows the client
      {2040, 1900, 1000, 600, true, true, 1057, 1317, 0},
  };
  for (const auto& c : cases) {
    // The painter is the content plus 2 pixels, and a bar's maximum is the painter size less the
    // visible client less 1: 2042 − 1000 − 1 = 1041. A vertical bar takes 16 from the client
    // width, so centring gives (984 − 942) / 2 = 21, and with both bars hMax is 2042 − 984 − 1 =
    // 1057.
    const CScrollerLayout l = LayoutScroller(c.cw, c.ch, c.clientW, c.clientH, 16);
    EXPECT_EQ(l.hBar, c.h);
    EXPECT_EQ(l.vBar, c.v);
    EXPECT_EQ(l.hMax, c.hMax);
    EXPECT_EQ(l.vMax, c.vMax);
    EXPECT_EQ(l.painter, RectAt(c.painterX, 0, c.cw + 2, c.ch + 2));
  }
  // Content wider than the client is shifted left by the scroll position. Narrower content is
  // centred and the position ignored: (1000 − 600 − 2) / 2 = 199.
  EXPECT_EQ(PainterLeft(2040, 1000, 300), -300);
  EXPECT_EQ(PainterLeft(600, 1000, 300), 199);
}
