#pragma once
// Where a file reader stopped when it refused a file, in the words of the
// one who filled it (which grade or school, class, row, column), so that a
// teacher can find the damaged part; the byte offset follows for whoever
// looks into the file itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Binary.h"

namespace core {

struct ReadPlace {
  std::size_t m_nOffset = 0;        // byte offset of the item that could not be taken
  std::vector<std::string> m_path;  // the items it lies in, outermost first ("初一年级", "(3)班")
  std::string m_strItem;            // the item itself ("班级数"); empty when unknown

  // "初一年级，(3)班，第2行，第5列（语文）：单元格内容（字节位置 1234）"
  std::string Describe() const;
};

// An enclosing item named by its position (index from 0): ("第%d行", 1) is
// "第2行".
std::string Ordinal(const char* format, int index);
// A column as the grid shows it: its number and, where known, its field's
// name ("第5列（语文）").
std::string ColumnItem(int index, const std::string* fieldName);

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
  void At(const char* item) { At(item, m_in.Position()); }
  // Notes that `item` began at `offset`: a check made only after what
  // follows it was read (a count against the items counted) points back.
  void At(const char* item, std::size_t offset) {
    m_pItem = item;
    m_nItemAt = offset;
  }
  bool Int(std::int32_t& value, const char* item) {
    At(item);
    return m_in.ReadInt32(value);
  }
  // An int32 that must lie in lo..hi; `value` is left alone when it does not.
  bool ReadRange(int& value, std::int32_t lo, std::int32_t hi, const char* item);

  // Whether the document just read ends where the file does; when bytes
  // follow it, notes them as the item (see ReadPlace.cpp for what they may
  // be: never something to take in silence).
  bool AtEnd();

  // Where the last item began and what it was, inside the enclosing items of
  // `path` (outermost first).
  ReadPlace Place(std::vector<std::string> path) const;

  // Notes what a document read whole leaves in doubt (the reader's message)
  // and where. The first doubt is the one said, but one noted as `minor`
  // gives way to a later doubt that is not: lost students or classes matter
  // more than an odd value or a text that held a NUL.
  void NoteDoubt(const char* what, ReadPlace place, bool minor = false);
  // The doubt noted; null when none is.
  const char* Doubt() const { return m_pDoubt; }
  // Whether the doubt said is one not noted as minor: what may have left
  // part of the file unread (students, classes, schools).
  bool DoubtMayLeaveContentUnread() const { return m_pDoubt && !m_bMinorDoubt; }
  // Where a read ended, for the door to say: where it stopped when the file
  // was refused (`here`), where the doubt was found when it was read with
  // one, nowhere when it was read whole.
  ReadPlace Outcome(bool read, ReadPlace here) const;

 private:
  ByteReader m_in;
  const char* m_pItem = "";
  std::size_t m_nItemAt = 0;
  const char* m_pDoubt = nullptr;
  bool m_bMinorDoubt = false;
  ReadPlace m_doubtPlace;
};

}  // namespace core
