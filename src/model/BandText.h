#pragma once
// The score bands written in a subject's band text ("90-80-70-60"): the
// bounds, the column titles of the bands and the students in each band, and
// the check of what a user types as a subject's full score and bands.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CFieldRecord;

// Bounds written in the band text, highest first: every piece between
// dashes whose integer value is positive, in the order written. Full-width
// digits and dashes (an input method's) read as their ASCII forms.
std::vector<int> ParseBandText(const std::string& text);

// What is wrong with a typed band text, "" when it may be stored: whole
// numbers, highest first, at least one of them above 0, separated by one or
// more "-" (full-width forms read as ASCII; dashes before and after them
// allowed). An empty text stands for no bands. Any other separator is
// refused, not guessed at.
std::string CheckBandText(std::string_view text);
// The message for one typed row of the band settings of `field`, naming the
// subject; "" when its full score and band text may be stored. The full
// score passes CheckFullScore, unless the row still shows the stored one
// (FormatFullScore), which is no typing to judge; `fullScore` receives what
// to store. A band text kept as it was is no typing either: pass "".
std::string CheckBandDefinition(const CFieldRecord& field, const std::string& typedFullScore, const std::string& bands,
                                double& fullScore);

// Column titles of the bands: "%d以上", "%d-%d" ..., "%d以下". No bound, no band.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);

// Students in each band, counted by `countInRange(low, high)` (scores from
// low to high, both included): band 0 from the first bound up (high is
// INT_MAX), band k from bound k up to bound k-1 less one, the last band from
// 0 up to the last bound less one. No bound, no band.
std::vector<int> CountBands(const std::vector<int>& bounds, const std::function<int(int low, int high)>& countInRange);
