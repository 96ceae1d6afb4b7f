#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"
#include "platform/core/InPlaceSaveSeam.h"
#include "support/DiskSupport.h"
#include "support/SocketSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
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
  const std::string loop = std::string(dir) + "/loop.cj";  // a link that names itself
  ASSERT_EQ(symlink("loop.cj", loop.c_str()), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{"/nonexistent-folder/x.cj", "文件或文件夹不存在"},
               {folder, "这是一个文件夹，不是文件"},
               {loop, "符号链接太多或互相指向，找不到文件"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(core::SaveFileAtomically(c.path, "data", &error)) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
    std::vector<std::string> names = FolderNames(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a folder", "loop.cj"})) << c.path;
    std::string bytes;
    EXPECT_FALSE(core::ReadWholeFile(c.path, bytes, &error));
    EXPECT_EQ(error, c.reason) << c.path;
  }
  EXPECT_TRUE(core::PathMissing("/nonexistent-folder/x.cj"));
  EXPECT_FALSE(core::PathMissing(folder));
  unlink(loop.c_str());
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
               {ELOOP, "符号链接太多或互相指向，找不到文件"},
               {EIO, "读写磁盘时出错"},
               {EHWPOISON, "系统错误（错误码 " + std::to_string(EHWPOISON) + "）"}};
  for (const auto& c : cases) EXPECT_EQ(core::FileErrorReason(c.error), c.reason) << c.error;
  // Every cause an open, a read or a save can meet has words of its own.
  const int met[] = {EACCES,    EPERM,    EDQUOT,       ENOSPC,     EEXIST,  EFBIG,        EOVERFLOW, EINTR,
                     EINVAL,    EISDIR,   ELOOP,        EMFILE,     ENFILE,  ENAMETOOLONG, ENODEV,    ENXIO,
                     ENOENT,    ENOTDIR,  ENOMEM,       EROFS,      ETXTBSY, EBUSY,        EAGAIN,    EIO,
                     EXDEV,     EMLINK,   ENOTEMPTY,    EOPNOTSUPP, ENOSYS,  ESTALE,       ENOTCONN,  ETIMEDOUT,
                     EHOSTDOWN, ENETDOWN, ECONNABORTED, EPIPE,      ENOLCK,  EUCLEAN,      EBADMSG,   EBADF};
  for (int error : met) {
    const std::string reason = core::FileErrorReason(error);
    EXPECT_EQ(reason.find("系统错误"), std::string::npos) << error;
    EXPECT_TRUE(std::none_of(reason.begin(), reason.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c));
    })) << reason;
  }
}

