#pragma once
// Where a file reader stopped when it refused a file. The user sees only the
// reader's message; the place is for whoever looks into the damaged file.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Binary.h"

namespace core {

struct ReadPlace {
  std::size_t m_nOffset = 0;                        // byte offset of the item that could not be taken
  std::vector<std::pair<std::string, int>> m_path;  // the items it lies in, outermost first ("grade", 3)
  std::string m_strItem;                            // the item itself ("class count"); empty when unknown

  // "offset 1234, grade 3, class slot 5, row 2, field 4: cell text"
  std::string Describe() const;
};

// A bounds-checked cursor that notes, before each item it reads, what the
// item is and where it begins, so a reader that gives up can say where.
// Which items enclose it (grade, class, row...) only the reader knows: it
// names them when it asks for the place.
class PlacedReader {
 public:
  explicit PlacedReader(std::string_view bytes) : m_in(bytes) {}

  ByteReader& In() { return m_in; }
  const ByteReader& In() const { return m_in; }

  // Notes that `item` begins here; for items read straight from In().
  void At(const char* item) {
    m_pItem = item;
    m_nItemAt = m_in.Position();
  }
  bool Int(std::int32_t& value, const char* item) {
    At(item);
    return m_in.ReadInt32(value);
  }
  // An int32 that must lie in lo..hi; `value` is left alone when it does not.
  bool ReadRange(int& value, std::int32_t lo, std::int32_t hi, const char* item);

  // Where the last item began and what it was, inside the enclosing items of
  // `path` (outermost first) whose index is not negative.
  ReadPlace Place(std::initializer_list<std::pair<const char*, int>> path) const;

 private:
  ByteReader m_in;
  const char* m_pItem = "";
  std::size_t m_nItemAt = 0;
};

}  // namespace core
