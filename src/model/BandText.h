#pragma once
// The score bands written in a subject's band text ("90-80-70-60"): the
// bounds, the column titles of the bands and the students in each band.
#include <functional>
#include <string>
#include <vector>

// Bounds written in the band text, highest first: every piece between
// dashes whose integer value is positive, in the order written.
std::vector<int> ParseBandText(const std::string& text);

// Column titles of the bands: "%d以上", "%d-%d" ..., "%d以下". No bound, no band.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);

// Students in each band, counted by `countInRange(low, high)` (scores from
// low to high, both included): band 0 from the first bound up (high is
// INT_MAX), band k from bound k up to bound k-1 less one, the last band from
// 0 up to the last bound less one. No bound, no band.
std::vector<int> CountBands(const std::vector<int>& bounds, const std::function<int(int low, int high)>& countInRange);
