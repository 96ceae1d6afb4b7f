#include "model/FormulaEngine.h"

#include <gtest/gtest.h>

#include "model/GradeFormulaFixture.h"

using namespace formula;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One row: 语文 85, 数学 90.5, 英语 empty, 总分 250.
class FormulaRowTest : public ::testing::Test {
 protected:
  std::unique_ptr<CCjTable> table =
      MakeTable(GradeFields(), {{"001", "张三", "85", "90.5", "", "250"}, {"002", "李四", "", "", "", "100"}});
  CCjTableRowSource source{*table};
  CFormulaEngine engine{source};
};

TEST(OperatorTest, IndexAndPrecedenceTable) {
  const std::string ops = "+-*/()#";
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetOperatorIndex(ops[static_cast<std::size_t>(i)]), i);
  EXPECT_EQ(GetOperatorIndex('x'), -1);
  EXPECT_EQ(GetOperatorIndex('\0'), -1);
  EXPECT_STREQ(g_operatorPrecedence[4], "<<<<<= ");
  EXPECT_STREQ(g_operatorPrecedence[6], "<<<<< =");
}

TEST(OperatorTest, ApplyOperator) {
  double out = -1;
  EXPECT_TRUE(ApplyOperator(7, '/', 0.0, &out));
  EXPECT_EQ(out, 0.0);
  EXPECT_TRUE(ApplyOperator(7, '-', 10, &out));
  EXPECT_EQ(out, -3.0);
  out = 5;
  EXPECT_FALSE(ApplyOperator(7, '%', 2, &out));
  EXPECT_EQ(out, 5.0);
}

TEST(OperatorTest, ApplyOperatorTextTable) {
  struct Case {
    const char* left;
    char op;
    const char* right;
    const char* expected;
  };
  const Case cases[] = {
      {"3", '+', "4", "7.0000000000"},
      {"", '+', "", ""},
      {"", '+', "4", "4.0000000000"},
      {"", '*', "4", ""},
      {"4", '*', "", ""},
      {"", '/', "4", ""},
      {"4", '/', "", "0.0000000000"},
      {"4", '/', "0", "0.0000000000"},
      {"", '-', "", "0.0000000000"},
      {"0", '*', "-5", "0.0000000000"},
      {"abc", '+', "2", "2.0000000000"},
      {"9999999", '+', "1", "10000000.0000000000"},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_TRUE(ApplyOperatorText(c.left, c.op, c.right, out)) << c.left << c.op << c.right;
    EXPECT_EQ(out, c.expected) << c.left << c.op << c.right;
  }
  // An unknown operator and a result wider than an operand leave the output.
  std::string out = "old";
  EXPECT_FALSE(ApplyOperatorText("1", '%', "2", out));
  EXPECT_FALSE(ApplyOperatorText("99999999", '+', "1", out));
  EXPECT_EQ(out, "old");
}

TEST(FormulaKindTest, KindsAndRankName) {
  struct Case {
    const char* formula;
    FormulaKind kind;
    const char* rankName;
  };
  const Case cases[] = {
      {"=index(总分)", FormulaKind::Rank, "总分"},
      {" = index( 总分 ) )", FormulaKind::Rank, "总分"},
      {"=if(总分>=240,\"优秀\",\"良\")", FormulaKind::Conditional, ""},
      {"=语文+数学", FormulaKind::Expression, ""},
      {"=", FormulaKind::Expression, ""},
      {"语文+数学", FormulaKind::None, ""},
      {"", FormulaKind::None, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFormulaKind(c.formula), c.kind) << c.formula;
    EXPECT_EQ(RankFieldName(c.formula), c.rankName) << c.formula;
  }
}

TEST_F(FormulaRowTest, ExpressionTable) {
  struct Case {
    const char* expr;
    const char* expected;
  };
  const Case cases[] = {
      {"语文+数学", "175.5000000000"},
      {"语文+数学+英语", "175.5000000000"},  // an empty score adds nothing
      {"英语+英语", ""},                     // no score at all: no total
      {"英语*语文", ""},
      {"英语/3", ""},
      {"语文/英语", "0.0000000000"},
      {"语文/0", "0.0000000000"},
      {"10-2-3", "5.0000000000"},
      {"2+3*4", "14.0000000000"},
      {"(2+3)*4", "20.0000000000"},
      {"24/4/2", "3.0000000000"},
      {"(语文+数学)/2", "87.7500000000"},
      {"语文", "85"},
      {"数学", "90.5"},
      {"物理+1", "1.0000000000"},  // neither field nor number reads 0
      {"85.5", "85.5"},
      // Every ordered pair of the four operators.
      {"8+4+2", "14.0000000000"},
      {"8+4-2", "10.0000000000"},
      {"8+4*2", "16.0000000000"},
      {"8+4/2", "10.0000000000"},
      {"8-4+2", "6.0000000000"},
      {"8-4-2", "2.0000000000"},
      {"8-4*2", "0.0000000000"},
      {"8-4/2", "6.0000000000"},
      {"8*4+2", "34.0000000000"},
      {"8*4-2", "30.0000000000"},
      {"8*4*2", "64.0000000000"},
      {"8*4/2", "16.0000000000"},
      {"8/4+2", "4.0000000000"},
      {"8/4-2", "0.0000000000"},
      {"8/4*2", "4.0000000000"},
      {"8/4/2", "1.0000000000"},
  };
  for (const Case& c : cases) {
    std::string result = "old";
    EXPECT_TRUE(engine.EvaluateExpression(0, c.expr, result)) << c.expr;
    EXPECT_EQ(result, c.expected) << c.expr;
  }
}

