// The static page of one class ("生成网页文件").
#include <string>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"

namespace {

// Names and cell texts are typed by users: a "<" or "&" in a name must not
// break the page, so every text goes out escaped.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The pages have always been written through a text-mode stream, which turns
// every LF into CR LF; the lines were written ending in CR LF, so they reach
// the file as CR CR LF. Existing sites link and compare these files, so the
// bytes stay as they were. GBK trail bytes are never CR or LF.
std::string TextModeLineEnds(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string CCjTable::BuildHtmlPage() const {
  const std::string gradeName = m_pGrade ? m_pGrade->m_strName : std::string();
  const int fields = GetFieldCount();
  std::string page;
  page += "<html><head><title>学生成绩表</title></head>\r\n";
  page += "<body>\r\n";
  page +=
      "<p align=center><font size=6 face=黑体>" + Escape(gradeName) + Escape(m_strLabel) + "学生成绩表</font></p>\r\n";
  page += "<table width=85% border=0 align=center bgcolor=#000000>\r\n";
  page += "  <tr bgcolor=#999999 height=23>\r\n";
  for (int c = 0; c < fields; ++c)
    page +=
        "    <td> <div align=center><font color=#FF0000>" + Escape(GetField(c)->m_szName) + "</font></div></td>\r\n";
  page += "\t</tr>\r\n";
  for (int r = 0; r < GetRowCount(); ++r) {
    page += "  <tr bordercolor=#FFFFFF bgcolor=#FFCCFF>\r\n";
    for (int c = 0; c < fields; ++c) page += "    <td> <div align=center>" + Escape(GetText(r, c)) + "</div></td>\r\n";
    page += "  </tr>\r\n";
  }
  page += "</table></body></html>";
  return TextModeLineEnds(core::Utf8ToGbk(page));
}

int CCjTable::ExportHtml(const std::string& path, std::string* error) const {
  return core::SaveFileAtomically(path, BuildHtmlPage(), error) ? 1 : 0;
}
