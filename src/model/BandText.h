#pragma once
// The score bands written in a subject's band text ("90-80-70-60"): the
// bounds, the column titles of the bands and the students in each band, and
// the check of what a user types as a subject's full score and bands.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CFieldRecord;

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

// The message for one typed row of the band settings of `field`, naming the
// subject; "" when its full score and band text may be stored. The full
// score passes CheckFullScore, unless the row still shows the stored one
// (FormatFullScore), which is no typing to judge; `fullScore` receives what
// to store. A band text, kept or new, is read as CheckBandText reads it.
std::string CheckBandDefinition(const CFieldRecord& field, const std::string& typedFullScore, const std::string& bands,
                                double& fullScore);

// Column titles of the bands: "%d以上", "%d-%d" ..., "%d以下". No bound, no band.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);

// Students in each band, counted by `countInRange(low, high)` (scores from
// low to high, both included): band 0 from the first bound up (high is
// INT_MAX), band k from bound k up to bound k-1 less one, the last band from
// 0 up to the last bound less one. No bound, no band.
std::vector<int> CountBands(const std::vector<int>& bounds, const std::function<int(int low, int high)>& countInRange);