TEST_F(FormulaRowTest, MalformedExpressionsFailAndWriteNothing) {
  const std::string cases[] = {
      "(1+2",
      "1+2)",
      "1+",
      "+1",
      "-1",
      "1++2",
      "",
      "()",
      "(1)2",
      "1(2)",
      "1#2",
      "1+#",
      "99999999+1",            // intermediate result of 20 characters
      "12345678901234567890",  // operand of 20 characters
      Repeat("1(", 30) + "1",  // 31 operands pending
  };
  for (const std::string& expr : cases) {
    std::string result = "old";
    EXPECT_FALSE(engine.EvaluateExpression(0, expr, result)) << expr;
    EXPECT_EQ(result, "old") << expr;
  }
}

TEST(FormulaEntryTest, FullWidthPunctuationBecomesAscii) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"=if(总分>=600，“优秀”，“良”)", "=if(总分>=600,\"优秀\",\"良\")"},
      {"=（语文+数学）/2", "=(语文+数学)/2"},
      {"＝语文＋数学－英语×2÷4＊1／1", "=语文+数学-英语*2/4*1/1"},
      {"=if(语文≥90且数学≤60或英语＞1或英语＜2或英语＝3,＂A＂,＂B＂)",
       "=if(语文>=90且数学<=60或英语>1或英语<2或英语=3,\"A\",\"B\")"},
      {"=if(语文≧90,1,if(语文≦60,2,3))", "=if(语文>=90,1,if(语文<=60,2,3))"},
      {"=if(语文>=90,“优（甲），好”,\"良\")", "=if(语文>=90,\"优（甲），好\",\"良\")"},  // quoted texts stay
      {"=if(语文>=90,“优”,“良”)", "=if(语文>=90,\"优\",\"良\")"},  // quotes its only full-width forms
      {"=index（总分）", "=index(总分)"},
      {"语文", "语文"},
      {"", ""},
  };
  const std::vector<std::string> fields = {"语文", "数学", "英语", "总分"};
  for (const Case& c : cases) EXPECT_EQ(ReadFormulaText(c.typed, fields), c.stored) << c.typed;
}

// A name the grade holds is read as it is written, the longest first, before
// any full-width form; outside names and quoted texts the full-width digits,
// operators, brackets, point and percent sign read as ASCII.
TEST(FormulaEntryTest, NamesWinOverTheFullWidthReading) {
  const std::vector<std::string> fields = {"语文", "数学", "数学（文）", "物理", "物理２", "英语Ａ", "总分", "８０"};
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"=语文+数学（文）+物理２+英语Ａ", "=语文+数学（文）+物理２+英语Ａ"},
      {"=（语文+数学（文））／２", "=(语文+数学（文）)/2"},
      {"=物理+物理２＋１０", "=物理+物理２+10"},
      {"=物理２*物理", "=物理２*物理"},
      {"=语文+数学+１０", "=语文+数学+10"},
      {"=（语文+数学）／２", "=(语文+数学)/2"},
      {"=if(语文>=９０,\"优\",\"\")", "=if(语文>=90,\"优\",\"\")"},
      {"=if（数学（文）＞＝９０，“优（甲）２”，“”）", "=if(数学（文）>=90,\"优（甲）２\",\"\")"},
      {"=index（物理２）", "=index(物理２)"},
      {"=数学 （文）＋１", "=数学 （文）+1"},  // a blank typed inside a name
      {"=数学（理）+1", "=数学(理)+1"},        // no field of that name
      {"=物理２３", "=物理23"},                // nor of this one
      {"=总分*８０＋９０", "=总分*８０+90"},   // a field may be called ８０
      {"数学（文）＞＝８５．５　且 物理２<６０", "数学（文）>=85.5 且 物理２<60"},
      {"数学（文）>=90且物理２<60", "数学（文）>=90且物理２<60"},  // a name right after 且
      {"物理２<60或数学（文）>=90", "物理２<60或数学（文）>=90"},  // and after 或
      {"count（数学（文）>=９０）", "count(数学（文）>=90)"},
      {"sum(数学（文）)", "sum(数学（文）)"},
      {"count(分数>=满分*８０％)", "count(分数>=满分*80%)"},
      {"语文<－５", "语文<-5"},
  };
  for (const Case& c : cases) {
    const std::string read = ReadFormulaText(c.typed, fields);
    EXPECT_EQ(read, c.read) << c.typed;
    EXPECT_EQ(ReadFormulaText(read, fields), read) << c.typed;
  }
  // Without names of the grade every full-width form reads as ASCII.
  EXPECT_EQ(ReadFormulaText("=数学（文）+物理２", {}), "=数学(文)+物理2");
}

