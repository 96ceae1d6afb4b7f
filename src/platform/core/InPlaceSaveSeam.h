#pragma once
// A way into the save in place for tests only: they stop the save after any
// of its steps to see what the file holds at that moment, and stand in for
// what the disk says of itself. The programs never set it.
#include <chrono>
#include <functional>
#include <optional>

struct statfs;

namespace core {

// The steps of a save in place, in the order they run.
enum class InPlaceStep {
  Checked,      // the room is known to be there; no byte of the document changed yet
  TailWritten,  // the new bytes beyond the old end, where no space can be reserved ahead
  Written,      // the whole new content, from the first byte
  Truncated,    // the file cut to the new size
  Synced,       // everything flushed to the disk
};

struct InPlaceSaveSeam {
  // Called after each step; answering false stops the save right there, as
  // if the program had ended.
  std::function<bool(InPlaceStep)> afterStep;
  // The disk says it cannot reserve space ahead (as ext2 says).
  bool reserveUnsupported = false;
  // The disk refuses every write of the file's bytes, as a failing one does.
  bool writesFail = false;
  // Closing the file after it was written in place fails, as on a network
  // disk that reports a lost write only then.
  bool closeFails = false;
  // The folder takes no new file (as one the user may not write), so a save
  // of a file that is there goes in place.
  bool folderClosed = false;
  // Changes what the file system tells of itself (its kind, its free room).
  std::function<void(struct statfs&)> fileSystem;
  // How long a save in place waits for another's lock before it gives up,
  // instead of the programs' 20 seconds.
  std::optional<std::chrono::milliseconds> lockWait;
  // Called while a save in place waits for another's lock, after each try
  // that found it taken and before the save gives up (the waiting is
  // already told to the observer).
  std::function<void()> whileWaiting;
};

// The seam the saves that follow use; nullptr takes it away. The seam must
// outlive every save that runs while it is set.
void SetInPlaceSaveSeam(const InPlaceSaveSeam* seam);

}  // namespace core
