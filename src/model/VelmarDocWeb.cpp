// The "网络服务" commands: class pages and the grade-query web site of every
// grade that has classes, written below the start-up directory.
#include <string>

#include "model/ClassRecalc.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"

namespace {

void Message(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }

// What is published agrees with the formulas: a class that no grid has shown
// since its scores changed is recalculated first.
void RecalcBeforePublishing(CMyDoc& doc) {
  bool changed = false;
  for (const auto& grade : doc.m_grades)
    if (grade->m_nClassCount > 0 && formula::RecalcGrade(*grade)) changed = true;
  if (!changed) return;
  doc.m_bModified = 1;
  doc.RefreshView();
}

}  // namespace

int CMyDoc::OnHtmlPages(const std::string& startDir) {
  RecalcBeforePublishing(*this);
  int published = 0;
  for (const auto& grade : m_grades) {
    if (grade->m_nClassCount == 0) continue;
    published = 1;
    const std::string folder = startDir + "/" + grade->m_strName + "web";
    // A folder that cannot be made is the cause every page fails for, not
    // the missing folder the pages then meet.
    std::string failed, reason;
    core::MakeFolder(folder, &reason);
    // A page that cannot be written is named, so that the folder message
    // never claims pages that are not there.
    for (int slot = 0; slot < CGradeCj::kSlots; ++slot) {
      const CCjTable* cls = grade->GetClass(slot);
      if (!cls) continue;
      const std::string page = folder + "/" + cls->m_strLabel + ".html";
      std::string error;
      if (!cls->ExportHtml(page, &error)) {
        failed += page + "\n\r";
        if (reason.empty()) reason = error;
      }
    }
    if (failed.empty()) Message("成绩网页文件己保存到\n\r" + folder + "\n\r文件夹下");
    else Message("以下成绩网页文件未能保存:\n\r" + failed + "错误信息:" + reason);
  }
  return published;
}

int CMyDoc::OnQueryWebsite(const std::string& startDir, const std::string& templateDir) {
  RecalcBeforePublishing(*this);
  int published = 0;
  for (const auto& grade : m_grades) {
    if (grade->m_nClassCount <= 0) continue;
    published = 1;
    grade->MakeQueryWebsite(startDir, templateDir);
  }
  return published;
}