// One index serves every formula of a grade: among thousands of names that
// share their first characters the longest whole name still wins, a name
// holding a blank matches only where the blank is typed, and a repeated
// name is found as well.
TEST(FormulaEntryTest, OneNameIndexServesManyFields) {
  std::vector<std::string> fields;
  for (int k = 1; k <= 2000; ++k) fields.push_back("科目（" + std::to_string(k) + "）");
  for (const char* name : {"语 文（甲）", "物理", "物理２", "科目（7）", "科目"}) fields.push_back(name);
  const CFieldNameIndex index(fields);
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"=科目（12）＋科目（1）＋科目（2000）", "=科目（12）+科目（1）+科目（2000）"},
      {"=科目（2001）＋科目（1２）", "=科目(2001)+科目(12)"},  // no field of either name
      {"=科目 （7）×２", "=科目 （7）*2"},                     // a blank typed inside a name
      {"=科目＋物理２－物理", "=科目+物理２-物理"},
      {"=语 文（甲）＋１", "=语 文（甲）+1"},
      {"=语文（甲）＋１", "=语文(甲)+1"},
      {"科目（3）>=90且科目（4）<60", "科目（3）>=90且科目（4）<60"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFormulaText(c.typed, index), c.read) << c.typed;
    EXPECT_EQ(ReadFormulaText(c.typed, fields), c.read) << c.typed;
  }
}

// Typed with full-width digits and operators, a formula is accepted by the
// grade's check once it is read.
TEST(FormulaEntryTest, FullWidthFormulasReadThenPassTheCheck) {
  const std::vector<std::string> fields = {"语文", "数学", "数学（文）", "物理２", "英语Ａ", "总分"};
  const char* typed[] = {
      "=语文+数学+１０",
      "=（语文+数学）／２",
      "=if(语文>=９０,\"优\",\"\")",
      "=语文+数学（文）+物理２+英语Ａ",
      "=if（数学（文）＞＝９０，“优”，“”）",
      "=index（总分）",
  };
  for (const char* t : typed) EXPECT_EQ(CheckFormula(ReadFormulaText(t, fields), fields), "") << t;
}

