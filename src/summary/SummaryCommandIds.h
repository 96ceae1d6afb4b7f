#pragma once
// Tovik's own command ids. Some numbers are Velmar's too (32840, 32842)
// with another meaning there; each program's menus carry only its own.
namespace tovik {

constexpr unsigned ID_ALL_STUDENTS_RANKING = 32836;    // 全体学生排名表
constexpr unsigned ID_TOP_N_DISTRIBUTION = 32840;      // 前N名分布情况
constexpr unsigned ID_AVERAGE_COMPARISON = 32841;      // 各科平均分比较表
constexpr unsigned ID_RATES_AND_MAXIMA = 32842;        // 优秀率及格率最高分
constexpr unsigned ID_SUMMARY_BAND_SETTINGS = 32844;   // 统计用分数段设定
constexpr unsigned ID_SCHOOL_AVERAGE_CHART = 32871;    // 同类学校平均分分析
constexpr unsigned ID_DEFINE_GROUPS = 32881;           // 自定义比较学校
constexpr unsigned ID_AVERAGE_COMPARE_CUSTOM = 32882;  // 平均分比较(自分类)

}  // namespace tovik
