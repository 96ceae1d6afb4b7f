// Large tables take another sorting path than small ones; both must give the
// order and the ranks that the plain rules give.
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DataTable.h"
#include "platform/core/Edition.h"
#include "platform/core/Number.h"

namespace {

struct EditionGuard {
  explicit EditionGuard(core::Edition e) : saved(core::CurrentEdition()) { core::SetEdition(e); }
  ~EditionGuard() { core::SetEdition(saved); }
  core::Edition saved;
};

// Texts with many ties, empty cells, long numbers that share a 32-bit key,
// negative values and "-0".
std::vector<std::string> MakeColumn(int rows, unsigned seed) {
  const std::vector<std::string> pool = {"",    "0",    "-0",  "85", "85.0",          "85.5",          "90",
                                         "100", "59.9", "abc", "-3", "2000000000001", "2000000000002", "2000000000003",
                                         "1e2"};
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) out.push_back(pool[pick(gen)]);
  return out;
}

// Display positions in the order the rules give: descending 32-bit key; in
// Velmar equal keys by the full value; then display order.
std::vector<int> ReferenceOrder(const std::vector<std::string>& texts, bool byValue) {
  std::vector<int> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const float ka = core::FloatKey(texts[a]), kb = core::FloatKey(texts[b]);
    if (ka != kb) return ka > kb;
    return byValue && core::ReadNumber(texts[a]) > core::ReadNumber(texts[b]);
  });
  return order;
}

// Ranks along that order: equal keys share the first rank of their group,
// empty cells get 0.
std::vector<int> ReferenceRanks(const std::vector<std::string>& texts, const std::vector<int>& order) {
  std::vector<int> ranks(texts.size(), 0);
  bool seen = false;
  float last = 0;
  int lastRank = 0;
  for (std::size_t pos = 0; pos < order.size(); ++pos) {
    const std::string& t = texts[static_cast<std::size_t>(order[pos])];
    if (t.empty()) continue;
    const float key = core::FloatKey(t);
    if (!seen || key != last) lastRank = static_cast<int>(pos) + 1;
    ranks[static_cast<std::size_t>(order[pos])] = lastRank;
    seen = true;
    last = key;
  }
  return ranks;
}

class LargeSort : public ::testing::TestWithParam<std::tuple<core::Edition, int>> {};

TEST_P(LargeSort, OrderAndRanksFollowTheRules) {
  const auto [edition, rows] = GetParam();
  EditionGuard guard(edition);
  const bool byValue = edition == core::Edition::Velmar;
  const std::vector<std::string> a = MakeColumn(rows, 7), b = MakeColumn(rows, 11);

  CDataTable table;
  for (int r = 0; r < rows; ++r) {
    table.SetText(r, 0, a[static_cast<std::size_t>(r)]);
    table.SetText(r, 1, b[static_cast<std::size_t>(r)]);
  }
  std::vector<CDataRow*> display;
  for (int r = 0; r < rows; ++r) display.push_back(table.GetRow(r));

  table.Sort(0, SORT_DESCENDING);
  const std::vector<int> expected = ReferenceOrder(a, byValue);
  ASSERT_EQ(table.GetSortedCount(), rows);
  for (int i = 0; i < rows; ++i)
    EXPECT_EQ(table.GetSortedRow(i), display[static_cast<std::size_t>(expected[static_cast<std::size_t>(i)])])
        << "position " << i;

  table.RankColumns({0, 1}, RANK_GRADE);
  const std::vector<int> ranksA = ReferenceRanks(a, expected);
  const std::vector<int> ranksB = ReferenceRanks(b, ReferenceOrder(b, byValue));
  for (int r = 0; r < rows; ++r) {
    EXPECT_EQ(table.GetGradeRank(r, 0), ranksA[static_cast<std::size_t>(r)]) << "row " << r;
    EXPECT_EQ(table.GetGradeRank(r, 1), ranksB[static_cast<std::size_t>(r)]) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, LargeSort,
                         ::testing::Combine(::testing::Values(core::Edition::Velmar, core::Edition::Tovik),
                                            ::testing::Values(40, 300, 3000)));

}  // namespace
