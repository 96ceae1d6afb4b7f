// The length-prefixed string of both file formats: what no writer stores
// (a NUL inside a text) is refused, and no writer stores it.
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

TEST(LengthStringTest, ATextHoldingANulIsRefused) {
  const struct {
    std::string bytes;
    bool read;
  } cases[] = {
      {Stored("85.5"), true},
      {Stored("\xD5\xC5\xC8\xFD"), true},  // 张三
      {Stored(""), true},
      {Stored(std::string("8\0", 2)), false},
      {Stored(std::string("\xD5\xC5\0\0", 4)), false},  // zeros of a lost block after 张
      {Stored(std::string(1, '\0')), false},
  };
  for (const auto& c : cases) {
    core::ByteReader in(c.bytes);
    std::string text;
    EXPECT_EQ(ReadLengthString(in, text), c.read) << c.bytes.size();
  }
}

TEST(LengthStringTest, NoNulIsWritten) {
  core::ByteWriter out;
  EXPECT_TRUE(WriteLengthString(out, std::string("张\0三\0", 8)));
  EXPECT_EQ(out.Bytes(), Stored("\xD5\xC5\xC8\xFD"));
  core::ByteReader in(out.Bytes());
  std::string text;
  ASSERT_TRUE(ReadLengthString(in, text));
  EXPECT_EQ(text, "张三");
}

}  // namespace
