#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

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

// The names in a folder, without "." and "..".
std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    closedir(d);
  }
  return names;
}

// A save replaces the file and keeps the permissions the old file had.
TEST(FileIo, SavesAtomicallyAndReadsBack) {
  const mode_t modes[] = {0644, 0600, 0640};
  for (mode_t mode : modes) {
    char dir[] = "/tmp/velmar-fileio-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/成绩.cj";
    EXPECT_FALSE(core::FileExists(path));
    ASSERT_TRUE(core::SaveFileAtomically(path, "first"));
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(core::SaveFileAtomically(path, std::string("sec\0nd", 6)));
    std::string bytes;
    ASSERT_TRUE(core::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, std::string("sec\0nd", 6));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_TRUE(core::FileExists(path));
    EXPECT_FALSE(core::FileExists(dir));
    EXPECT_TRUE(core::DirectoryExists(dir));
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"成绩.cj"});
    unlink(path.c_str());
    rmdir(dir);
  }
}

// Whichever step fails, the error says why and no temporary file stays.
TEST(FileIo, AFailedSaveReportsAndLeavesNothing) {
  char dir[] = "/tmp/velmar-fileio-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string folder = std::string(dir) + "/a folder";  // the final rename cannot replace it
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/inside").c_str(), 0755), 0);
  const std::string cases[] = {"/nonexistent-folder/x.cj", folder};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_FALSE(core::SaveFileAtomically(path, "data", &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"a folder"}) << path;
  }
  std::string bytes, error;
  EXPECT_FALSE(core::ReadWholeFile("/nonexistent-folder/x.cj", bytes, &error));
  rmdir((folder + "/inside").c_str());
  rmdir(folder.c_str());
  rmdir(dir);
}

}  // namespace
