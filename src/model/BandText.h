#pragma once
// The score bands written in a subject's band text ("90-80-70-60"): the
// bounds, the column titles of the bands and the students in each band, and
// the check of what a user types as a subject's full score and bands.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bounds written in the band text, highest first, as CheckBandText reads
// them: the bounds above 0 in the order written. A text CheckBandText
// refuses has no bounds: its bands are left out, never guessed at.
std::vector<int> ParseBandText(const std::string& text);

// What is wrong with a band text, typed or stored; "" when it can be read:
// whole numbers, highest first (a bound may equal the one before it), at
// least one of them above 0, separated by one or more "-" (full-width forms
// read as ASCII; dashes before and after them allowed). An empty text
// stands for no bands. Any other separator is refused, not guessed at.
std::string CheckBandText(std::string_view text);

// The stored band texts that cannot be read, said once when a file is
// opened, as unreadable formulas are.
class CUnreadableBands {
 public:
  // `place` names the subject ("一年级 语文"); a text that can be read adds
  // nothing.
  void Check(const std::string& place, const std::string& bands);
  // "" when every text checked can be read.
  std::string Message() const;

 private:
  std::string m_strLines;
};

// A typed full score: a number of 0 or more; none for anything else.
std::optional<double> ReadFullScore(std::string_view typed);
// The message for one typed row of the band settings, naming the subject;
// "" when its full score and band text may be stored.
std::string CheckBandDefinition(const std::string& subject, const std::string& fullScore, const std::string& bands);

// Column titles of the bands: "%d以上", "%d-%d" ..., "%d以下". No bound, no band.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);

// Students in each band, counted by `countInRange(low, high)` (scores from
// low to high, both included): band 0 from the first bound up (high is
// INT_MAX), band k from bound k up to bound k-1 less one, the last band from
// 0 up to the last bound less one. No bound, no band.
std::vector<int> CountBands(const std::vector<int>& bounds, const std::function<int(int low, int high)>& countInRange);
