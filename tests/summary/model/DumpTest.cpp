/*
 * Builds a small summary document through the fixture's helpers and encodes it with
 * EncodeSummaryFile, then checks the exact JSON that DumpSummaryJson gives for it. It also checks
 * the error text for a wrong password, a null password and a truncated file, and that
 * ResaveSummary turns the bytes back into the same bytes.
 */
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"
#include "summary/model/SummaryDump.h"
#include "summary/model/SummaryFile.h"

namespace {

using namespace summaryfile;

class DumpTest : public TovikTest {};

TEST_F(DumpTest, JsonShape) {
  doc.m_nGrade = 10;
  // The quote in the password shows up escaped as \" in the expected JSON.
  doc.m_strPassword = "p\"w";
  doc.m_pFieldSet->AddCopy(*Text("姓名"));
  doc.m_pFieldSet->AddCopy(*Num("总分", 300));
  doc.m_pFieldSet->SetDefaultBands();
  // The backslash in the student name is escaped in the JSON, and the second school has no classes
  // so that an empty "classes" array is covered.
  AddCategory(doc, "省重点中学", {{"汀州第一中学", {{"张\\三", "250.5"}}}, {"汀州第二中学", {}}});
  const std::string bytes = EncodeSummaryFile(doc.m_strPassword, doc.m_nGrade, *doc.m_pFieldSet, doc.m_categories);

  std::string json, error;
  const std::string right = "p\"w";
  ASSERT_TRUE(DumpSummaryJson(bytes, &right, json, error)) << error;
  EXPECT_EQ(
      json,
      "{\"kind\":\"summary\",\"version\":1.1,\"password\":\"p\\\"w\",\"grade\":10,\"fields\":["
      "{\"name\":\"姓名\",\"type\":\"C\",\"width\":8,\"decimals\":0,\"fullScore\":0,\"formula\":\"\",\"bands\":\"\"},"
      "{\"name\":\"总分\",\"type\":\"N\",\"width\":5,\"decimals\":1,\"fullScore\":300,\"formula\":\"\",\"bands\":\"\"}]"
      ","
      "\"totalStudents\":1,\"categories\":[{\"name\":\"省重点中学\",\"schools\":["
      "{\"name\":\"汀州第一中学\",\"classes\":[{\"slot\":-1,\"label\":\"(1)班\",\"headTeacher\":\"班主任\","
      "\"teachers\":[\"老师\",\"老师\"],\"rows\":[{\"selected\":0,\"cells\":[[\"张\\\\三\",0,0],[\"250.5\",0,0]]}]}]},"
      "{\"name\":\"汀州第二中学\",\"classes\":[]}]}]}");

  // A wrong password and a null password both fail with the same "wrong password" text.
  const std::string wrong = "x";
  EXPECT_FALSE(DumpSummaryJson(bytes, &wrong, json, error));
  EXPECT_EQ(error, "wrong password");
  EXPECT_FALSE(DumpSummaryJson(bytes, nullptr, json, error));
  EXPECT_EQ(error, "wrong password");
  // Cutting the bytes down to the first 40 gives the damaged-file message rather than a password
  // error.
  EXPECT_FALSE(DumpSummaryJson(bytes.substr(0, 40), &right, json, error));
  EXPECT_EQ(error, "文件已损坏，无法读取!");

  std::string again;
  ASSERT_TRUE(ResaveSummary(bytes, &right, again, error));
  EXPECT_EQ(again, bytes);
}

}  // namespace
