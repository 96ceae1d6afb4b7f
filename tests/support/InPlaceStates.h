#pragma once
// What a file holds when a save in place of `old` by `now` stopped after
// any of its steps (core::InPlaceStep; the file tests hold the writer to
// exactly these): the old document; the new one's tail behind it, where no
// space could be reserved ahead; the new document over the old one's end,
// before the cut; the new document.
#include <string>
#include <vector>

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
