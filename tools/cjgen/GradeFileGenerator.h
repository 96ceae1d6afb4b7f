#pragma once
// Fills a grade document with synthetic classes: deterministic names, scores,
// teachers and comments, so benchmarks and fuzz seeds need no real data.
#include <cstdint>
#include <string>

class CMyDoc;

struct GradeFileShape {
  int grades = 1;    // grades 0..grades-1 get classes (at most 12)
  int classes = 2;   // classes per grade, slots 0..classes-1 (at most 50)
  int students = 5;  // rows per class
  int subjects = 3;  // fields: 学籍号, 姓名, the subjects, 总分, 平均
  std::uint32_t seed = 1;
  std::string password;
};

// Replaces the document's contents with the given shape. The ranks are
// computed when the document is written.
void FillSyntheticDocument(CMyDoc& doc, const GradeFileShape& shape);
