#pragma once
// Little-endian binary reading with a bounds-checked cursor, and writing.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace core {

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : m_data(data) {}

  std::size_t Position() const { return m_pos; }
  std::size_t Remaining() const { return m_data.size() - m_pos; }
  bool AtEnd() const { return m_pos == m_data.size(); }
  // Every byte, read or not.
  std::string_view Data() const { return m_data; }

  // Each returns false, and leaves the cursor where it was, when fewer
  // bytes remain than the value needs.
  // Kept inline: the readers take several numbers for every cell.
  bool ReadInt32(std::int32_t& value) { return ReadLe(value); }
  bool ReadFloat(float& value) { return ReadLe(value); }
  bool ReadDouble(double& value) { return ReadLe(value); }
  bool ReadBytes(std::size_t count, std::string_view& bytes);
  bool Skip(std::size_t count);

 private:
  template <typename T>
  bool ReadLe(T& out) {
    if (Remaining() < sizeof(T)) return false;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&out, m_data.data() + m_pos, sizeof(T));
#else
    unsigned char b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(m_data[m_pos + sizeof(T) - 1 - i]);
    std::memcpy(&out, b, sizeof(T));
#endif
    m_pos += sizeof(T);
    return true;
  }

  std::string_view m_data;
  std::size_t m_pos = 0;
};

class ByteWriter {
 public:
  void WriteInt32(std::int32_t value);
  void WriteUInt32(std::uint32_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteBytes(std::string_view bytes);
  void WriteZeros(std::size_t count);

  const std::string& Bytes() const { return m_bytes; }
  std::string Take() { return std::move(m_bytes); }
  void Reserve(std::size_t n) { m_bytes.reserve(n); }

 private:
  std::string m_bytes;
};

}  // namespace core
