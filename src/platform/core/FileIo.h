#pragma once
// Whole-file reading, atomic saving and existence checks.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

bool FileExists(const std::string& path);
// Whether two paths name one file: written alike, or naming the same file
// on the same disk (through links, or by other names).
bool SameFile(const std::string& a, const std::string& b);
bool DirectoryExists(const std::string& path);
// Makes the folder where none is (its parent must be there); true when a
// folder is there afterwards. Else `reason` (when given) holds the system's
// cause, such as a parent that takes no new folder or a file of its name.
bool MakeFolder(const std::string& path, std::string* reason = nullptr);
// Nothing at all is at the path (a folder or a file that cannot be read
// still is something: opening it says why it fails).
bool PathMissing(const std::string& path);

// Why a file could not be opened, read or written, in a few Chinese words;
// a cause without words of its own is given with its number.
std::string FileErrorReason(int error);
// The reason given for a file that has no write permission at all.
extern const char* const kReadOnlyFileReason;

// The reason given for a file larger than any file of its kind can be.
extern const char* const kTooLargeReason;

// How the reason of a failed save ends when the file that was there was left
// as it was; where it may have been changed, the reason ends otherwise.
extern const char* const kOldFileUnchanged;

// Reads the whole file into `bytes`. Only a regular file (or a link to one)
// is read; a pipe, a device, a socket or a folder is refused at once,
// without waiting on it, with what it is as the reason. A file larger than
// `maxBytes` is refused from its size, before anything is read. On failure
// `error` holds the reason (the caller names the file).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   std::uint64_t maxBytes = UINT64_MAX);

// Saves `bytes` as the file at `path`; a symbolic link is followed to the
// file it names and stays a link. The bytes go to a temporary file beside
// that file (named after it, so that the leftovers of an interrupted save
// can be told apart and are removed by the next successful save), are
// flushed to disk and renamed over it: the file is either the old one or the
// complete new one. Only a regular file is replaced: a pipe, a device or a
// folder at the path is refused. A file without write permission is refused. A new file
// gets the mode the umask allows; an existing one keeps its mode. Saves of
// an existing file take its lock: a save in place waits until no other save
// of the file is under way (a save through a temporary file takes the lock
// only when it is free, and never waits). When no temporary file can be made
// in the folder but the file itself may be written, it is rewritten in
// place, only once the disk is known to have room for it (the blocks of the
// whole new content are taken ahead, the holes of a sparse old file
// included; where a rewrite may need new blocks for all it writes, as on a
// copy-on-write disk, the disk must have room for all of it besides), so
// that a full disk refuses the save before an old byte changes.
// On failure `error` holds the reason (the caller names the file); where a
// file was there, it also says whether that file was left as it was.
bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Told when a save in place starts to wait for another program to let go of
// the file, and when it stops waiting (it got the file or gave up), so that
// a window can show it waits instead of looking hung. Called on the thread
// that saves.
class ISaveWaitObserver {
 public:
  virtual ~ISaveWaitObserver() = default;
  virtual void StartsWaiting() = 0;
  // Called again and again while the save waits, between its tries a few
  // milliseconds apart, so that the window can keep painting.
  virtual void StillWaiting() {}
  virtual void StopsWaiting() = 0;
};

// Installs the observer the saves that follow tell (not owned; nullptr takes
// it away) and answers the one it replaces.
ISaveWaitObserver* SetSaveWaitObserver(ISaveWaitObserver* observer);

}  // namespace core
