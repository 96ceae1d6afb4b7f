#pragma once
// The table the main view shows for the selected tree item: a copy of one
// class, the ranked students of one school or the merged students of one
// category. Sets the document's table title as it goes.
#include <memory>

class CCjTable;

namespace tovik {

class CMyDoc;

// Where the category, school or class whose tree item is `item` keeps its
// item: after the tree is filled again, it holds the node's new item. Null
// when no node has that item.
void** FindNodeItem(CMyDoc& doc, const void* item);

// Null when the selection matches nothing (the title stays) or the school
// or category has no field named "总分" (the title is set).
std::unique_ptr<CCjTable> BuildNodeTable(CMyDoc& doc);

}  // namespace tovik