TEST(FormulaEntryTest, CheckFormulaSaysWhatIsWrong) {
  const char* readable[] = {
      "",
      "语文",  // no "=": a typed column
      "=语文+数学",
      "= ( 语文 + 数学 ) / 2",
      "=index(总分)",
      "=if(总分>=240,\"优秀\",if(总分>=180,\"及格\",\"不及格\"))",
      "=if(语文>=90,\"A\")",  // no else-part: those rows stay empty
      "=if(语文>=90且数学>=90,总分/2,\"\")",
  };
  for (const char* f : readable) EXPECT_EQ(CheckFormula(f), "") << f;
  struct Case {
    const char* formula;
    const char* fault;
  };
  const Case cases[] = {
      {"=", "算式是空的"},
      {"=(语文+数学", "括号不配对：缺少“)”"},
      {"=(语文+)", "“)”前面缺少运算数"},
      {"=(语文+数学))/2", "括号不配对：多了“)”"},
      {"=语文+", "算式末尾缺少运算数"},
      {"=语文++数学", "运算符“+”前面缺少运算数"},
      {"=-语文", "运算符“-”前面缺少运算数"},
      {"=()", "“)”前面缺少运算数"},
      {"=(语文)2", "“2”前面缺少运算符"},
      {"=2(语文)", "“(”前面缺少运算符"},
      {"=语文#2", "公式中不能有“#”"},
      {"=99999999+1", "算式太复杂，无法计算（括号或运算数太多，或数字太长）"},
      {"=index()", "排名公式缺少字段名，应写成 =index(字段名)"},
      {"=if(总分>=600,\"优秀\",\"良\"", "条件公式缺少右括号“)”"},
      {"=if(总分>=600,\"优秀\",\"良\")+1", "条件公式的“)”后面多了“+1”"},
      {"=if(总分>=600,\"优秀\",\"良\",\"差\")", "条件公式只有三部分：条件、成立时的值、不成立时的值"},
      {"=if(总分,\"优秀\",\"良\")", "条件“总分”中缺少比较符号（>=、<=、>、=、<）"},
      {"=if(,\"优秀\",\"良\")", "条件公式缺少条件"},
      {"=if(总分>=600,总分+,\"良\")", "算式末尾缺少运算数"},
      {"=if(总分>=600,\"优秀\",if(总分>1,\"良\"", "条件公式缺少右括号“)”"},
      {"=语文 数学", "“语文”和“数学”之间缺少运算符"},
      {"=if(总分>=600 480,\"优秀\",\"良\")", "“600”和“480”之间缺少运算符"},
      {"(语文+数学)/2", "计算公式须以“=”开头"},
      {"if(总分>=600,\"优秀\",\"良\")", "计算公式须以“=”开头"},
      {"总分>=600", "计算公式须以“=”开头"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckFormula(c.formula), c.fault) << c.formula;
}

// Checked against the fields of the grade, every name a formula reads must
// be one of them; every form the engine reads stays accepted.
TEST(FormulaEntryTest, CheckFormulaAgainstTheFieldsOfTheGrade) {
  const std::vector<std::string> fields = {"学号", "姓名", "语文", "数学", "语文2", "总分", "平均", "if"};
  const char* readable[] = {
      "",
      "备注",  // no "=" and nothing of a formula: a typed column
      "=语文+数学",
      "=语文+语文2",
      "= ( 语文 + 数学 ) / 2",
      "=语 文+数学",  // the engine reads 语文
      "=(语文+数学)/2",
      "=总分/6",
      "=语文*0.5+85.5",
      "=1e2-语文",
      "=语文",
      "=index(总分)",
      "= index ( 平均 )",
      "=if(总分>=240,\"优秀\",if(总分>=180,\"及格\",\"不及格\"))",
      "=if(语文>=90且数学>=90或总分>=250,总分/2,\"\")",
      "=if(90<=语文,\"A 语文 好\",\"物理\")",  // quoted texts are no names
      "=if(语文>=90,\"A\")",
      "=if(if>=1,\"a\",\"b\")",  // a field may be called if
  };
  for (const char* f : readable) {
    EXPECT_EQ(CheckFormula(f, fields), "") << f;
    // What the check lets through is never called unreadable afterwards.
    EXPECT_EQ(UnreadableFormulaFault(f, fields), "") << f;
  }
  struct Case {
    const char* formula;
    const char* fault;
  };
  const Case cases[] = {
      {"=语文+物理", "“物理”不是本年级的字段名，也不是数"},
      {"=语文 数学", "“语文”和“数学”之间缺少运算符"},
      {"=语文数学", "“语文”和“数学”之间缺少运算符"},
      {"=总分*80%", "“80%”不是本年级的字段名，也不是数"},
      {"=index(物理)", "“物理”不是本年级的字段名，也不是数"},
      {"=if(物理>=60,\"及格\",\"补考\")", "“物理”不是本年级的字段名，也不是数"},
      {"=if(语文>=60,及格,不及格)", "“及格”不是本年级的字段名，也不是数"},
      {"(语文+数学)/2", "计算公式须以“=”开头"},
      {"语文", "计算公式须以“=”开头"},
      {"=(语文+数学", "括号不配对：缺少“)”"},  // the form first
  };
  for (const Case& c : cases) EXPECT_EQ(CheckFormula(c.formula, fields), c.fault) << c.formula;
}

// A condition as typed with an input method reads as its ASCII form.
TEST(ConditionEntryTest, FullWidthFormsBecomeAscii) {
  const std::vector<std::string> fields = {"语文", "数学"};
  EXPECT_EQ(ReadFormulaText("语文＞＝９０　且 数学≥８５．５", fields), "语文>=90 且 数学>=85.5");
  EXPECT_EQ(ReadFormulaText("count（分数>=满分*８０％）", fields), "count(分数>=满分*80%)");
  EXPECT_EQ(ReadFormulaText("语文<－５", fields), "语文<-5");
}

// Every term needs its comparison sign and two operands that are fields or
// numbers; each term the evaluator reads stays accepted.
TEST(ConditionEntryTest, CheckConditionSaysWhichTermFails) {
  const std::vector<std::string> fields = {"语文", "数学", "总分"};
  const char* readable[] = {
      "语文>=90",  "语文 >= 90", "90<=语文",
      "语文>数学", "语文=100",   "语文<60",
      "语文<=-5",  "语文>=90.5", "语文>=90且数学>=90或总分>=250",
      "语文>=1e2",
  };
  for (const char* c : readable) EXPECT_EQ(CheckCondition(c, fields), "") << c;
  struct Case {
    const char* condition;
    const char* fault;
  };
  const Case cases[] = {
      {"语文>=abc", "条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数"},
      {"物理>=90", "条件“物理>=90”中的“物理”不是本年级的字段名，也不是数"},
      {"语文>=90.5.3", "条件“语文>=90.5.3”中的“90.5.3”不是数"},
      {"语文>=９０", "条件“语文>=９０”中的“９０”不是本年级的字段名，也不是数"},  // read as ASCII first
      {"语文>=90分", "条件“语文>=90分”中的“90分”不是数"},
      {"语文>=", "条件“语文>=”的比较符号两边都要有字段名或数"},
      {"语文", "条件“语文”中缺少比较符号（>=、<=、>、=、<）"},
      {"语文>=90且数学", "条件“数学”中缺少比较符号（>=、<=、>、=、<）"},
      {"语文>=90 且", "“且”“或”的前后都要有比较"},
      {"语文>=90 数学>=90", "条件“语文>=90数学>=90”的两个比较之间缺少“且”或“或”"},
      {"", "条件中没有内容"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCondition(c.condition, fields), c.fault) << c.condition;
}

// Whole names only, outside quoted texts; function words stay.
TEST(FormulaEntryTest, RenameFieldTouchesWholeNamesOnly) {
  struct Case {
    const char* formula;
    const char* from;
    const char* to;
    const char* renamed;  // equal to formula: the formula does not name the field
  };
  const Case cases[] = {
      {"=物理+化学", "物理", "理综", "=理综+化学"},
      {"=语文+语文2", "语文", "国文", "=国文+语文2"},
      {"=语文2+语文", "语文", "国文", "=语文2+国文"},
      {"=( 物理 + 化学 )/2", "物理", "理综", "=( 理综 + 化学 )/2"},
      {"=物理化学+1", "物理", "理综", "=物理化学+1"},
      {"=index(物理)", "物理", "理综", "=index(理综)"},
      {"=if(物理>=60,\"物理及格\",\"物理补考\")", "物理", "理综", "=if(理综>=60,\"物理及格\",\"物理补考\")"},
      {"=if(物理>=60且化学>=60或物理<10,物理+1,if(物理>1,\"a\",\"b\"))", "物理", "理综",
       "=if(理综>=60且化学>=60或理综<10,理综+1,if(理综>1,\"a\",\"b\"))"},
      {"=if(if>=1,\"a\",\"b\")", "if", "甲", "=if(甲>=1,\"a\",\"b\")"},
      {"=index(总分)", "index", "乙", "=index(总分)"},
      // Cells of the class-analysis template.
      {"物理", "物理", "理综", "理综"},
      {"sum(物理)", "物理", "理综", "sum(理综)"},
      {"count(物理>=80)", "物理", "理综", "count(理综>=80)"},
      {"", "物理", "理综", ""},
      // Blanks inside an operand are removed before the engine reads it:
      // the renamed operand loses them, the blanks around it and the
      // quoted texts stay.
      {"=物 理+1", "物理", "理综", "=理综+1"},
      {"= 物 理 +物理", "物理", "理综", "= 理综 +理综"},
      {"=if(物 理>=60,\"物 理\",\"b\")", "物理", "理综", "=if(理综>=60,\"物 理\",\"b\")"},
      {"=index( 物  理 )", "物理", "理综", "=index( 理综 )"},
      {"sum(物 理)", "物理", "理综", "sum(理综)"},
      {"=物 理2+1", "物理", "理综", "=物 理2+1"},
      {"=物 理 化学+1", "物理", "理综", "=物 理 化学+1"},
      {"=物 理+1", "物 理", "理综", "=物 理+1"},  // the engine reads 物理: a blank in a name is never read
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenameField(c.formula, c.from, c.to), c.renamed) << c.formula;
    EXPECT_EQ(NamesField(c.formula, c.from), std::string(c.formula) != c.renamed) << c.formula;
  }
}

// A name that holds a sign of the language (older versions took 物理或历史
// and A>B) is found whole, so a rename follows it and no shorter name is
// found inside it; a name that reads as a number (60) is the field only
// where a field stands: the field a rank column or sum() reads, a cell
// holding the name alone, and, in the field's own row of the class
// setting, the operand left of each comparison. Elsewhere 60 stays 60.
TEST(FormulaEntryTest, RenameFollowsWhatReadsAsTheField) {
  const std::vector<std::string> names = {"语文", "物理", "60", "物理或历史", "A>B", "if1"};
  constexpr NameSite kFormula = NameSite::Formula, kSetting = NameSite::Setting, kOwnRow = NameSite::OwnRow;
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    NameSite site;
    const char* renamed;  // equal to text: the text does not read the field
  };
  const Case cases[] = {
      {"=if(语文>=60,\"及格\",\"不及格\")", "60", "体育", kFormula, "=if(语文>=60,\"及格\",\"不及格\")"},
      {"=60+语文*60", "60", "体育", kFormula, "=60+语文*60"},
      {"=index(60)", "60", "体育", kFormula, "=index(体育)"},
      {"=index( 6 0 )", "60", "体育", kFormula, "=index( 体育 )"},
      {"60", "60", "体育", kFormula, "60"},  // no formula
      {"count(语文>=60)", "60", "体育", kSetting, "count(语文>=60)"},
      {"count(语文>=60)", "60", "体育", kOwnRow, "count(语文>=60)"},
      {"sum(60)", "60", "体育", kSetting, "sum(体育)"},
      {"Sum(60)", "60", "体育", kSetting, "Sum(体育)"},
      {"60", "60", "体育", kSetting, "体育"},
      {"count(60>=60)", "60", "体育", kSetting, "count(60>=60)"},
      {"count(60>=60)", "60", "体育", kOwnRow, "count(体育>=60)"},
      {"per(60>=48且60<80)", "60", "体育", kOwnRow, "per(体育>=48且体育<80)"},
      {"count(80<=60)", "60", "体育", kOwnRow, "count(80<=60)"},
      {"count(物理或历史>=60)", "物理或历史", "选科", kSetting, "count(选科>=60)"},
      {"sum(物理或历史)", "物理或历史", "选科", kSetting, "sum(选科)"},
      {"物理或历史", "物理或历史", "选科", kSetting, "选科"},
      {"count(物理或历史>=60)", "物理", "理综", kSetting, "count(物理或历史>=60)"},
      {"count(物理>=60或物理或历史>=60)", "物理", "理综", kSetting, "count(理综>=60或物理或历史>=60)"},
      {"=A>B+物理", "A>B", "甲", kFormula, "=甲+物理"},
      {"count(A>B>=60)", "A>B", "甲", kSetting, "count(甲>=60)"},
      {"=if1+语文", "if1", "体育", kFormula, "=体育+语文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.from + " " + std::to_string(static_cast<int>(c.site)));
    EXPECT_EQ(RenameField(c.text, c.from, c.to, names, c.site), c.renamed);
    EXPECT_EQ(NamesField(c.text, c.from, names, c.site), std::string(c.text) != c.renamed);
  }
}

// A number written in a formula is that number where a field bears its name
// (older versions took 60 and ８０), and a name that begins with "if" is a
// name: only "if(" begins a conditional.
TEST(FormulaEntryTest, NumbersAndNamesReadAsWritten) {
  auto table = MakeTable(Numbers({{"语文", ""}, {"60", ""}, {"if1", ""}, {"８０", ""}}), {{"51", "", "3", "7"}});
  const CCjTableRowSource source(*table);
  const CFormulaEngine engine(source);
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"if(语文>=60,\"及格\",\"不及格\")", "不及格"},
      {"语文+60", "111.0000000000"},
      {"语文+８０", "131.0000000000"},
      {"if1+语文", "54.0000000000"},
      {"if(if1<60,if1*2,0)", "6.0000000000"},
      {"if(语文>=60,\"\",if1)", "3"},
  };
  for (const Case& c : cases) {
    std::string result;
    EXPECT_TRUE(engine.EvaluateFormula(c.text, result, 0)) << c.text;
    EXPECT_EQ(result, c.result) << c.text;
  }
  const std::vector<std::string> names = {"语文", "if1"};
  EXPECT_EQ(GetFormulaKind("=if1+语文"), FormulaKind::Expression);
  EXPECT_EQ(CheckFormula("=if1+语文", names), "");
  EXPECT_EQ(CheckFormula("=if(语文>=60,if1,0)", names), "");
  EXPECT_EQ(CheckFormula("=if2+语文", names), "“if2”不是本年级的字段名，也不是数");
}

