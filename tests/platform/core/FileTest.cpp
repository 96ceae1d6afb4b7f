#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Binary, WritesAndReadsLittleEndian) {
  core::ByteWriter w;
  w.WriteInt32(75);
  w.WriteFloat(1.1f);
  w.WriteDouble(150.0);
  w.WriteInt32(-1);
  EXPECT_EQ(w.Bytes().substr(0, 4), std::string("K\0\0\0", 4));
  EXPECT_EQ(w.Bytes().substr(4, 4), std::string("\xCD\xCC\x8C\x3F", 4));

  core::ByteReader r(w.Bytes());
  std::int32_t i = 0;
  float f = 0;
  double d = 0;
  ASSERT_TRUE(r.ReadInt32(i));
  ASSERT_TRUE(r.ReadFloat(f));
  ASSERT_TRUE(r.ReadDouble(d));
  ASSERT_TRUE(r.ReadInt32(i));
  EXPECT_EQ(i, -1);
  EXPECT_EQ(f, 1.1f);
  EXPECT_EQ(d, 150.0);
  EXPECT_TRUE(r.AtEnd());
}

TEST(Binary, ShortReadsFailWithoutMoving) {
  core::ByteReader r(std::string_view("abc", 3));
  std::int32_t i = 0;
  std::string_view b;
  EXPECT_FALSE(r.ReadInt32(i));
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_FALSE(r.ReadBytes(4, b));
  EXPECT_TRUE(r.ReadBytes(3, b));
  EXPECT_EQ(b, "abc");
  EXPECT_FALSE(r.Skip(1));
}

TEST(FileIo, SavesAtomicallyAndReadsBack) {
  char dir[] = "/tmp/velmar-fileio-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/成绩.cj";
  EXPECT_FALSE(core::FileExists(path));
  ASSERT_TRUE(core::SaveFileAtomically(path, "first"));
  ASSERT_TRUE(core::SaveFileAtomically(path, std::string("sec\0nd", 6)));
  std::string bytes;
  ASSERT_TRUE(core::ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, std::string("sec\0nd", 6));
  EXPECT_TRUE(core::FileExists(path));
  EXPECT_FALSE(core::FileExists(dir));
  EXPECT_TRUE(core::DirectoryExists(dir));
  unlink(path.c_str());
  rmdir(dir);
}

TEST(FileIo, AFailedSaveReportsAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(core::SaveFileAtomically("/nonexistent-folder/x.cj", "data", &error));
  EXPECT_FALSE(error.empty());
  std::string bytes;
  EXPECT_FALSE(core::ReadWholeFile("/nonexistent-folder/x.cj", bytes, &error));
}

}  // namespace
