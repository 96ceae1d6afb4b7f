#include "platform/core/Binary.h"

#include <cstring>

namespace core {
namespace {

template <typename T>
bool ReadLe(std::string_view data, std::size_t& pos, T& out)
{
    if (data.size() - pos < sizeof(T))
        return false;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    if constexpr (sizeof(T) == 4) {
        std::uint32_t v32 = static_cast<std::uint32_t>(v);
        std::memcpy(&out, &v32, 4);
    } else {
        std::memcpy(&out, &v, 8);
    }
    pos += sizeof(T);
    return true;
}

template <typename T>
void WriteLe(std::string& out, T value)
{
    std::uint64_t v = 0;
    if constexpr (sizeof(T) == 4) {
        std::uint32_t v32;
        std::memcpy(&v32, &value, 4);
        v = v32;
    } else {
        std::memcpy(&v, &value, 8);
    }
    char buf[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        buf[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(buf, sizeof(T));
}

}  // namespace

bool ByteReader::ReadInt32(std::int32_t& value) { return ReadLe(m_data, m_pos, value); }
bool ByteReader::ReadUInt32(std::uint32_t& value) { return ReadLe(m_data, m_pos, value); }
bool ByteReader::ReadFloat(float& value) { return ReadLe(m_data, m_pos, value); }
bool ByteReader::ReadDouble(double& value) { return ReadLe(m_data, m_pos, value); }

bool ByteReader::ReadBytes(std::size_t count, std::string_view& bytes)
{
    if (Remaining() < count)
        return false;
    bytes = m_data.substr(m_pos, count);
    m_pos += count;
    return true;
}

bool ByteReader::Skip(std::size_t count)
{
    if (Remaining() < count)
        return false;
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