// Only the function word is folded: a name keeps its case.
TEST(FormulaEntryTest, LowerFunctionWordLeavesTheNames) {
  EXPECT_EQ(LowerFunctionWord("Count(PE>=60且IT<40)"), "count(PE>=60且IT<40)");
  EXPECT_EQ(LowerFunctionWord("TeacherName()"), "teachername()");
  EXPECT_EQ(LowerFunctionWord("PE"), "PE");
  EXPECT_EQ(LowerFunctionWord(""), "");
}

// A name holding a blank (older versions kept one) is matched only from
// where it begins, and the longest name written at a place wins, whichever
// holds a blank: 英语 （听力） over 英语, though a shorter name with a blank
// (A B) is also known.
TEST(FormulaEntryTest, NamesWithBlanksAreFoundWholeFromTheirStart) {
  const std::vector<std::string> fields = {"语文", "英语", "英语 （听力）", "A B"};
  const CFieldNameIndex index(fields);
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"=语文 ＋ 英语 （听力） ＋ 英语", "=语文 + 英语 （听力） + 英语"},
      {"=语文＋英语 （听力）＋英语", "=语文+英语 （听力）+英语"},
      {"=A B ＋ 英语 （听力）", "=A B + 英语 （听力）"},
      {"=英语 （听）", "=英语 (听)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFormulaText(c.typed, index), c.read) << c.typed;
    EXPECT_EQ(ReadFormulaText(c.typed, fields), c.read) << c.typed;
  }
}

