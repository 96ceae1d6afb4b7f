/*
 * Maps the document's selected tree item to the category, school or class that owns it and builds
 * that node's table. The document's table title is set on the way.
 */
#include "summary/NodeTable.h"

#include "model/CjTable.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

std::unique_ptr<CCjTable> SchoolNode(CMyDoc& doc, const CSchool& school) {
  doc.m_strTableTitle = school.m_strName + CMyDoc::GradeName(doc.m_nGrade) + "成绩分析表";
  std::unique_ptr<CCjTable> table = school.BuildRankedTable();
  if (table) table->m_strOrigin = "inschool";
  return table;
}

std::unique_ptr<CCjTable> ClassNode(CMyDoc& doc, const CSchool& school, const CCjTable& cls) {
  doc.m_strTableTitle = school.m_strName + CMyDoc::GradeName(doc.m_nGrade) + cls.m_strLabel + "成绩表";
  auto table = std::make_unique<CCjTable>();
  table->m_strOrigin = "inschool";
  table->CopyTable(cls);
  return table;
}

}  // namespace

void** FindNodeItem(CMyDoc& doc, const void* item) {
  // A null item returns at once, so it never matches a node whose own item is still null.
  if (!item) return nullptr;
  for (const auto& category : doc.m_categories) {
    // The returned pointer is the node's own field. It stays valid while the node lives, and
    // reading it after a refill gives the node's new item.
    if (category->m_hTreeItem == item) return &category->m_hTreeItem;
    for (CSchool* school : category->m_schools) {
      if (school->m_hTreeItem == item) return &school->m_hTreeItem;
      for (const auto& cls : school->m_classes)
        if (cls->m_hTreeItem == item) return &cls->m_hTreeItem;
    }
  }
  return nullptr;
}

std::unique_ptr<CCjTable> BuildNodeTable(CMyDoc& doc) {
  void* const selected = doc.m_hSelItem;
  if (!selected) return nullptr;
  // The search goes through each category, then its schools, then their classes, and the first
  // node whose item matches wins. A category's merged table is marked outschool; school and class
  // tables are marked inschool.
  for (const auto& category : doc.m_categories) {
    if (category->m_hTreeItem == selected) {
      doc.m_strTableTitle = category->m_strName + CMyDoc::GradeName(doc.m_nGrade) + "成绩分析表";
      std::unique_ptr<CCjTable> table = category->BuildMergedTable();
      if (table) table->m_strOrigin = "outschool";
      return table;
    }
    for (const CSchool* school : category->m_schools) {
      if (school->m_hTreeItem == selected) return SchoolNode(doc, *school);
      for (const auto& cls : school->m_classes)
        if (cls->m_hTreeItem == selected) return ClassNode(doc, *school, *cls);
    }
  }
  return nullptr;
}

}  // namespace tovik
