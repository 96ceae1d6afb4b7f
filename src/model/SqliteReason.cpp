/*
 * Maps an SQLite result code to a short Chinese reason, reusing the file-error wording for disk,
 * I/O, memory and permission causes.
 */
#include "model/SqliteReason.h"

#include <sqlite3.h>

#include <cerrno>

#include "platform/core/FileIo.h"
#include "platform/core/Number.h"

std::string SqliteReason(int code) {
  // Masking with 0xff reduces an extended code to its primary code, so SQLITE_IOERR_READ falls
  // under SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_FULL: return core::FileErrorReason(ENOSPC);
    case SQLITE_IOERR: return core::FileErrorReason(EIO);
    case SQLITE_NOMEM: return core::FileErrorReason(ENOMEM);
    case SQLITE_PERM:
    case SQLITE_AUTH: return core::FileErrorReason(EACCES);
    case SQLITE_READONLY: return "数据库文件是只读的";
    case SQLITE_CANTOPEN: return "无法打开数据库文件";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "数据库正被其他程序使用";
    case SQLITE_NOTADB: return "这不是数据库文件";
    case SQLITE_CORRUPT: return "数据库文件已损坏";
    case SQLITE_TOOBIG: return "数据太长，数据库存不下";
    case SQLITE_CONSTRAINT: return "数据不符合数据库表的规定";
    case SQLITE_ERROR: return "数据库不接受这项操作";
    // The full code is printed, not the masked one.
    default: return "数据库出错（错误码 " + core::FormatInt(code) + "）";
  }
}