TEST_F(FormulaRowTest, ExpressionLimits) {
  std::string result;
  // 98 GBK bytes (136 UTF-8 bytes) are accepted, 99 refused.
  const std::string fields = "语文" + Repeat("+语文", 18);
  ASSERT_TRUE(engine.EvaluateExpression(0, fields + "+111", result));
  EXPECT_EQ(result, "1726.0000000000");
  EXPECT_FALSE(engine.EvaluateExpression(0, fields + "+1111", result));
  EXPECT_TRUE(engine.EvaluateExpression(0, "11" + Repeat("+1", 48), result));
  EXPECT_FALSE(engine.EvaluateExpression(0, "111" + Repeat("+1", 48), result));
  // 31 pending operators above the end mark, not 32.
  ASSERT_TRUE(engine.EvaluateExpression(0, Repeat("(", 31) + "7" + Repeat(")", 31), result));
  EXPECT_EQ(result, "7");
  EXPECT_FALSE(engine.EvaluateExpression(0, Repeat("(", 32) + "7" + Repeat(")", 32), result));
}

TEST_F(FormulaRowTest, ConditionalTable) {
  struct Case {
    int row;
    std::string text;
    std::string expected;
  };
  const std::string level = "if(总分>=240,\"优秀\",if(总分>=180,\"及格\",\"不及格\"))";
  const Case cases[] = {
      {0, level, "优秀"},
      {1, level, "不及格"},
      {0, "if(语文>=90,\"A\",语文+10)", "95.0000000000"},
      {0, "if(语文>=60且数学>=90,\"双\",\"否\")", "双"},
      {0, "if(90<=语文,\"A\",\"B\")", "B"},
      {0, "if(语文>=60,\"(优)\",\"良\")", "(优)"},
      {0, "if(语文>=60,\"a\")", "a"},  // the else-part is not needed
      {0, "if(语文<60,,\"b\")", "b"},
      {0, "if(语文>=60,\"" + std::string(79, 'x') + "\",\"b\")", std::string(79, 'x')},
  };
  for (const Case& c : cases) {
    std::string result = "old";
    EXPECT_TRUE(engine.EvaluateIf(c.row, c.text, result)) << c.text;
    EXPECT_EQ(result, c.expected) << c.text;
  }
  table->SetText(0, kTotal, "200");
  std::string result;
  ASSERT_TRUE(engine.EvaluateFormula(level, result, 0));
  EXPECT_EQ(result, "及格");
}