// A scratch folder that goes with its contents, whatever modes a test left.
struct ScratchFolder {
  ScratchFolder() { EXPECT_NE(mkdtemp(path), nullptr); }
  ~ScratchFolder() {
    chmod(path, 0700);
    for (const std::string& name : FolderNames(path))
      if (unlink(File(name).c_str()) != 0) rmdir(File(name).c_str());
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

// Says in the child's output which step of a check failed.
bool Step(bool held, const char* what, const std::string& detail = std::string()) {
  if (!held) std::fprintf(stderr, "failed: %s %s\n", what, detail.c_str());
  return held;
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
// old bytes stay, the reason says so, and no temporary file stays either.
TEST(FileIo, RefusesAFileItMayNotWrite) {
  ScratchFolder dir;
  ASSERT_EQ(chmod(dir.path, 0777), 0);
  const std::string readOnly = dir.File("只读.cj"), others = dir.File("别人的.cj");
  Write(readOnly, "old", 0444);
  Write(others, "old", 0464);
  std::string error;
  EXPECT_FALSE(core::SaveFileAtomically(readOnly, "new", &error));
  EXPECT_EQ(error, std::string(core::kReadOnlyFileReason) + "，原文件没有改动");
  EXPECT_EQ(Contents(readOnly), "old");
  EXPECT_HOLDS_AS_USER([&] {
    std::string reason;
    return !core::SaveFileAtomically(others, "new", &reason) && reason == "没有权限，原文件没有改动" &&
           Contents(others) == "old";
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
    return !core::SaveFileAtomically(path, std::string(100, 'x'), &reason) && reason == "文件太大，原文件没有改动" &&
           Contents(path) == "new";
  });
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"成绩.cj"});
}

// ---- the save in place, step by step ------------------------------------------

// What a file may hold when a save in place of `old` by `now` stopped after
// `step`: one of the two documents whole; only where writing in place cannot
// help it, one followed by what is left of the other (a growing save that
// could not reserve space, after its tail; a shrinking save, after its new
// content).
bool HoldsAWholeDocument(const std::string& bytes, const std::string& old, const std::string& now,
                         core::InPlaceStep step) {
  if (bytes == old || bytes == now) return true;
  if (step == core::InPlaceStep::TailWritten && now.size() > old.size()) return bytes == old + now.substr(old.size());
  if (step == core::InPlaceStep::Written && now.size() < old.size()) return bytes == now + old.substr(now.size());
  return false;
}

// Bytes that tell where each of them came from: a mix of two documents or a
// gap of zeros never reads as either.
std::string Document(char mark, std::size_t size) {
  std::string bytes(size, mark);
  for (std::size_t i = 0; i < size; i += 1000) bytes[i] = static_cast<char>('0' + i / 1000 % 10);
  return bytes;
}

// Saves with `seam` set, and without it again afterwards.
bool SaveWithSeam(const core::InPlaceSaveSeam& seam, const std::string& path, const std::string& bytes,
                  std::string& reason) {
  core::SetInPlaceSaveSeam(&seam);
  const bool saved = core::SaveFileAtomically(path, bytes, &reason);
  core::SetInPlaceSaveSeam(nullptr);
  return saved;
}

// A file in a folder that takes no new file: it is saved in place.
struct FileInClosedFolder {
  explicit FileInClosedFolder(const std::string& bytes) : path(dir.File("成绩.cj")) {
    Write(path, bytes, 0666);
    EXPECT_EQ(chmod(dir.path, 0555), 0);
  }
  // Puts `bytes` back before the next try.
  bool PutBack(const std::string& bytes, const std::string& what) const {
    return Step(core::SaveFileAtomically(path, bytes) && Contents(path) == bytes, "document back", what);
  }
  ScratchFolder dir;
  std::string path;
};

// A save in place stopped after any of its steps, as by a program ended
// there, leaves a whole document (or one followed by leftover bytes where
// nothing else can be had) and says whether an old byte was overwritten; run
// to its end, it leaves the new document; a disk that refuses to write
// leaves the old one. That holds for a growing save with the space reserved
// ahead, a growing save on a disk that cannot reserve (whose new tail goes
// first, and which then starts again from the first byte) and a shrinking
// one.
TEST(FileIo, ASaveInPlaceStoppedAfterAnyStepLeavesAWholeDocument) {
  using S = core::InPlaceStep;
  const std::string old = Document('o', 50000);
  const struct {
    const char* name;
    std::string bytes;
    bool reserveUnsupported;
    std::vector<S> steps;
  } cases[] = {
      {"growing", Document('g', 90000), false, {S::Checked, S::Written, S::Truncated, S::Synced}},
      {"growing, no space reserved ahead",
       Document('t', 90000),
       true,
       {S::Checked, S::TailWritten, S::Written, S::Truncated, S::Synced}},
      {"shrinking", Document('s', 20000), false, {S::Checked, S::Written, S::Truncated, S::Synced}},
  };
  const FileInClosedFolder file(old);
  const std::string& path = file.path;
  EXPECT_HOLDS_AS_USER([&] {
    for (const auto& c : cases) {
      for (std::size_t stop = 0; stop <= c.steps.size(); ++stop) {
        const std::string at = std::string(c.name) + ", stopped after step " + std::to_string(stop + 1);
        if (!file.PutBack(old, at)) return false;
        core::InPlaceSaveSeam seam;
        seam.reserveUnsupported = c.reserveUnsupported;
        std::vector<S> steps;
        seam.afterStep = [&](S step) {
          steps.push_back(step);
          return steps.size() <= stop;
        };
        std::string reason;
        const bool saved = SaveWithSeam(seam, path, c.bytes, reason);
        const std::string bytes = Contents(path);
        if (stop == c.steps.size()) {
          if (!Step(saved && bytes == c.bytes && steps == c.steps, "saved whole", at)) return false;
          continue;
        }
        const std::string said =
            steps.back() == S::Checked ? "操作被中断，原文件没有改动" : "操作被中断，文件可能已不完整";
        if (!Step(!saved && steps.size() == stop + 1 && steps.back() == c.steps[stop], "stopped", at) ||
            !Step(HoldsAWholeDocument(bytes, old, c.bytes, steps.back()), "a whole document", at) ||
            !Step(reason == said, "reason", at + ": " + reason))
          return false;
      }
      // A disk that refuses to write leaves the old document as it was, and
      // the save says so.
      if (!file.PutBack(old, c.name)) return false;
      core::InPlaceSaveSeam failing;
      failing.reserveUnsupported = c.reserveUnsupported;
      failing.writesFail = true;
      std::string reason;
      if (!Step(!SaveWithSeam(failing, path, c.bytes, reason) && Contents(path) == old, "old document kept", c.name) ||
          !Step(reason == "读写磁盘时出错，原文件没有改动", "reason", reason))
        return false;
    }
    return true;
  });
}

// Where a rewrite may need a new block for every block it writes (a
// copy-on-write disk such as btrfs, a network disk, any disk that does not
// say it overwrites in place), a save in place needs room for the whole new
// content, even a smaller one, before an old byte changes; a disk that
// overwrites in place needs room for the growth only. Refused, the save says
// the old file was left as it was, and no step of it ran.
TEST(FileIo, ASaveInPlaceNeedsRoomForAllItRewritesWhereBlocksMayBeWrittenAnew) {
  constexpr unsigned long kNetworkDisk = 0x6969;  // NFS
  const std::string old = Document('o', 300000), smaller = Document('s', 200000);
  const struct {
    const char* name;
    unsigned long type;
    fsblkcnt_t blocks, free;  // of 4 KiB
    bool saved;
  } cases[] = {
      {"btrfs, room for less than the new content", BTRFS_SUPER_MAGIC, 100000, 40, false},
      {"btrfs, room for all of it", BTRFS_SUPER_MAGIC, 100000, 200, true},
      {"btrfs, no room at all", BTRFS_SUPER_MAGIC, 100000, 0, false},
      // 200000 bytes and the 256 KiB a rewrite may need besides: 113 blocks.
      {"btrfs, room for the content but not the margin", BTRFS_SUPER_MAGIC, 100000, 112, false},
      {"btrfs, room for the content and the margin", BTRFS_SUPER_MAGIC, 100000, 113, true},
      {"network disk, room for less", kNetworkDisk, 100000, 40, false},
      {"ext4, no room at all", EXT4_SUPER_MAGIC, 100000, 0, true},
      {"a disk that tells no figures", kNetworkDisk, 0, 0, true},
  };
  const FileInClosedFolder file(old);
  const std::string& path = file.path;
  EXPECT_HOLDS_AS_USER([&] {
    for (const auto& c : cases) {
      if (!file.PutBack(old, c.name)) return false;
      core::InPlaceSaveSeam seam;
      seam.fileSystem = [&](struct statfs& fs) {
        fs.f_type = static_cast<decltype(fs.f_type)>(c.type);
        fs.f_bsize = fs.f_frsize = 4096;
        fs.f_blocks = c.blocks;
        fs.f_bfree = fs.f_bavail = c.free;
      };
      int steps = 0;
      seam.afterStep = [&](core::InPlaceStep) { return ++steps > 0; };
      std::string reason;
      const bool saved = SaveWithSeam(seam, path, smaller, reason);
      if (!Step(saved == c.saved && Contents(path) == (c.saved ? smaller : old), "saved or kept", c.name) ||
          !Step(c.saved || (reason == "磁盘空间不足，原文件没有改动" && steps == 0), "refused untouched", reason))
        return false;
    }
    return true;
  });
}

// Four saves in place of one file at once, round after round (two larger
// documents and two smaller, each its own): one waits for another, so every
// save succeeds and each round ends with one of the four whole.
TEST(FileIo, SavesInPlaceOfOneFileAtOnceRunOneAfterAnother) {
  constexpr int kRounds = 50;
  const std::vector<std::string> documents = {Document('a', 108501), Document('b', 119287), Document('c', 108501),
                                              Document('d', 119287)};
  const FileInClosedFolder file(documents[0]);
  const std::string& path = file.path;
  EXPECT_HOLDS_AS_USER([&] {
    int failed = 0, mixed = 0;
    for (int round = 0; round < kRounds; ++round) {
      std::atomic<int> failures{0};
      std::vector<std::thread> writers;
      for (const std::string& bytes : documents)
        writers.emplace_back([&, bytes] {
          if (!core::SaveFileAtomically(path, bytes)) ++failures;
        });
      for (std::thread& writer : writers) writer.join();
      failed += failures;
      if (std::find(documents.begin(), documents.end(), Contents(path)) == documents.end()) ++mixed;
    }
    return Step(failed == 0 && mixed == 0, "rounds",
                std::to_string(failed) + " saves failed, " + std::to_string(mixed) + " rounds left neither document");
  });
}

// Another program's lock on the file never holds up a save through a
// temporary file: its rename replaces the file whole either way.
TEST(FileIo, ASaveThroughATemporaryFileDoesNotWaitForAnotherLock) {
  ScratchFolder dir;
  ASSERT_EQ(chmod(dir.path, 0777), 0);
  const std::string path = dir.File("成绩.cj");
  Write(path, "old", 0666);
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_HOLDS_AS_USER([&] {
    alarm(10);  // a save that waits fails instead of stopping the test run
    return core::SaveFileAtomically(path, "new") && Contents(path) == "new";
  });
  close(fd);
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
// a later save of that file removes them, but neither another file's, nor
// one a save still holds, nor an empty one (another save has just created
// it and has not locked it yet).
TEST(FileIo, ASaveRemovesTheLeftoversOfItsFile) {
  ScratchFolder dir;
  const std::string leftover = ".成绩.cj.save-Ab12Cd", held = ".成绩.cj.save-Zz99Yy", another = ".其他.cj.save-Ab12Cd",
                    fresh = ".成绩.cj.save-New000";
  for (const std::string& name : {leftover, held, another}) Write(dir.File(name), "partial", 0600);
  const int created = open(dir.File(fresh).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(created, 0);
  const int fd = open(dir.File(held).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(core::SaveFileAtomically(dir.File("成绩.cj"), "whole"));
  close(fd);
  // The other save goes on with the file it made.
  EXPECT_EQ(flock(created, LOCK_EX), 0);
  EXPECT_EQ(write(created, "next", 4), 4);
  EXPECT_EQ(rename(dir.File(fresh).c_str(), dir.File("成绩.cj").c_str()), 0);
  close(created);
  std::vector<std::string> names = FolderNames(dir.path);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {another, held, "成绩.cj"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Contents(dir.File("成绩.cj")), "next");
}

// A file-size limit fails the save with a reason instead of ending the
// program (the signal is not even raised), and the old file stays; a file of
// exactly the limit is still saved.
TEST(FileIo, AFileSizeLimitFailsTheSaveAndTheProgramGoesOn) {
  const struct {
    std::size_t size;
    bool saved;
  } cases[] = {{1000, true}, {1001, false}, {5000, false}};
  for (const auto& c : cases) {
    ScratchFolder dir;
    const std::string path = dir.File("大.cj");
    Write(path, "old", 0644);
    const std::string bytes(c.size, 'x');
    const pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_DFL);
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 1000;
      setrlimit(RLIMIT_FSIZE, &limit);
      std::string reason;
      const bool saved = core::SaveFileAtomically(path, bytes, &reason);
      _exit(saved == c.saved && (saved || reason == "文件太大，原文件没有改动") ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.size << " " << status;
    EXPECT_EQ(Contents(path), c.saved ? bytes : "old") << c.size;
    EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"大.cj"}) << c.size;
  }
}

// Someone else's file in a sticky folder (as /tmp is) may be written but not
// replaced: it is written in place and stays the same file.
TEST(FileIo, WritesAnothersFileInAStickyFolderInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to make a file of another user";
  ScratchFolder dir;
  ASSERT_EQ(chmod(dir.path, 01777), 0);
  const std::string path = dir.File("公用.cj");
  Write(path, "old", 0666);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_HOLDS_AS_USER(
      [&] { return core::SaveFileAtomically(path, "new and longer") && Contents(path) == "new and longer"; });
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"公用.cj"});
}

