#include "platform/core/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>
#include <thread>

#include "platform/core/InPlaceSaveSeam.h"
#include "platform/core/Number.h"

namespace core {

const char* const kReadOnlyFileReason = "文件是只读的";
const char* const kTooLargeReason = "文件太大，超出了这种文件可能有的大小";
const char* const kOldFileUnchanged = "，原文件没有改动";

namespace {

constexpr int kMaxLinks = 40;          // as many as the system follows
constexpr std::size_t kNameMax = 255;  // bytes of one name in a folder
constexpr const char* kTempMark = ".save-";
constexpr std::size_t kTempRandom = 6;  // characters after the mark

bool Fail(std::string* error, int err) {
  if (error) *error = FileErrorReason(err);
  return false;
}

bool FailWith(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// A failed save of a file that was there says whether the file may have been
// changed: a save through a temporary file never touches it, a save in place
// only once its room is known to be there.
bool FailSave(std::string* error, const std::string& reason, bool touched) {
  return FailWith(error, reason + (touched ? "，文件可能已不完整" : kOldFileUnchanged));
}

// Why something that is not a regular file cannot be opened as one.
std::string NotRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return FileErrorReason(EISDIR);
  if (S_ISFIFO(mode)) return "这是一个管道，不是文件";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "这是一个设备，不是文件";
  if (S_ISSOCK(mode)) return "这是一个套接字，不是文件";
  return "这不是普通文件";
}

// Opens what the path names (through links) only when it is a regular file,
// whose size goes to `size`. The open never waits: a pipe without a writer or
// a device that blocks on open would otherwise hang the program before it
// could look at what it got.
int OpenRegularFile(const std::string& path, int flags, off_t& size, std::string* error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // A socket (or a pipe without a reader, for writing) cannot be opened
    // at all; what it is says more than the system's word for that.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) FailWith(error, NotRegularReason(st.st_mode));
    else Fail(error, err);
    return -1;
  }
  struct stat st;
  std::string reason;
  if (::fstat(fd, &st) != 0) reason = FileErrorReason(errno);
  else if (!S_ISREG(st.st_mode)) reason = NotRegularReason(st.st_mode);
  else {
    size = st.st_size;
    return fd;
  }
  ::close(fd);
  FailWith(error, reason);
  return -1;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.save-": the leading dot keeps it out of the user's sight, the name
// says whose it is. A very long name is cut at a whole UTF-8 character so
// that the temporary name still fits in a folder entry.
std::string TempPrefix(const std::string& target) {
  std::string name = NameOf(target);
  const std::size_t room = kNameMax - 1 - std::strlen(kTempMark) - kTempRandom;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + kTempMark;
}

// Follows symbolic links to the file they finally name, which need not exist
// yet (a link to a file not yet written is saved through as well).
bool ResolveLinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) >= link.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Bytes beyond the process's file-size limit are refused before any is
// written: the write would otherwise end in EFBIG halfway (or, where the
// signal is not ignored, end the program).
bool BeyondSizeLimit(std::size_t size) {
  struct rlimit limit;
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
         static_cast<rlim_t>(size) > limit.rlim_cur;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Creates "<prefix>XXXXXX" in the folder with `mode` (less the umask, which
// the system applies) and holds a lock on it while it is being written, so
// that another save's clean-up never takes a file still in use.
int CreateTemp(const std::string& folder, const std::string& prefix, mode_t mode, std::string& tmp) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = folder + "/" + prefix;
    for (std::size_t i = 0; i < kTempRandom; ++i) tmp += kChars[pick(random)];
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files earlier saves of the same file left behind
// (a crash or a kill between creating and renaming). One that another save
// still holds locked is left alone, and so is an empty one: a save creates
// its file before it can lock it, and writes only once it holds the lock, so
// an empty file may be another save's that is not yet locked.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempRandom || name.compare(0, prefix.size(), prefix) != 0) continue;
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 &&
        st.st_size > 0)
      ::unlinkat(dfd, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(dir);
}

void SyncFolder(const std::string& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// ---- the save in place ------------------------------------------------------

std::atomic<const InPlaceSaveSeam*> g_seam{nullptr};

// Whether the save goes on after `step`: only a test stops it there.
bool GoesOn(InPlaceStep step) {
  const InPlaceSaveSeam* seam = g_seam.load();
  if (!seam || !seam->afterStep || seam->afterStep(step)) return true;
  errno = EINTR;
  return false;
}

// Writes all of `bytes` at `offset`; `touched` is set as soon as a byte of
// the file may have changed.
bool WriteAt(int fd, off_t offset, std::string_view bytes, bool& touched) {
  const InPlaceSaveSeam* seam = g_seam.load();
  if (seam && seam->writesFail) {
    errno = EIO;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    touched = true;
    offset += n;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Room beyond the new content itself that a file system writing every block
// anew may need for its own records of them.
constexpr unsigned long long kRewriteMargin = 256 * 1024;

// File systems known to write an overwritten block where it was. Any other
// (copy-on-write ones such as btrfs, log-structured ones, network and user
// file systems whose disk cannot be seen, and xfs, whose files may share
// blocks with a copy) may need a new block for every block rewritten.
bool OverwritesInPlace(const struct statfs& fs) {
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC: return true;
    default: return false;
  }
}

// Where rewriting the file may need new blocks for all it writes, the disk
// must have room for the whole new content before an old byte is
// overwritten: otherwise a full disk stops the rewrite halfway. A file
// system that tells no figures at all cannot be asked, and is written as
// before.
bool RoomForRewrite(int fd, std::size_t size) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return true;
  const InPlaceSaveSeam* seam = g_seam.load();
  if (seam && seam->fileSystem) seam->fileSystem(fs);
  if (OverwritesInPlace(fs) || fs.f_blocks == 0) return true;
  const unsigned long long block =
      fs.f_frsize > 0 ? static_cast<unsigned long long>(fs.f_frsize) : static_cast<unsigned long long>(fs.f_bsize);
  return static_cast<unsigned long long>(fs.f_bavail) >= (size + kRewriteMargin + block - 1) / block;
}

// Takes the blocks for the first `size` bytes of the file ahead, without
// changing what it holds or how long it is: the holes of a sparse old file
// (what `cp --sparse` or `rsync -S` leave for its runs of zeros) as well as
// what lies beyond its end. Overwriting a hole needs a new block as much as
// growing does.
bool ReserveAhead(int fd, off_t size) {
  const InPlaceSaveSeam* seam = g_seam.load();
  if (seam && seam->reserveUnsupported) {
    errno = EOPNOTSUPP;
    return false;
  }
  if (size == 0) return true;
  for (;;) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Where no space can be reserved ahead, the holes of the old file below
// `end` get their blocks by being written with the zeros they read as: the
// file holds the same document all along, and a full disk refuses the
// zeros before a byte of it changes. The writes are flushed, as a network
// disk may find out only then.
bool FillHoles(int fd, off_t end) {
  static const char kZeros[65536] = {};
  bool filled = false;
  for (off_t at = 0; at < end;) {
    off_t hole = ::lseek(fd, at, SEEK_HOLE);
    // A disk that cannot tell where its holes are has none to tell.
    if (hole < 0) return errno == EINVAL || errno == ENXIO || errno == EOPNOTSUPP;
    if (hole >= end) break;
    off_t data = ::lseek(fd, hole, SEEK_DATA);
    if (data < 0) {
      if (errno != ENXIO) return false;
      data = end;  // a hole up to the file's end
    }
    data = std::min(data, end);
    for (off_t offset = hole; offset < data;) {
      const std::size_t piece = static_cast<std::size_t>(std::min<off_t>(data - offset, sizeof kZeros));
      const ssize_t n = ::pwrite(fd, kZeros, piece, offset);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      offset += n;
      filled = true;
    }
    at = data;
  }
  return !filled || ::fdatasync(fd) == 0;
}

bool FailSave(std::string* error, int err, bool touched) { return FailSave(error, FileErrorReason(err), touched); }

// Where the file system cannot reserve space ahead (ext2, some network
// disks), the new tail is written behind the old bytes and flushed (a
// network disk may find out only then): the disk has to find its blocks
// now, and a refused tail is cut off again. The file then holds the whole
// old document followed by bytes a reader leaves alone.
bool WriteTail(int fd, off_t oldSize, std::string_view tail, bool& touched, std::string* error) {
  if (!WriteAt(fd, oldSize, tail, touched) || ::fdatasync(fd) != 0) {
    const int err = errno;
    touched = touched && ::ftruncate(fd, oldSize) != 0;
    return FailSave(error, err, touched);
  }
  return GoesOn(InPlaceStep::TailWritten) || FailSave(error, EINTR, touched);
}

// The folder refuses new files but the file itself may be written: it is
// rewritten where it is, through `fd`, which the save holds locked. The room
// is made sure of before an old byte is overwritten (RoomForRewrite, then
// the blocks of the whole new content taken ahead, holes of a sparse old
// file included; where the disk cannot take them ahead, the holes filled
// with their zeros and the growth written as a tail), so a full disk
// refuses the save with the old bytes untouched. Then the new content goes
// from the first byte (its tail may be there already: writing it again
// costs little and keeps one way for both), the file is cut to its size and
// flushed. A failure says whether the old file may have been changed.
bool WriteInPlace(int fd, off_t oldSize, std::string_view bytes, std::string* error) {
  const auto size = static_cast<off_t>(bytes.size());
  if (!RoomForRewrite(fd, bytes.size())) return FailSave(error, ENOSPC, false);
  const bool reserved = ReserveAhead(fd, size);
  if (!reserved && (errno == ENOSPC || errno == EDQUOT || !FillHoles(fd, std::min(size, oldSize))))
    return FailSave(error, errno, false);
  if (!GoesOn(InPlaceStep::Checked)) return FailSave(error, EINTR, false);
  bool touched = false;
  if (!reserved && size > oldSize &&
      !WriteTail(fd, oldSize, bytes.substr(static_cast<std::size_t>(oldSize)), touched, error))
    return false;
  // Each step ends where a test may stop the save.
  const bool ok = WriteAt(fd, 0, bytes, touched) && GoesOn(InPlaceStep::Written) && ::ftruncate(fd, size) == 0 &&
                  GoesOn(InPlaceStep::Truncated) && ::fsync(fd) == 0 && GoesOn(InPlaceStep::Synced);
  return ok || FailSave(error, errno, touched);
}

// ---- whose turn it is ------------------------------------------------------

// The existing file a save replaces or rewrites, open for writing, and
// whether the save holds its lock.
struct OldFile {
  struct stat st;
  int fd = -1;
  bool locked = false;
};

// How long a save in place waits for another save, or another program, to
// let go of the file before it gives up (saves of ours take far less).
constexpr auto kLockWait = std::chrono::seconds(20);
constexpr auto kLockPoll = std::chrono::milliseconds(5);

std::atomic<ISaveWaitObserver*> g_waitObserver{nullptr};

// Tells the observer of a wait once it begins, and again when it ends.
class WaitTold {
 public:
  WaitTold() = default;
  WaitTold(const WaitTold&) = delete;
  WaitTold& operator=(const WaitTold&) = delete;
  ~WaitTold() {
    if (m_pObserver) m_pObserver->StopsWaiting();
  }
  void Begins() {
    if (m_bBegun) return;
    m_bBegun = true;
    m_pObserver = g_waitObserver.load();
    if (m_pObserver) m_pObserver->StartsWaiting();
  }
  void Still() {
    if (m_pObserver) m_pObserver->StillWaiting();
  }

 private:
  bool m_bBegun = false;
  ISaveWaitObserver* m_pObserver = nullptr;
};

// Takes the exclusive lock of a save on `fd`: at once if it is free, else,
// with `wait`, once the holder lets go (up to kLockWait). A disk that cannot
// lock at all counts as locked: saves there go as they always did.
bool TakeLock(int fd, bool wait) {
  const InPlaceSaveSeam* seam = g_seam.load();
  const std::chrono::milliseconds longest = seam && seam->lockWait ? *seam->lockWait : kLockWait;
  const auto until = std::chrono::steady_clock::now() + longest;
  WaitTold told;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (!wait) return false;
    told.Begins();
    if (seam && seam->whileWaiting) seam->whileWaiting();
    told.Still();
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kLockPoll);
  }
}

// Opens the existing file for writing and takes its lock (see TakeLock), so
// that saves of one file run one after another. A save that replaced the
// file while this one waited leaves the lock on a file the path no longer
// names: the file it names now is opened and locked instead.
bool OpenOldFile(const std::string& target, bool wait, OldFile& old, std::string* error) {
  for (;;) {
    off_t size = 0;
    old.fd = OpenRegularFile(target, O_WRONLY, size, error);
    if (old.fd < 0) return false;
    old.locked = TakeLock(old.fd, wait);
    struct stat named;
    if (::fstat(old.fd, &old.st) == 0 &&
        (!old.locked ||
         (::stat(target.c_str(), &named) == 0 && named.st_dev == old.st.st_dev && named.st_ino == old.st.st_ino)))
      return true;
    ::close(old.fd);
    old.fd = -1;
  }
}

// A file is rewritten in place only under its lock, waited for here when the
// save did not get it at once.
bool RewriteOldFile(const std::string& target, OldFile& old, std::string_view bytes, std::string* error) {
  if (!old.locked) {
    ::close(old.fd);
    old.fd = -1;
    std::string reason;
    if (!OpenOldFile(target, true, old, &reason)) return FailSave(error, reason, false);
    if (!old.locked) return FailSave(error, EBUSY, false);
  }
  if (!WriteInPlace(old.fd, old.st.st_size, bytes, error)) return false;
  // A network disk may report a failed write only when the file is closed.
  int closed = ::close(old.fd);
  old.fd = -1;
  const InPlaceSaveSeam* seam = g_seam.load();
  if (seam && seam->closeFails) {
    closed = -1;
    errno = EIO;
  }
  return closed == 0 || FailSave(error, errno, true);
}

// The bytes go to a temporary file beside the target, flushed, renamed over
// it. Where the folder takes no new file, or (in a sticky folder) the file
// may be written but not replaced, the old file is rewritten in place
// instead (`old` is null when there is none).
bool SaveThroughFolder(const std::string& target, OldFile* old, std::string_view bytes, std::string* error) {
  const auto failed = [&](int err) { return old ? FailSave(error, err, false) : Fail(error, err); };
  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefix(target);
  std::string tmp;
  // An existing file's contents are visible to no one else while they are
  // written; its mode is set before the rename.
  const InPlaceSaveSeam* seam = g_seam.load();
  int fd = -1;
  if (seam && seam->folderClosed) errno = EACCES;
  else fd = CreateTemp(folder, prefix, old ? 0600 : 0666, tmp);
  if (fd < 0) {
    const int err = errno;
    if (old && err != ENOSPC && err != EDQUOT) return RewriteOldFile(target, *old, bytes, error);
    return failed(err);
  }
  bool ok = (!old || ::fchmod(fd, old->st.st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  bool renamed = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
  const int err = errno;
  ::close(fd);
  if (!renamed) {
    ::unlink(tmp.c_str());
    // A sticky folder lets only the owner replace a file that others may
    // still write: that file is written in place.
    if (ok && old && (err == EPERM || err == EACCES)) return RewriteOldFile(target, *old, bytes, error);
    return failed(err);
  }
  SyncFolder(folder);
  RemoveLeftovers(folder, prefix);
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path, std::string* reason) {
  if (DirectoryExists(path)) return true;
  if (!path.empty() && ::mkdir(path.c_str(), 0777) == 0) return true;
  const int err = path.empty() ? ENOENT : errno;
  // Made meanwhile by someone else, it is there all the same.
  if (DirectoryExists(path)) return true;
  if (reason) *reason = FileErrorReason(err);
  return false;
}

bool PathMissing(const std::string& path) {
  struct stat st;
  return path.empty() || (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR));
}

std::string FileErrorReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足";
    case EACCES:
    case EPERM: return "没有权限";
    case EROFS: return "磁盘是只读的";
    case ENOENT:
    case ENOTDIR: return "文件或文件夹不存在";
    case EISDIR: return "这是一个文件夹，不是文件";
    case EFBIG:
    case EOVERFLOW: return "文件太大";
    case ELOOP: return "符号链接太多或互相指向，找不到文件";
    case ENAMETOOLONG: return "文件名或路径太长";
    case EMFILE:
    case ENFILE: return "同时打开的文件太多";
    case ENOMEM: return "内存不足";
    case EIO: return "读写磁盘时出错";
    case EBUSY:
    case ETXTBSY: return "文件正被占用";
    case EAGAIN: return "文件暂时不能使用，请稍后再试";
    case EINTR: return "操作被中断";
    case EXDEV: return "不能跨磁盘移动文件";
    case EMLINK: return "文件夹中的项目太多";
    case ENXIO:
    case ENODEV: return "设备不存在或没有准备好";
    case EEXIST: return "文件已存在";
    case ENOTEMPTY: return "文件夹不是空的";
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS: return "这个磁盘不支持此操作";
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case ENETDOWN:
    case ECONNABORTED:
    case EPIPE: return "与网络磁盘的连接已断开";
    case ENOLCK: return "无法锁定文件";
    case EUCLEAN:
    case EBADMSG: return "磁盘上的文件系统已损坏";
    case EBADF: return "文件已不能访问";
    default: return "系统错误（错误码 " + FormatInt(error) + "）";
  }
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, std::uint64_t maxBytes) {
  off_t size = 0;
  const int fd = OpenRegularFile(path, O_RDONLY, size, error);
  if (fd < 0) return false;
  if (static_cast<std::uint64_t>(size) > maxBytes) {
    ::close(fd);
    return FailWith(error, kTooLargeReason);
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return Fail(error, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (out.size() > maxBytes) {
      ::close(fd);
      return FailWith(error, kTooLargeReason);
    }
  }
  ::close(fd);
  bytes = std::move(out);
  return true;
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target;
  if (!ResolveLinks(path, target)) return Fail(error, errno);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(error, errno);
  if (exists) {
    // Only a regular file is replaced: a pipe or a device at the path stays
    // what it is.
    if (!S_ISREG(st.st_mode)) return FailWith(error, NotRegularReason(st.st_mode));
    // No write permission for anyone is the file's read-only mark, which
    // holds for the administrator too; otherwise the user's own permission
    // decides (the rename below would need only the folder's).
    if ((st.st_mode & 0222) == 0) return FailSave(error, kReadOnlyFileReason, false);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return FailSave(error, errno, false);
  }
  if (BeyondSizeLimit(bytes.size())) return exists ? FailSave(error, EFBIG, false) : Fail(error, EFBIG);
  if (!exists) return SaveThroughFolder(target, nullptr, bytes, error);

  // A save through a temporary file holds the lock when it is free, so that
  // a save in place that comes meanwhile waits for the rename; it never
  // waits itself (the rename replaces the file whole either way, and
  // another program's lock must not hold it up).
  OldFile old;
  std::string reason;
  if (!OpenOldFile(target, false, old, &reason)) {
    // A file removed meanwhile is saved anew.
    if (PathMissing(target)) return SaveThroughFolder(target, nullptr, bytes, error);
    return FailSave(error, reason, false);
  }
  const bool saved = SaveThroughFolder(target, &old, bytes, error);
  if (old.fd >= 0) ::close(old.fd);
  return saved;
}

void SetInPlaceSaveSeam(const InPlaceSaveSeam* seam) { g_seam.store(seam); }

ISaveWaitObserver* SetSaveWaitObserver(ISaveWaitObserver* observer) { return g_waitObserver.exchange(observer); }

}  // namespace core
