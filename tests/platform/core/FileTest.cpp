#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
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
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{"/nonexistent-folder/x.cj", "文件或文件夹不存在"}, {folder, "这是一个文件夹，不是文件"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(core::SaveFileAtomically(c.path, "data", &error)) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"a folder"}) << c.path;
    std::string bytes;
    EXPECT_FALSE(core::ReadWholeFile(c.path, bytes, &error));
    EXPECT_EQ(error, c.reason) << c.path;
  }
  EXPECT_TRUE(core::PathMissing("/nonexistent-folder/x.cj"));
  EXPECT_FALSE(core::PathMissing(folder));
  rmdir((folder + "/inside").c_str());
  rmdir(folder.c_str());
  rmdir(dir);
}

// The common causes in a few Chinese words, the system's text for the rest.
TEST(FileIo, ReasonsSayWhyInChinese) {
  const struct {
    int error;
    std::string reason;
  } cases[] = {{ENOSPC, "磁盘空间不足"},
               {EDQUOT, "磁盘空间不足"},
               {EACCES, "没有权限"},
               {EPERM, "没有权限"},
               {EROFS, "磁盘是只读的"},
               {ENOENT, "文件或文件夹不存在"},
               {EISDIR, "这是一个文件夹，不是文件"},
               {EFBIG, "文件太大"},
               {EIO, std::strerror(EIO)}};
  for (const auto& c : cases) EXPECT_EQ(core::FileErrorReason(c.error), c.reason) << c.error;
}

// A scratch folder that goes with its contents, whatever modes a test left.
struct ScratchFolder {
  ScratchFolder() { EXPECT_NE(mkdtemp(path), nullptr); }
  ~ScratchFolder() {
    chmod(path, 0700);
    for (const std::string& name : FolderNames(path)) unlink(File(name).c_str());
    rmdir(path);
  }
  std::string File(const std::string& name) const { return std::string(path) + "/" + name; }
  char path[32] = "/tmp/velmar-fileio-XXXXXX";
};

std::string Contents(const std::string& path) {
  std::string bytes;
  core::ReadWholeFile(path, bytes);
  return bytes;
}

