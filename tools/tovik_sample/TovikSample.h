#pragma once
// Tovik's sample summary file, the one a new user opens from the start
// dialog: a 高三年级 summary of five invented schools in the two built-in
// categories, whose classes come from Velmar grade files made the way a
// teacher would make them (总分 by its formula, 名次 by "=index(总分)", the
// ranks that saving computes), and ranked across all students as Tovik's
// "全体学生排名表" ranks them. Everything is derived from a fixed seed, so
// the file comes out the same, byte for byte, every time.
#include <string>

// Writes the sample to `path`; false with `error` set when it cannot.
bool WriteTovikSample(const std::string& path, std::string& error);
