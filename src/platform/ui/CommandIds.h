/*
 * The ids fall into two blocks: standard commands from 57600 to 57681, and the programs' own from
 * 32777 to 32861, so no own id lands in the recent-file range. The numbers are not consecutive,
 * and a skipped number is not an id here. FIRST/LAST pairs are inclusive, matching CCmdTarget's
 * range handlers.
 */
#pragma once
// Command ids of the menus, toolbars, accelerators and context menus. The
// numbers are the ones the programs have always used; the recent-file and
// score-band items occupy ranges.

// Standard commands.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
// 57616 through 57631 inclusive gives 16 ids; the first serves as both the placeholder and the
// first entry.
constexpr unsigned ID_FILE_MRU_FIRST = 57616;  // "最近文件" placeholder and entry 1
constexpr unsigned ID_FILE_MRU_LAST = 57631;
constexpr unsigned ID_EDIT_CLEAR = 57632;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;

// Velmar's own commands.
constexpr unsigned ID_IMPORT_CLASSES = 32777;
constexpr unsigned ID_EXPORT_EXCEL = 32778;
constexpr unsigned ID_NEW_CLASS = 32780;
constexpr unsigned ID_DELETE_CLASS = 32781;
constexpr unsigned ID_FILL_SERIES_DOWN = 32784;
constexpr unsigned ID_INSERT_ROW = 32785;
constexpr unsigned ID_APPEND_ROW = 32787;
// Used by both StudentRowMenu and TemplateRowMenu. The template editor has its own ids for
// inserting rows, but deletes a row through this one.
constexpr unsigned ID_DELETE_ROW = 32788;
constexpr unsigned ID_CLASS_ANALYSIS_SETTINGS = 32795;
// The analysis template editor's row and column menus.
constexpr unsigned ID_INSERT_ROW_BEFORE = 32796;
constexpr unsigned ID_INSERT_ROW_AFTER = 32797;
// Together with the id before it and ID_DELETE_COLUMN, this fills TemplateColumnMenu.
constexpr unsigned ID_INSERT_COLUMN_BEFORE = 32798;
constexpr unsigned ID_INSERT_COLUMN_AFTER = 32799;
constexpr unsigned ID_DELETE_COLUMN = 32800;
// This id, the three after it, and the move ids 32807 and 32808 make up FieldMenu, the class
// grid's subject-heading menu.
constexpr unsigned ID_DELETE_FIELD = 32801;
constexpr unsigned ID_INSERT_FIELD_BEFORE = 32802;
constexpr unsigned ID_INSERT_FIELD_AFTER = 32803;
constexpr unsigned ID_MODIFY_FIELD = 32804;
constexpr unsigned ID_CLASS_ANALYSIS = 32805;
constexpr unsigned ID_CLASS_PROPERTIES = 32806;
constexpr unsigned ID_MOVE_FIELD_LEFT = 32807;
constexpr unsigned ID_MOVE_FIELD_RIGHT = 32808;
constexpr unsigned ID_SUBJECT_ANALYSIS_SETTINGS = 32812;
constexpr unsigned ID_SUBJECT_ANALYSIS = 32813;
constexpr unsigned ID_SORT_ASCENDING = 32814;
constexpr unsigned ID_SORT_DESCENDING = 32815;
constexpr unsigned ID_LIST_BY_CONDITION = 32816;
constexpr unsigned ID_CUSTOM_QUERY = 32817;
constexpr unsigned ID_RANKING_TABLE = 32818;
constexpr unsigned ID_REPORT_CARD = 32820;
constexpr unsigned ID_SELECT_STUDENTS = 32823;
constexpr unsigned ID_CLEAR_ALL_GRADES = 32824;
constexpr unsigned ID_STORE_CLASSES_SEPARATELY = 32825;
constexpr unsigned ID_SET_PASSWORD = 32826;
constexpr unsigned ID_SELECTED_RANKING = 32827;
constexpr unsigned ID_TEACHER_ANALYSIS = 32828;
constexpr unsigned ID_TEACHER_ANALYSIS_SETTINGS = 32829;
constexpr unsigned ID_TEACHERS = 32831;
constexpr unsigned ID_QUERY_WEBSITE = 32832;
constexpr unsigned ID_SYSTEM_HELP = 32833;
constexpr unsigned ID_HTML_PAGES = 32834;
constexpr unsigned ID_REGROUP_CLASSES = 32835;
constexpr unsigned ID_BAND_SETTINGS = 32837;
constexpr unsigned ID_TOP_N = 32838;
constexpr unsigned ID_AVERAGE_CHART = 32839;
constexpr unsigned ID_KEY_SOUND = 32840;
constexpr unsigned ID_GRADE_INPUT = 32842;
// 32846 through 32861 inclusive gives 16 ids, which is room for 16 subjects' band-report items.
constexpr unsigned ID_BAND_REPORT_FIRST = 32846;  // one item per subject
constexpr unsigned ID_BAND_REPORT_LAST = 32861;
