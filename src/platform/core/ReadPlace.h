#pragma once
// Where a file reader stopped when it refused a file. The user sees only the
// reader's message; the place is for whoever looks into the damaged file.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace core {

struct ReadPlace {
  std::size_t m_nOffset = 0;                        // byte offset of the item that could not be taken
  std::vector<std::pair<std::string, int>> m_path;  // the items it lies in, outermost first ("grade", 3)
  std::string m_strItem;                            // the item itself ("class count"); empty when unknown

  // "offset 1234, grade 3, class slot 5, row 2, field 4: cell text"
  std::string Describe() const;
};

}  // namespace core