// Whatever runs `check` in a child as long as `seconds` allow: a check that
// hangs fails instead of stopping the test run.
bool HoldsInChildWithin(unsigned seconds, const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(seconds);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipe, a device, a socket or a link to one is neither read (nor waited
// on) nor replaced by a save, and both say what it is.
TEST(FileIo, RefusesWhatIsNoRegularFile) {
  ScratchFolder dir;
  ASSERT_EQ(mkfifo(dir.File("pipe.cj").c_str(), 0666), 0);
  ASSERT_EQ(symlink("pipe.cj", dir.File("link.cj").c_str()), 0);
  ASSERT_TRUE(MakeSocket(dir.File("x.cj")));
  const bool device = mknod(dir.File("zero.cj").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;  // as /dev/zero
  const struct {
    const char* name;
    const char* reason;
    mode_t type;
  } cases[] = {{"pipe.cj", "这是一个管道，不是文件", S_IFIFO},
               {"link.cj", "这是一个管道，不是文件", S_IFIFO},
               {"x.cj", "这是一个套接字，不是文件", S_IFSOCK},
               {"zero.cj", "这是一个设备，不是文件", S_IFCHR}};
  for (const auto& c : cases) {
    if (std::string(c.name) == "zero.cj" && !device) continue;  // only the administrator makes device nodes
    const std::string path = dir.File(c.name);
    EXPECT_TRUE(HoldsInChildWithin(20, [&] {
      std::string bytes, reason;
      return !core::ReadWholeFile(path, bytes, &reason) && reason == c.reason;
    })) << c.name;
    std::string reason;
    EXPECT_FALSE(core::SaveFileAtomically(path, "data", &reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.name;
  }
  EXPECT_EQ(FolderNames(dir.path).size(), device ? 4u : 3u);
}

// A file larger than its kind of file can be is refused from its size, before
// a byte is read: the sparse file here claims more than 2 GiB and holds none.
TEST(FileIo, RefusesAFileLargerThanItsKindFromItsSize) {
  ScratchFolder dir;
  const std::string path = dir.File("large.cj");
  ASSERT_TRUE(core::SaveFileAtomically(path, "0123456789"));
  std::string bytes = "kept", reason;
  EXPECT_FALSE(core::ReadWholeFile(path, bytes, &reason, 9));
  EXPECT_EQ(reason, core::kTooLargeReason);
  EXPECT_EQ(bytes, "kept");
  ASSERT_TRUE(core::ReadWholeFile(path, bytes, &reason, 10));
  EXPECT_EQ(bytes, "0123456789");
  ASSERT_EQ(truncate(path.c_str(), off_t{1} << 31), 0);
  EXPECT_TRUE(HoldsInChildWithin(20, [&] {
    std::string none, why;
    return !core::ReadWholeFile(path, none, &why, INT32_MAX) && why == core::kTooLargeReason;
  }));
}

// ---- a small disk of its own ------------------------------------------------------

// Gives up every capability: permission bits hold for the user again, also
// for the administrator, so a folder without write permission refuses new
// files to it.
bool DropCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  return syscall(SYS_capset, &header, data) == 0;
}

// A small disk of a given file system, mounted in a child process that then
// runs a check on it. ext2 is the file system without a way to reserve
// space ahead (no fallocate); ext4 and tmpfs have one; btrfs copies on
// write, so a rewrite takes new blocks for all it writes.
class SmallDisk : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    m_strMount = dir.File("disk");
    ASSERT_EQ(mkdir(m_strMount.c_str(), 0755), 0);
    if (Kind() == "tmpfs") return;
    if (geteuid() != 0) GTEST_SKIP() << "mounting the " << Kind() << " disk image needs the administrator";
    // btrfs takes no smaller disk than about 110 MB.
    const bool btrfs = Kind() == "btrfs";
    const std::string image = dir.File("disk.img");
    const int fd = open(image.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, btrfs ? 128 << 20 : 4 << 20), 0);
    close(fd);
    const std::string mkfs = btrfs ? "mkfs.btrfs -q -f " : "mkfs." + Kind() + " -q -F -m 0 ";
    if (std::system((mkfs + image + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << (btrfs ? "mkfs.btrfs (btrfs-progs)" : "mkfs." + Kind() + " (e2fsprogs)") << " is not installed";
    m_strImage = image;
  }

  std::string Kind() const { return GetParam(); }

  // Runs `check` with the disk mounted at `folder`, in a child process.
  void OnDisk(const std::function<bool(const std::string& folder)>& check) {
    const DiskAnswer answer = InChildWithDisk(
        [&] {
          return m_strImage.empty()
                     ? MountSmallTmpfs(m_strMount)
                     : std::system(("mount -o loop " + m_strImage + " " + m_strMount + " >/dev/null 2>&1").c_str()) ==
                           0;
        },
        [&] { return check(m_strMount); });
    if (answer == kNoNamespace) GTEST_SKIP() << "no private mount namespace can be made here";
    if (answer == kNoMount) GTEST_SKIP() << "a " << GetParam() << " disk cannot be mounted here";
    EXPECT_EQ(answer, kDiskHeld) << GetParam();
  }

  ScratchFolder dir;
  std::string m_strMount;
  std::string m_strImage;
};

// A save of `bytes` over `old` at `path` is refused for want of room, says the
// old file was left as it was, and left it so.
bool RefusedForRoom(const std::string& path, const std::string& bytes, const std::string& old,
                    const std::string& detail = std::string()) {
  std::string reason;
  return Step(!core::SaveFileAtomically(path, bytes, &reason), "refused", detail) &&
         Step(reason == "磁盘空间不足，原文件没有改动", "reason", reason) && Step(Contents(path) == old, "old bytes");
}

// Given `room` more, a save of `now` at `path` goes through and leaves one
// file in `folder`.
bool SavedGivenRoom(Filler& filler, off_t room, const std::string& path, const std::string& folder,
                    const std::string& now) {
  std::string reason;
  return Step(filler.Free(room), "room") && Step(core::SaveFileAtomically(path, now, &reason), "saved", reason) &&
         Step(Contents(path) == now, "new bytes") && Step(FolderNames(folder).size() == 1, "one file");
}

// A full disk refuses a save through a temporary file: the old file stays
// whole, the reason says so (as a save in place says it), and the temporary
// file goes.
TEST_P(SmallDisk, AFullDiskRefusesASaveAndKeepsTheOldFile) {
  OnDisk([](const std::string& disk) {
    const std::string folder = disk + "/班级", path = folder + "/成绩.cj", old(300000, 'o');
    Filler filler(disk);
    if (!Step(mkdir(folder.c_str(), 0755) == 0, "folder") || !Step(core::SaveFileAtomically(path, old), "first save") ||
        !Step(filler.Fill() && filler.Free(65536), "fill"))
      return false;
    return RefusedForRoom(path, std::string(600000, 'n'), old) &&
           Step(FolderNames(folder).size() == 1, "no temporary file");
  });
}

// The same where the folder takes no new file and the file is written in
// place: the room is made sure of before an old byte changes, so a full disk
// refuses the save with the old file whole, and says so. A smaller file
// still fits where blocks are overwritten where they are; on a copy-on-write
// disk it needs room for all of it. Given the room, a larger file is saved
// whole (on ext2 without space reserved ahead: its tail goes first).
TEST_P(SmallDisk, AFullDiskRefusesAnInPlaceSaveAndKeepsTheOldFile) {
  const bool rewritesAnew = Kind() == "btrfs";
  OnDisk([rewritesAnew](const std::string& disk) {
    const std::string folder = disk + "/班级", path = folder + "/成绩.cj", old(300000, 'o'), smaller(100000, 's'),
                      larger = Document('n', 600000);
    Filler filler(disk);
    if (!Step(mkdir(folder.c_str(), 0755) == 0, "folder") || !Step(core::SaveFileAtomically(path, old), "first save") ||
        !Step(chmod(path.c_str(), 0666) == 0 && chmod(folder.c_str(), 0555) == 0, "modes") ||
        !Step(filler.Fill() && filler.Free(65536), "fill") || !Step(DropCapabilities(), "capabilities"))
      return false;
    const std::string untouched = "磁盘空间不足，原文件没有改动";
    std::string reason;
    if (!RefusedForRoom(path, larger, old)) return false;
    const bool saved = core::SaveFileAtomically(path, smaller, &reason);
    return Step(saved != rewritesAnew, "smaller", reason) && Step(saved || reason == untouched, "reason", reason) &&
           Step(Contents(path) == (saved ? smaller : old), "smaller or old bytes") &&
           Step(filler.Free(1 << 20), "room") &&
           Step(core::SaveFileAtomically(path, larger, &reason), "larger", reason) &&
           Step(Contents(path) == larger, "larger bytes") && Step(FolderNames(folder).size() == 1, "one file");
  });
}

std::string KindName(const ::testing::TestParamInfo<const char*>& kind) { return kind.param; }

INSTANTIATE_TEST_SUITE_P(FileSystems, SmallDisk, ::testing::Values("ext2", "tmpfs", "btrfs"), KindName);

// A copy-on-write disk writes every rewritten block anew. With no room, or
// about 2 MB, a save in place of an 8 MB file, by a smaller or a larger one,
// is refused before an old byte changes and says the old file was left as
// it was; with room for the new content it is saved.
class CopyOnWriteDisk : public SmallDisk {};

TEST_P(CopyOnWriteDisk, ASaveInPlaceNeedsRoomForAllItRewrites) {
  OnDisk([](const std::string& disk) {
    const std::string folder = disk + "/班级", path = folder + "/成绩.cj", old = Document('o', 8000000);
    Filler filler(disk);
    if (!Step(mkdir(folder.c_str(), 0755) == 0, "folder") || !Step(core::SaveFileAtomically(path, old), "first save") ||
        !Step(chmod(path.c_str(), 0666) == 0 && chmod(folder.c_str(), 0555) == 0, "modes") ||
        !Step(filler.Fill(), "fill") || !Step(DropCapabilities(), "capabilities"))
      return false;
    for (off_t room : {off_t{0}, off_t{2} << 20}) {
      if (!Step(filler.Free(room), "room")) return false;
      for (std::size_t size : {6000000, 10000000})
        if (!RefusedForRoom(path, Document('n', size), old)) return false;
    }
    return SavedGivenRoom(filler, off_t{8} << 20, path, folder, Document('n', 6000000));
  });
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CopyOnWriteDisk, ::testing::Values("btrfs"), KindName);

// A sparse old file: its runs of zeros are holes that take no room on the
// disk, as `cp --sparse=always` or `rsync -S` leave them. Overwriting a hole
// needs a new block as much as growing does, whether the new content is
// shorter than the old or as long: on a full disk the save in place is
// refused before a byte changes, says so, and the old file reads whole. On
// ext2, which cannot take room ahead, as on the others. Given the room, the
// file is saved.
class SparseOldFile : public SmallDisk {};

// Writes `head`, a hole of `gap` bytes and `tail`; true when the file reads
// as the three and the hole takes no room.
bool WriteSparse(const std::string& path, const std::string& head, off_t gap, const std::string& tail) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  const auto size = static_cast<off_t>(head.size() + tail.size()) + gap;
  const bool written = pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                       pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())) ==
                           static_cast<ssize_t>(tail.size()) &&
                       fsync(fd) == 0;
  struct stat st;
  const bool sparse = fstat(fd, &st) == 0 && st.st_size == size && st.st_blocks * 512 < size - gap / 2;
  close(fd);
  return written && sparse;
}

TEST_P(SparseOldFile, AFullDiskRefusesASaveInPlaceOverItsHoles) {
  OnDisk([](const std::string& disk) {
    const std::string folder = disk + "/班级", path = folder + "/成绩.cj", head = Document('o', 100000),
                      tail = Document('e', 100000);
    constexpr off_t kGap = 1 << 20;
    const std::string old = head + std::string(kGap, '\0') + tail;
    Filler filler(disk);
    if (!Step(mkdir(folder.c_str(), 0755) == 0, "folder") || !Step(WriteSparse(path, head, kGap, tail), "sparse") ||
        !Step(Contents(path) == old, "old bytes") || !Step(chmod(folder.c_str(), 0555) == 0, "modes") ||
        !Step(filler.Fill() && filler.Free(65536), "fill") || !Step(DropCapabilities(), "capabilities"))
      return false;
    for (std::size_t size : {std::size_t{600000}, old.size()})
      if (!RefusedForRoom(path, Document('n', size), old, std::to_string(size))) return false;
    return SavedGivenRoom(filler, off_t{2} << 20, path, folder, Document('n', 600000));
  });
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SparseOldFile, ::testing::Values("ext2", "ext4", "tmpfs"), KindName);

// ---- waiting for another's lock ------------------------------------------------------

// What a save told its wait observer, in order: "starts", "stops".
struct WaitRecorder : core::ISaveWaitObserver {
  void StartsWaiting() override { told.push_back("starts"); }
  void StopsWaiting() override { told.push_back("stops"); }
  std::vector<std::string> told;
};

// Runs `check` in a child whose permission bits hold also for the
// administrator (who keeps owning what the test made), within `seconds`.
bool HoldsWithoutPrivileges(unsigned seconds, const std::function<bool()>& check) {
  return HoldsInChildWithin(seconds,
                            [&] { return Step(geteuid() != 0 || DropCapabilities(), "capabilities") && check(); });
}

// Another program's lock on a file, held through a file description of its
// own until it lets go.
struct LockHolder {
  explicit LockHolder(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    held = fd >= 0 && flock(fd, LOCK_EX) == 0;
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { LetGo(); }
  void LetGo() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fd;
  bool held = false;
};

// Another program replaced the file (a rename over its path) while the save
// waited for its lock: once the lock is let go, the save writes the file the
// path names now, not the one it waited on. The window was told when the
// save began to wait and when it stopped.
TEST(FileIo, ASaveInPlaceThatWaitedWritesTheFileThePathNamesThen) {
  const FileInClosedFolder file("old");
  const std::string& path = file.path;
  const std::string folder = file.dir.path, other = file.dir.File("其他程序的.cj");
  EXPECT_TRUE(HoldsWithoutPrivileges(60, [&] {
    LockHolder locked(path);
    if (!Step(locked.held, "locked")) return false;
    WaitRecorder recorder;
    std::vector<std::string> toldWhileWaiting;
    core::InPlaceSaveSeam seam;
    seam.whileWaiting = [&] {
      if (locked.fd < 0) return;
      toldWhileWaiting = recorder.told;
      // The other program saves through a temporary file of its own.
      const bool replaced = chmod(folder.c_str(), 0755) == 0 && core::SaveFileAtomically(other, "replaced") &&
                            chmod(other.c_str(), 0666) == 0 && rename(other.c_str(), path.c_str()) == 0 &&
                            chmod(folder.c_str(), 0555) == 0;
      Step(replaced, "replaced meanwhile");
      locked.LetGo();
    };
    core::ISaveWaitObserver* before = core::SetSaveWaitObserver(&recorder);
    std::string reason;
    const bool saved = SaveWithSeam(seam, path, "the saved document", reason);
    core::SetSaveWaitObserver(before);
    return Step(saved, "saved", reason) && Step(Contents(path) == "the saved document", "the file at the path") &&
           Step(toldWhileWaiting == std::vector<std::string>{"starts"}, "told while waiting") &&
           Step(recorder.told == std::vector<std::string>{"starts", "stops"}, "told at the end");
  }));
}

// A lock that stays taken for the whole wait (shortened here from the
// programs' 20 seconds) ends the save without a byte written: the file was
// in use, and is left as it was.
TEST(FileIo, ASaveInPlaceGivesUpWhenTheLockStaysTaken) {
  const FileInClosedFolder file("old");
  const std::string& path = file.path;
  EXPECT_TRUE(HoldsWithoutPrivileges(60, [&] {
    const LockHolder locked(path);
    if (!Step(locked.held, "locked")) return false;
    WaitRecorder recorder;
    core::InPlaceSaveSeam seam;
    seam.lockWait = std::chrono::milliseconds(0);
    core::ISaveWaitObserver* before = core::SetSaveWaitObserver(&recorder);
    std::string reason;
    const bool saved = SaveWithSeam(seam, path, "new", reason);
    core::SetSaveWaitObserver(before);
    return Step(!saved, "refused") && Step(reason == "文件正被占用，原文件没有改动", "reason", reason) &&
           Step(Contents(path) == "old", "old bytes") &&
           Step(recorder.told == std::vector<std::string>{"starts", "stops"}, "told");
  }));
}

// Another program's lease on the file (as a file server or an indexer may
// hold one) refuses the save its opening of the file: nothing was written,
// and the reason says so, whether the save would have gone through a
// temporary file or in place.
TEST(FileIo, AFileUnderAnothersLeaseIsLeftAsItWas) {
  ScratchFolder dir;
  const std::string path = dir.File("成绩.cj");
  Write(path, "old", 0644);
  EXPECT_TRUE(HoldsInChildWithin(20, [&] {
    std::signal(SIGIO, SIG_IGN);  // how the lease's holder is asked to let go
    const int lease = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (!Step(lease >= 0 && fcntl(lease, F_SETLEASE, F_RDLCK) == 0, "lease")) return false;
    for (bool inPlace : {false, true}) {
      core::InPlaceSaveSeam seam;
      seam.folderClosed = inPlace;
      std::string reason;
      if (!Step(!SaveWithSeam(seam, path, "new", reason), "refused") ||
          !Step(reason == "文件暂时不能使用，请稍后再试，原文件没有改动", "reason", reason) ||
          !Step(Contents(path) == "old", "old bytes") || !Step(FolderNames(dir.path).size() == 1, "one file"))
        return false;
    }
    return true;
  }));
}

// A disk that reports a lost write only when the file written in place is
// closed (as a network disk may) fails the save, which then cannot say the
// old file was left as it was.
TEST(FileIo, AFailedCloseAfterWritingInPlaceSaysTheFileMayBeIncomplete) {
  ScratchFolder dir;
  const std::string path = dir.File("成绩.cj");
  Write(path, "old", 0644);
  core::InPlaceSaveSeam seam;
  seam.folderClosed = true;
  seam.closeFails = true;
  std::string reason;
  EXPECT_FALSE(SaveWithSeam(seam, path, "new", reason));
  EXPECT_EQ(reason, "读写磁盘时出错，文件可能已不完整");
}

// A file that holds more than its size said when it was opened (as one that
// grows while it is read; the system's own files say 0 and hold more) is
// held to the same limit as its size is.
TEST(FileIo, AFileThatHoldsMoreThanItsSizeSaidIsHeldToTheLimit) {
  const std::string path = "/proc/self/status";
  struct stat st;
  std::string whole;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  ASSERT_TRUE(core::ReadWholeFile(path, whole));
  ASSERT_GT(whole.size(), static_cast<std::size_t>(st.st_size) + 64) << "the file no longer says less than it holds";
  std::string bytes = "kept", reason;
  EXPECT_FALSE(core::ReadWholeFile(path, bytes, &reason, static_cast<std::uint64_t>(st.st_size) + 64));
  EXPECT_EQ(reason, core::kTooLargeReason);
  EXPECT_EQ(bytes, "kept");
}

}  // namespace
