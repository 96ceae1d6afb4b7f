/*
 * Each grid's right-button menu is built as a CMenuSpec: a number, a name, and its items in order,
 * each item a command id with its caption. An item with id 0 and no caption sits between groups in
 * FieldMenu and StudentRowMenu.
 */
#include "platform/ui/ContextMenus.h"

#include "platform/ui/CommandIds.h"

CMenuSpec FieldMenu() {
  return {149,
          "FieldOption",
          {{ID_DELETE_FIELD, "删除科目"},
           {ID_INSERT_FIELD_BEFORE, "插入科目(在前面)"},
           {ID_INSERT_FIELD_AFTER, "插入科目(在后面)"},
           {ID_MODIFY_FIELD, "修改科目"},
           {0, ""},
           {ID_MOVE_FIELD_LEFT, "科目左移"},
           {ID_MOVE_FIELD_RIGHT, "科目右移"}}};
}

CMenuSpec StudentRowMenu() {
  return {137,
          "_POPUP_",
          {{ID_FILL_SERIES_DOWN, "向下序列填充"}, {0, ""}, {ID_INSERT_ROW, "插入一行"}, {ID_DELETE_ROW, "删除本行"}}};
}

CMenuSpec TemplateColumnMenu() {
  return {
      148,
      "COL_OPTION",
      {{ID_INSERT_COLUMN_BEFORE, "插入列(前)"}, {ID_INSERT_COLUMN_AFTER, "插入列(后)"}, {ID_DELETE_COLUMN, "删除列"}}};
}

// This menu deletes with the same ID_DELETE_ROW as StudentRowMenu, so whichever target answers
// that id does the deleting.
CMenuSpec TemplateRowMenu() {
  return {147,
          "ROW_OPTION",
          {{ID_INSERT_ROW_BEFORE, "插入行(前)"}, {ID_INSERT_ROW_AFTER, "插入行(后)"}, {ID_DELETE_ROW, "删除行"}}};
}
