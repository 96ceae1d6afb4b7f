/*
 * Table tests for two binding rules: when a cell's text counts as over its field's full score, and
 * how column display widths share the available pixels.
 */
#include "grid/core/BindingRules.h"

#include <gtest/gtest.h>

using namespace binding;

namespace {

TEST(IsOverFullScoreTest, Table) {
  struct Case {
    const char* name;
    char type;
    int fullScore;
    const char* text;
    bool red;
  };
  // Only numeric fields with a full score flag a value above it: 100.9 against 100 is not over,
  // empty text is not, and the 排名 field is not flagged even at 101.
  const Case cases[] = {
      {"语文", FIELD_NUM, 100, "101", true},  {"语文", FIELD_NUM, 100, "100.9", false},
      {"语文", FIELD_NUM, 100, "100", false}, {"语文", FIELD_NUM, 150, "151", true},
      {"排名", FIELD_NUM, 100, "101", false}, {"名次", FIELD_NUM, 0, "5", false},  // no full score: nothing is over it
      {"备注", FIELD_CHAR, 0, "999", false},  {"语文", FIELD_NUM, 100, "", false},
  };
  for (const Case& c : cases) {
    const CFieldRecord record = c.type == FIELD_NUM ? CFieldRecord(c.name, 5, 1, c.fullScore) : CFieldRecord(c.name, 5);
    EXPECT_EQ(IsOverFullScore(record, c.text), c.red) << c.name << " " << c.fullScore << " " << c.text;
  }
}

TEST(ColumnWidthsTest, Table) {
  struct Case {
    std::vector<int> display;
    int available;
    std::vector<int> expected;
  };
  // Widths are proportional: 9, 6, 5 and 5 make 25 units, and 250 px gives 10 px a unit. Three
  // equal columns in 100 px get 33 each, with the remainder dropped. All-zero widths share
  // equally, negative space gives zeros, and a negative width gets 0.
  const Case cases[] = {
      {{9, 6, 5, 5}, 250, {90, 60, 50, 50}},
      {{1, 1, 1}, 100, {33, 33, 33}},
      {{0, 0, 0}, 90, {30, 30, 30}},  // no display width at all
      {{0, 0}, -5, {0, 0}},
      {{3, 0}, -5, {0, 0}},
      {{-2, 2}, 10, {0, 10}},
      {{}, 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeColumnWidths(c.display, c.available), c.expected) << c.available;
}

}  // namespace
