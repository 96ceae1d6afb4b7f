#pragma once
// A disk of a test's own: a private mount namespace for a child process to
// mount it in, and a filler that makes it full and frees room again; and a
// child process for whom the permission bits hold, the administrator too.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline bool WriteText(const char* file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  return static_cast<bool>(out.flush());
}

// A mount namespace of the child's own, so that nothing it mounts is seen
// outside it (and all of it goes when the child ends). Without the
// administrator's rights a user namespace has to come first.
inline bool EnterPrivateMountNamespace() {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNS) != 0) return false;
  } else {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteText("/proc/self/setgroups", "deny") ||
        !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills a disk with files of its own, large pieces first and small ones for
// what is left, and frees room again a piece at a time (a copy-on-write disk
// frees nothing of a file that is only cut shorter).
class Filler {
 public:
  explicit Filler(const std::string& disk) : m_strFolder(disk + "/filler") {}

  bool Fill() {
    if (mkdir(m_strFolder.c_str(), 0755) != 0) return false;
    for (std::size_t piece : {std::size_t{1} << 20, std::size_t{65536}, std::size_t{4096}}) {
      const std::string bytes(piece, 'f');
      while (Add(bytes)) {
      }
    }
    return !m_pieces.empty() && Flush();
  }

  // Frees at least `room` bytes more, the smallest pieces first.
  bool Free(off_t room) {
    off_t freed = 0;
    while (freed < room && !m_pieces.empty()) {
      if (unlink(m_pieces.back().first.c_str()) != 0) return false;
      freed += m_pieces.back().second;
      m_pieces.pop_back();
    }
    return freed >= room && Flush();
  }

 private:
  bool Add(const std::string& bytes) {
    const std::string name = m_strFolder + "/" + std::to_string(m_pieces.size());
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool whole = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (!whole) {
      unlink(name.c_str());
      return false;
    }
    m_pieces.emplace_back(name, static_cast<off_t>(bytes.size()));
    return true;
  }

  // Makes the disk count what was written and removed (a copy-on-write disk
  // frees the room of a removed file only then).
  bool Flush() const {
    const int fd = open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool flushed = fd >= 0 && syncfs(fd) == 0;
    if (fd >= 0) close(fd);
    return flushed;
  }

  std::string m_strFolder;
  std::vector<std::pair<std::string, off_t>> m_pieces;
};

// What a child with a disk of its own answered.
enum DiskAnswer { kDiskHeld = 0, kDiskFailed = 1, kNoNamespace = 3, kNoMount = 4 };

// Runs `check` in a child process that first mounts a disk of its own
// (`mountDisk`) in a private mount namespace. A child ended by a signal
// failed.
inline DiskAnswer InChildWithDisk(const std::function<bool()>& mountDisk, const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!EnterPrivateMountNamespace()) _exit(kNoNamespace);
    if (!mountDisk()) _exit(kNoMount);
    _exit(check() ? kDiskHeld : kDiskFailed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return static_cast<DiskAnswer>(WIFEXITED(status) ? WEXITSTATUS(status) : kDiskFailed);
}

// A tmpfs of 4 MiB at `folder`.
inline bool MountSmallTmpfs(const std::string& folder) {
  return mount("velmar-test", folder.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
}

// What a child that gave up its privileges answered.
enum PlainAnswer { kPlainHeld = 0, kPlainFailed = 1, kStillPrivileged = 2 };

// Runs `check` in a child process that holds no capabilities: the permission
// bits bind it as they bind any user, so a folder without write permission
// takes no new file and lets none go, also where the tests run as the
// administrator. A child ended by a signal failed.
inline PlainAnswer InChildWithoutPrivileges(const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capset, &header, data) != 0) _exit(kStillPrivileged);
    _exit(check() ? kPlainHeld : kPlainFailed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return static_cast<PlainAnswer>(WIFEXITED(status) ? WEXITSTATUS(status) : kPlainFailed);
}
