#pragma once
// Key codes of the grid's keyboard map and the encoding of the "start
// character" that opens an in-place editor.
//
// A start value is either a typed character (its Unicode code point) or a
// key. Keys carry GK_KEY so that a typed '(' (code 40) is never taken for the
// Down key (also 40), nor '!' for Page Up.

constexpr unsigned VK_LBUTTON = 0x01;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_DELETE = 0x2E;

constexpr unsigned GK_KEY = 0x80000000u;
constexpr unsigned StartKey(unsigned vk) { return GK_KEY | vk; }
constexpr bool IsStartKey(unsigned start) { return (start & GK_KEY) != 0; }
constexpr unsigned StartKeyCode(unsigned start) { return start & ~GK_KEY; }

// Keys that end an edit and carry it on into the next cell.
constexpr bool IsNavigationExitKey(unsigned vk) { return vk == VK_TAB || (vk >= VK_PRIOR && vk <= VK_DOWN); }