TEST_F(FormulaRowTest, MalformedConditionalsFailAndWriteNothing) {
  const std::string cases[] = {
      "if(",
      "iff(语文>=60,\"a\",\"b\")",
      "if(语文>=60,\"a\",\"b\"",    // never closed
      "if(语文>=60,\"a\",\"b\")x",  // text after the close
      "if(语文,\"a\",\"b\")",       // condition without comparison
      "if(,\"a\",\"b\")",
      "if(语文>=60,\"a\",\"b\",\"c\")",  // a fourth argument
      "if(语文<60,\"a\")",               // the chosen else-part is empty
      "if(语文>=60,,\"b\")",             // the chosen then-part is empty
      "if(语文>=60,1+,\"b\")",
      "if(语文>=60,\"" + std::string(80, 'x') + "\",\"b\")",   // text result of 80
      "if(语文>=60,\"a\",\"" + std::string(250, 'x') + "\")",  // argument of 250
  };
  for (const std::string& text : cases) {
    std::string result = "old";
    EXPECT_FALSE(engine.EvaluateFormula(text, result, 0)) << text;
    EXPECT_EQ(result, "old") << text;
  }
}

TEST_F(FormulaRowTest, FieldLookupAndOperandText) {
  EXPECT_EQ(engine.FindFieldColumn("语文"), kChinese);
  EXPECT_EQ(engine.FindFieldColumn("物理"), -1);
  std::string text = "old";
  EXPECT_TRUE(engine.GetFieldOperandText(0, "数学", text));
  EXPECT_EQ(text, "90.5");
  EXPECT_FALSE(engine.GetFieldOperandText(0, "物理", text));
  EXPECT_EQ(text, "90.5");

  auto twice = MakeTable({{"分", FIELD_NUM, 5, 1, 100, ""}, {"分", FIELD_NUM, 5, 1, 100, ""}}, {{"1", "2"}});
  CCjTableRowSource twiceSource(*twice);
  EXPECT_EQ(CFormulaEngine(twiceSource).FindFieldColumn("分"), 1);
}

