/*
 * Prepares the regroup dialog's key selection. SampleBytes converts the sample to GBK and splits
 * it into characters, so that each byte gets one check box. KeyRange then reduces the ticked boxes
 * to a start position and a length.
 */
#include "reports/core/Regroup.h"

#include "platform/core/Gbk.h"

namespace regroup {

std::vector<std::string> SampleBytes(const std::string& sample) {
  const std::string gbk = core::Utf8ToGbk(sample);
  std::vector<std::string> shown;
  std::size_t i = 0;
  while (i < gbk.size()) {
    const unsigned char lead = static_cast<unsigned char>(gbk[i]);
    const unsigned char next = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    std::size_t len = static_cast<std::size_t>(core::GbkCharLength(lead, next));
    // A length the GBK helper rejects, or a lead byte with its second byte missing, is taken as a
    // single byte, so the loop always moves forward.
    if (len < 1 || i + len > gbk.size()) len = 1;
    shown.push_back(core::GbkToUtf8(gbk.substr(i, len)));
    // Empty entries keep one entry per byte, so index i of the result is byte i of the GBK text.
    for (std::size_t k = 1; k < len; ++k) shown.emplace_back();
    i += len;
  }
  return shown;
}

bool KeyRange(const std::vector<bool>& ticked, int& start, int& length) {
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < ticked.size(); ++i)
    if (ticked[i]) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  if (first < 0) return false;
  start = first;
  // Example: ticks at positions 2 and 4 give start 2 and length 3.
  length = last - first + 1;
  return true;
}

}  // namespace regroup
