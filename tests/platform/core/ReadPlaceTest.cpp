// The reader's place and doubt: which doubt a read says, and where a read
// ended: where it stopped when refused, whatever it doubted before.
#include "platform/core/ReadPlace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kMinor = "minor";
const char* const kOther = "other minor";
const char* const kLoss = "loss";
const char* const kLater = "later loss";

core::ReadPlace PlaceAt(std::size_t offset, const char* item) {
  core::ReadPlace place;
  place.m_nOffset = offset;
  place.m_strItem = item;
  return place;
}

// The first doubt is said, but a minor one gives way to a loss, never to
// another minor one.
TEST(ReadPlaceTest, TheFirstDoubtIsSaidUnlessALossFollowsAMinorOne) {
  const struct {
    const char* what;
    const char* first;
    bool firstMinor;
    const char* second;
    bool secondMinor;
    const char* said;
    std::size_t at;
  } cases[] = {
      {"minor, then a loss", kMinor, true, kLoss, false, kLoss, 2},
      {"a loss, then minor", kLoss, false, kMinor, true, kLoss, 1},
      {"two minor", kMinor, true, kOther, true, kMinor, 1},
      {"two losses", kLoss, false, kLater, false, kLoss, 1},
  };
  for (const auto& c : cases) {
    core::PlacedReader reader("abcd");
    reader.NoteDoubt(c.first, PlaceAt(1, "first"), c.firstMinor);
    reader.NoteDoubt(c.second, PlaceAt(2, "second"), c.secondMinor);
    EXPECT_EQ(reader.Doubt(), c.said) << c.what;
    EXPECT_EQ(reader.Outcome(true, PlaceAt(3, "end")).m_nOffset, c.at) << c.what;
  }
}

TEST(ReadPlaceTest, ARefusalAfterADoubtSaysWhereItStopped) {
  core::PlacedReader reader(std::string_view("\x01\x00\x00\x00\x02", 5));
  std::int32_t value = 0;
  ASSERT_TRUE(reader.Int(value, "count"));
  reader.NoteDoubt(kMinor, reader.Place({"一年级"}), true);
  EXPECT_FALSE(reader.Int(value, "rows"));  // one byte left
  const core::ReadPlace stopped = reader.Outcome(false, reader.Place({"一年级", "(1)班"}));
  EXPECT_EQ(stopped.Describe(), "一年级，(1)班：rows（字节位置 4）");
  EXPECT_EQ(reader.Outcome(true, reader.Place({})).Describe(), "一年级：count（字节位置 0）");
  core::PlacedReader whole("");
  EXPECT_EQ(whole.Outcome(true, PlaceAt(9, "end")).Describe(), "文件开头（字节位置 0）");
}

}  // namespace
