/*
 * Implements the out-of-line parts of ByteReader and ByteWriter: slicing and skipping refuse,
 * leaving the cursor unmoved, when too few bytes remain, and every number is appended
 * little-endian.
 */
#include "platform/core/Binary.h"

#include <cstring>
#include <utility>

namespace core {
namespace {

template <typename T>
void WriteLe(std::string& out, T value) {
  char buf[sizeof(T)];
  std::memcpy(buf, &value, sizeof(T));
#if !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
  // On a big-endian host the copied bytes are reversed, so an int32 of 1 becomes 01 00 00 00.
  for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(buf[i], buf[sizeof(T) - 1 - i]);
#endif
  out.append(buf, sizeof(T));
}

}  // namespace

bool ByteReader::ReadBytes(std::size_t count, std::string_view& bytes) {
  if (Remaining() < count) return false;
  // The slice views the reader's data, so it lives only as long as those bytes.
  bytes = m_data.substr(m_pos, count);
  m_pos += count;
  return true;
}

bool ByteReader::Skip(std::size_t count) {
  if (Remaining() < count) return false;
  m_pos += count;
  return true;
}

void ByteWriter::WriteInt32(std::int32_t value) { WriteLe(m_bytes, value); }
void ByteWriter::WriteUInt32(std::uint32_t value) { WriteLe(m_bytes, value); }
void ByteWriter::WriteFloat(float value) { WriteLe(m_bytes, value); }
void ByteWriter::WriteDouble(double value) { WriteLe(m_bytes, value); }
void ByteWriter::WriteBytes(std::string_view bytes) { m_bytes.append(bytes.data(), bytes.size()); }
void ByteWriter::WriteZeros(std::size_t count) { m_bytes.append(count, '\0'); }

}  // namespace core
