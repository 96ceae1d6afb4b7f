#pragma once
// What a file holds when a save in place of `old` by `now` stopped after
// any of its steps (core::InPlaceStep; the file tests hold the writer to
// exactly these): the old document; the new one's tail behind it, where no
// space could be reserved ahead; the new document over the old one's end,
// before the cut; the new document.
#include <functional>
#include <string>
#include <vector>

#include "model/CjTable.h"

inline std::vector<std::string> InPlaceStates(const std::string& old, const std::string& now) {
  std::vector<std::string> states = {old};
  if (now.size() > old.size()) states.push_back(old + now.substr(old.size()));
  if (now.size() < old.size()) states.push_back(now + old.substr(now.size()));
  states.push_back(now);
  return states;
}

// The whole document a state begins with: the version it equals, or the one
// followed by the other's end.
inline const std::string& WholeDocumentOf(const std::string& state, const std::string& a, const std::string& b) {
  if (state == a || state == b) return state;
  return state.compare(0, a.size(), a) == 0 ? a : b;
}

// The ways a teacher changes a class between two saves: more empty rows
// (学生人数 raised), a student added, a longer text.
inline std::vector<std::function<void(CCjTable&)>> ClassChanges() {
  return {
      [](CCjTable& cls) {
        for (int r = 0; r < 20; ++r) cls.AddRow();
      },
      [](CCjTable& cls) {
        cls.AddRow();
        cls.SetText(cls.GetRowCount() - 1, 0, "新生");
        cls.SetText(cls.GetRowCount() - 1, 1, "88");
      },
      [](CCjTable& cls) { cls.m_strHeadTeacher = "这位班主任的名字写得很长"; },
  };
}