TEST(FormatFieldTextTest, Table) {
  struct Case {
    char type;
    int width;
    int decimals;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {FIELD_NUM, 5, 1, "7", "7.0"},
      {FIELD_NUM, 5, 0, "7", "7"},
      {FIELD_NUM, 5, 1, "7.0000000000", "7.0"},
      {FIELD_NUM, 5, 1, "85.25", "85.3"},
      {FIELD_NUM, 5, 1, "abc", "0.0"},
      {FIELD_NUM, 5, 1, "-0", "0.0"},
      {FIELD_NUM, 5, 1, "", ""},
      {FIELD_NUM, 5, 1, "1234.56", "1235"},  // decimals go before digits
      {FIELD_NUM, 6, 2, "123.456", "123.46"},
      {FIELD_NUM, 5, 2, "123.456", "123.5"},
      {FIELD_NUM, 5, 1, "123456", "123456"},  // the integer part stays whole
      {FIELD_NUM, 3, 0, "99999", "99999"},
      {FIELD_CHAR, 4, 0, "abcdef", "abcd"},
      {FIELD_CHAR, 5, 0, "张三丰", "张三"},  // cut at a whole character
      {FIELD_CHAR, 8, 0, "张三", "张三"},
      {FIELD_CHAR, 0, 0, "x", ""},
  };
  for (const Case& c : cases) {
    auto table = MakeTable({{"f", c.type, c.width, c.decimals, 100, ""}}, {});
    CCjTableRowSource source(*table);
    EXPECT_EQ(CFormulaEngine(source).FormatFieldText(0, c.text), c.expected)
        << c.type << c.width << "." << c.decimals << " " << c.text;
  }
  auto table = MakeTable({{"f", FIELD_NUM, 5, 1, 100, ""}}, {});
  CCjTableRowSource source(*table);
  EXPECT_EQ(CFormulaEngine(source).FormatFieldText(3, "7"), "7");  // no such field
}

TEST_F(FormulaRowTest, FieldFormulasAreFormattedForTheirField) {
  table->SetText(0, kTotal, "");
  std::string text = "old";
  ASSERT_TRUE(engine.EvaluateFieldFormula(0, kTotal, text));
  EXPECT_EQ(text, "175.5");
  table->SetText(0, kTotal, "256");
  ASSERT_TRUE(engine.EvaluateFieldFormula(0, kAverage, text));
  EXPECT_EQ(text, "85.3");
  ASSERT_TRUE(engine.EvaluateFieldFormula(0, kLevel, text));
  EXPECT_EQ(text, "优秀");
  text = "old";
  EXPECT_FALSE(engine.EvaluateFieldFormula(0, kRank, text));  // ranks come from the table
  EXPECT_FALSE(engine.EvaluateFieldFormula(0, kChinese, text));
  EXPECT_FALSE(engine.EvaluateFieldFormula(0, 42, text));
  EXPECT_EQ(text, "old");
  // All three scores empty: the total is empty too.
  ASSERT_TRUE(engine.EvaluateFieldFormula(1, kTotal, text));
  EXPECT_EQ(text, "");
}

TEST(FormulaSourceTest, GridRowsReadTheDataRowAbove) {
  auto table = MakeTable(GradeFields(), {{"001", "张三", "85"}});
  CCjTableRowSource gridRows(*table, 1);
  EXPECT_EQ(gridRows.GetCellText(1, kChinese), "85");
  EXPECT_EQ(gridRows.EvalCondition(1, "语文>=85"), 1);
  EXPECT_EQ(gridRows.GetCellText(0, kChinese), "");
  EXPECT_EQ(gridRows.GetField(9), nullptr);
  std::string result;
  ASSERT_TRUE(CFormulaEngine(gridRows).EvaluateFormula("语文*2", result, 1));
  EXPECT_EQ(result, "170.0000000000");
}

}  // namespace
