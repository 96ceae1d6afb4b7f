#include "model/LengthString.h"

#include <cstdint>

#include "platform/core/Binary.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"

namespace {

// Most stored texts are scores and numbers: they need no conversion at all.
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A NUL shows as nothing and is kept in no stored text.
std::string WithoutNuls(std::string_view s) { return core::ReplaceAll(s, std::string_view("\0", 1), ""); }

void WriteRaw(core::ByteWriter& out, std::string_view bytes) {
  out.WriteInt32(static_cast<std::int32_t>(bytes.size()));
  out.WriteBytes(bytes);
}

}  // namespace

bool FitsLengthString(std::string_view utf8) {
  if (utf8.size() <= kMaxLengthStringBytes) return true;  // GBK never takes more bytes than UTF-8
  return core::GbkLength(utf8) <= kMaxLengthStringBytes;
}

bool WriteLengthString(core::ByteWriter& out, std::string_view utf8) {
  // A NUL shows as nothing in any window and the reader leaves it out:
  // left out here too, what is written is what was shown.
  if (utf8.find('\0') != std::string_view::npos) return WriteLengthString(out, WithoutNuls(utf8));
  if (IsAscii(utf8)) {
    if (utf8.size() <= kMaxLengthStringBytes) {
      WriteRaw(out, utf8);
      return true;
    }
    WriteRaw(out, utf8.substr(0, kMaxLengthStringBytes));
    return false;
  }
  std::string gbk = core::Utf8ToGbk(utf8);
  if (gbk.size() <= kMaxLengthStringBytes) {
    WriteRaw(out, gbk);
    return true;
  }
  WriteRaw(out, core::Utf8ToGbk(core::CutToGbkBytes(utf8, kMaxLengthStringBytes)));
  return false;
}

bool ReadLengthString(core::ByteReader& in, std::string& utf8, bool& heldNul) {
  std::int32_t length = 0;
  if (!in.ReadInt32(length) || length < 0 || static_cast<std::size_t>(length) > kMaxLengthStringBytes) return false;
  std::string_view bytes;
  if (!in.ReadBytes(static_cast<std::size_t>(length), bytes)) return false;
  // GBK uses no NUL inside a character, and an earlier writer stored a NUL
  // of the text as it was, between whole characters: leaving the NULs out
  // of the bytes leaves every character as it was.
  heldNul = bytes.find('\0') != std::string_view::npos;
  const std::string kept = heldNul ? WithoutNuls(bytes) : std::string();
  if (heldNul) bytes = kept;
  if (IsAscii(bytes)) utf8.assign(bytes.data(), bytes.size());
  else utf8 = core::GbkToUtf8(bytes);
  return true;
}

const char* const kTextHeldNul =
    "文件中有文字含有空字符（NUL），读取时已略去，显示的就是保存时写入的内容：可能是旧版本把粘贴进来的空字符一并保存了"
    "，"
    "也可能是文件受损。"
    "请从所示位置起核对各处文字，确认无误后再保存。";
