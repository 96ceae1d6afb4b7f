// The length-prefixed string of both file formats: a NUL inside a text,
// which an earlier version kept from a paste, is read without it and told
// to the reader, and no writer stores it.
#include <gtest/gtest.h>

#include <string>

#include "model/LengthString.h"
#include "platform/core/Binary.h"

namespace {

std::string Stored(std::string_view bytes) {
  core::ByteWriter out;
  out.WriteInt32(static_cast<std::int32_t>(bytes.size()));
  out.WriteBytes(bytes);
  return out.Take();
}

TEST(LengthStringTest, ATextHoldingANulIsReadWithoutIt) {
  const struct {
    std::string bytes;
    std::string text;
    bool heldNul;
  } cases[] = {
      {Stored("85.5"), "85.5", false},
      {Stored("\xD5\xC5\xC8\xFD"), "张三", false},
      {Stored(""), "", false},
      {Stored(std::string("AB\0CD", 5)), "ABCD", true},
      {Stored(std::string("\xD5\xC5\0\xC8\xFD", 5)), "张三", true},  // pasted between two characters
      {Stored(std::string("\xD5\xC5\0\0", 4)), "张", true},          // zeros of a lost block after 张
      {Stored(std::string(1, '\0')), "", true},
  };
  for (const auto& c : cases) {
    core::ByteReader in(c.bytes);
    std::string text;
    bool heldNul = !c.heldNul;
    ASSERT_TRUE(ReadLengthString(in, text, heldNul)) << c.text;
    EXPECT_TRUE(in.AtEnd()) << c.text;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(heldNul, c.heldNul) << c.text;
  }
}

// What is read from a text that held a NUL is what a save writes.
TEST(LengthStringTest, NoNulIsWritten) {
  core::ByteWriter out;
  EXPECT_TRUE(WriteLengthString(out, std::string("张\0三\0", 8)));
  EXPECT_EQ(out.Bytes(), Stored("\xD5\xC5\xC8\xFD"));
  core::ByteReader in(out.Bytes());
  std::string text;
  bool heldNul = true;
  ASSERT_TRUE(ReadLengthString(in, text, heldNul));
  EXPECT_EQ(text, "张三");
  EXPECT_FALSE(heldNul);
}

}  // namespace