void Write(const std::string& path, const std::string& bytes, mode_t mode) {
  ASSERT_TRUE(core::SaveFileAtomically(path, bytes));
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// What a child process answered: its check held, failed, or the child could
// not give up the administrator's rights.
enum class ChildAnswer { Held, Failed, StillAdministrator };

// Runs `check` in a child process as a user other than the administrator,
// who reads and writes past every permission bit. A child ended by a
// signal fails.
ChildAnswer InChildAsUser(const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return ChildAnswer::StillAdministrator;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildAnswer::Held : ChildAnswer::Failed;
}

// Only where no other user can be had does a permission case not count.
#define EXPECT_HOLDS_AS_USER(...)                                                                     \
  do {                                                                                                \
    const ChildAnswer answer = InChildAsUser(__VA_ARGS__);                                            \
    if (answer == ChildAnswer::StillAdministrator) GTEST_SKIP() << "cannot run as another user here"; \
    EXPECT_EQ(answer, ChildAnswer::Held);                                                             \
  } while (0)

// The file a link names gets the bytes; the link stays a link.
TEST(FileIo, SavesThroughSymbolicLinks) {
  ScratchFolder dir;
  Write(dir.File("real.cj"), "old", 0644);
  ASSERT_EQ(symlink("real.cj", dir.File("relative.cj").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("real.cj").c_str(), dir.File("absolute.cj").c_str()), 0);
  ASSERT_EQ(symlink("relative.cj", dir.File("chain.cj").c_str()), 0);
  ASSERT_EQ(symlink("later.cj", dir.File("dangling.cj").c_str()), 0);
  const struct {
    const char* link;
    const char* file;
  } cases[] = {
      {"relative.cj", "real.cj"}, {"absolute.cj", "real.cj"}, {"chain.cj", "real.cj"}, {"dangling.cj", "later.cj"}};
  for (const auto& c : cases) {
    const std::string bytes = std::string("through ") + c.link;
    ASSERT_TRUE(core::SaveFileAtomically(dir.File(c.link), bytes)) << c.link;
    struct stat st;
    ASSERT_EQ(lstat(dir.File(c.link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.link;
    EXPECT_EQ(Contents(dir.File(c.file)), bytes) << c.link;
    EXPECT_EQ(Contents(dir.File(c.link)), bytes) << c.link;
  }
  EXPECT_EQ(FolderNames(dir.path).size(), 6u);
}

// A read-only file (no write permission for anyone) is refused even to the
// administrator; a file only others may write is refused to the user. The
// old bytes stay, and no temporary file either.
TEST(FileIo, RefusesAFileItMayNotWrite) {
  ScratchFolder dir;
  ASSERT_EQ(chmod(dir.path, 0777), 0);
  const std::string readOnly = dir.File("只读.cj"), others = dir.File("别人的.cj");
  Write(readOnly, "old", 0444);
  Write(others, "old", 0464);
  std::string error;
  EXPECT_FALSE(core::SaveFileAtomically(readOnly, "new", &error));
  EXPECT_EQ(error, core::kReadOnlyFileReason);
  EXPECT_EQ(Contents(readOnly), "old");
  EXPECT_HOLDS_AS_USER([&] {
    std::string reason;
    return !core::SaveFileAtomically(others, "new", &reason) && reason == "没有权限" && Contents(others) == "old";
  });
  EXPECT_EQ(FolderNames(dir.path).size(), 2u);
}

// No new file can be made in the folder, but the file may be written: it is
// rewritten in place and keeps its mode; more bytes than the file-size limit
// allows are refused before anything is written.
TEST(FileIo, WritesInPlaceWhenTheFolderTakesNoNewFile) {
  ScratchFolder dir;
  const std::string path = dir.File("成绩.cj");
  Write(path, "old bytes, longer than the new", 0666);
  ASSERT_EQ(chmod(dir.path, 0555), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_HOLDS_AS_USER([&] {
    if (!core::SaveFileAtomically(path, "new") || Contents(path) != "new") return false;
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    return !core::SaveFileAtomically(path, std::string(100, 'x'), &reason) && reason == "文件太大" &&
           Contents(path) == "new";
  });
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"成绩.cj"});
}

// A new file gets what the umask allows; an existing one keeps its mode.
TEST(FileIo, NewFilesFollowTheUmask) {
  ScratchFolder dir;
  Write(dir.File("old.cj"), "old", 0640);
  const struct {
    mode_t umask;
    mode_t mode;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {027, 0640}};
  for (const auto& c : cases) {
    const mode_t saved = umask(c.umask);
    const std::string path = dir.File("new" + std::to_string(c.umask) + ".cj");
    const bool written = core::SaveFileAtomically(path, "new") && core::SaveFileAtomically(dir.File("old.cj"), "again");
    umask(saved);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.umask;
    ASSERT_EQ(stat(dir.File("old.cj").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << std::oct << c.umask;
  }
}

// The temporary files an interrupted save left are named after their file:
// a later save of that file removes them, but neither another file's nor one
// a save still holds.
TEST(FileIo, ASaveRemovesTheLeftoversOfItsFile) {
  ScratchFolder dir;
  const std::string leftover = ".成绩.cj.save-Ab12Cd", held = ".成绩.cj.save-Zz99Yy", another = ".其他.cj.save-Ab12Cd";
  for (const std::string& name : {leftover, held, another}) Write(dir.File(name), "partial", 0600);
  const int fd = open(dir.File(held).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(core::SaveFileAtomically(dir.File("成绩.cj"), "whole"));
  close(fd);
  std::vector<std::string> names = FolderNames(dir.path);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {another, held, "成绩.cj"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A file-size limit fails the save with a reason instead of ending the
// program (the signal is not even raised), and the old file stays.
TEST(FileIo, AFileSizeLimitFailsTheSaveAndTheProgramGoesOn) {
  ScratchFolder dir;
  const std::string path = dir.File("大.cj");
  Write(path, "old", 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    const bool failed = !core::SaveFileAtomically(path, std::string(5000, 'x'), &reason);
    _exit(failed && reason == "文件太大" && Contents(path) == "old" ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"大.cj"});
}

}  // namespace
