// The shell's small parts: command routing, the recent-file list, the key
// sound mapping, the field-name check and the file filters.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/KeySoundPlayer.h"
#include "platform/ui/RecentFileList.h"
#include "shell/ShellDialogs.h"

namespace {

// Lifts the CCmdTarget registration methods into public access through using-declarations, so the
// tests can attach handlers and update rules directly.
class Target : public CCmdTarget {
 public:
  using CCmdTarget::OnCommand;
  using CCmdTarget::OnCommandRange;
  using CCmdTarget::OnUpdateCommand;
  using CCmdTarget::OnUpdateCommandRange;
};

// A chain of two targets, the first offered first.
class Chain : public CCmdTarget {
 public:
  // The chain holds references, so both targets must outlive it.
  Chain(CCmdTarget& a, CCmdTarget& b) : m_a(a), m_b(b) {}
  // The short-circuit || stops at the first target that answers. A handler in m_b for an id that
  // m_a also handles never runs, and an id that neither handles gives false.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override { return m_a.OnCmdMsg(id, ui) || m_b.OnCmdMsg(id, ui); }

 private:
  CCmdTarget& m_a;
  CCmdTarget& m_b;
};

// These are the settings organisation and application names that the recent-file list is built
// with. init clears the store under them before each test.
const char* const kOrg = "Local AppWizard-Generated Applications";
const char* const kApp = "学生岚溪簿";

}  // namespace

class ShellPartsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_settingsDir;

 private slots:
  // Points user-scope native settings at a temporary folder, so no test reads or writes the user's
  // real store. This runs before any test builds a QSettings.
  void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path()); }
  // Each test starts from an empty store, so the recent-file list of one test cannot leak into the
  // next.
  void init() { QSettings(QString::fromUtf8(kOrg), QString::fromUtf8(kApp)).clear(); }

  // Id 10 is registered on both targets, but only view's handler runs because the chain stops at
  // the first answer. Id 11 exists only on doc, so it falls through to doc, and 12 is on neither
  // and gives false. That leaves ran as {"view", "doc11"}.
  void firstHandlerInTheChainWins() {
    Target view, doc;
    std::vector<std::string> ran;
    view.OnCommand(10, [&] { ran.push_back("view"); });
    doc.OnCommand(10, [&] { ran.push_back("doc"); });
    doc.OnCommand(11, [&] { ran.push_back("doc11"); });
    Chain chain(view, doc);
    QVERIFY(chain.OnCmdMsg(10, nullptr));
    QVERIFY(chain.OnCmdMsg(11, nullptr));
    QVERIFY(!chain.OnCmdMsg(12, nullptr));
    QCOMPARE(ran, (std::vector<std::string>{"view", "doc11"}));
  }

  // Id 1 has a handler and no rule, and comes back enabled. Id 2's rule disables it because
  // allowed is false. Id 3 has only a rule: it answers when a CCmdUI is given, but with nullptr
  // there is nothing to run, so it gives false. Id 4 has neither a handler nor a rule.
  void updateRulesDecideEnabling() {
    Target t;
    bool allowed = false;
    t.OnCommand(1, [] {});  // handler only: enabled
    t.OnCommand(2, [] {});
    t.OnUpdateCommand(2, [&](CCmdUI& ui) { ui.Enable(allowed); });  // rule decides
    t.OnUpdateCommand(3, [](CCmdUI& ui) { ui.SetCheck(1); });       // update without handler
    CCmdUI one(1), two(2), three(3), none(4);
    QVERIFY(t.OnCmdMsg(1, &one) && one.IsEnabled());
    QVERIFY(t.OnCmdMsg(2, &two) && !two.IsEnabled());
    QVERIFY(t.OnCmdMsg(3, &three) && three.GetCheck() == 1);
    QVERIFY(!t.OnCmdMsg(4, &none));    // nobody answers: the caller disables it
    QVERIFY(!t.OnCmdMsg(3, nullptr));  // no handler to run
  }

  // The range handler receives the id it was called for, so 57618 sets got to 57618. The range
  // rule enables only ids below 57620, which enables 57619 and disables 57625.
  void rangesPassTheId() {
    Target t;
    unsigned got = 0;
    t.OnCommandRange(57616, 57631, [&](unsigned id) { got = id; });
    t.OnUpdateCommandRange(57616, 57631, [](CCmdUI& ui) { ui.Enable(ui.m_nID < 57620); });
    QVERIFY(t.OnCmdMsg(57618, nullptr));
    QCOMPARE(got, 57618u);
    CCmdUI low(57619), high(57625);
    t.OnCmdMsg(57619, &low);
    t.OnCmdMsg(57625, &high);
    QVERIFY(low.IsEnabled());
    QVERIFY(!high.IsEnabled());
  }

  // With room for ten, adding f0 to f11 leaves f11 down to f2, and f0 and f1 drop off. Re-adding
  // f5 takes it out of the middle and puts it first, giving f5, f11, f10, f9, f8, f7, f6, f4, f3,
  // f2. Entry 9 is therefore still f2.
  void recentListKeepsTenMostRecentFirst() {
    CRecentFileList list(kOrg, kApp, 10);
    for (int i = 0; i < 12; ++i) list.Add("/tmp/f" + std::to_string(i) + ".cj");
    list.Add("/tmp/f5.cj");  // moves up, no duplicate
    QCOMPARE(list.GetEntry(0), std::string("/tmp/f5.cj"));
    QCOMPARE(list.GetEntry(1), std::string("/tmp/f11.cj"));
    QCOMPARE(list.CountFilled(), 10);
    QCOMPARE(list.GetEntry(9), std::string("/tmp/f2.cj"));

    // Add writes the list to the settings at once, under "Recent File List", with keys counted
    // from File1 for entry 0.
    QSettings settings(QString::fromUtf8(kOrg), QString::fromUtf8(kApp));
    QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/tmp/f5.cj"));
    QCOMPARE(settings.value(QStringLiteral("Recent File List/File10")).toString(), QStringLiteral("/tmp/f2.cj"));

    // A second list reads back what the first stored. Remove(0) shifts the rest up and leaves
    // entry 9 empty. The display name adds a 1-based accelerator number, so entry 0 shows as "&1
    // ".
    CRecentFileList again(kOrg, kApp, 10);
    again.ReadList();
    QCOMPARE(again.GetEntry(0), std::string("/tmp/f5.cj"));
    again.Remove(0);
    QCOMPARE(again.GetEntry(0), std::string("/tmp/f11.cj"));
    QCOMPARE(again.GetEntry(9), std::string());
    QCOMPARE(QString::fromStdString(again.GetDisplayName(0)), QStringLiteral("&1 /tmp/f11.cj"));
  }

  // Digits and '.' each have their own resource, and so do 't' and 'w'. Letters without a sound
  // and NUL give 0.
  void keySoundResources_data() {
    QTest::addColumn<char>("ch");
    QTest::addColumn<int>("resource");
    QTest::newRow("0") << '0' << 174;
    QTest::newRow("9") << '9' << 183;
    QTest::newRow("point") << '.' << 184;
    QTest::newRow("found") << 't' << 189;
    QTest::newRow("not found") << 'w' << 188;
    QTest::newRow("letter") << 'a' << 0;
    QTest::newRow("nul") << '\0' << 0;
  }
  void keySoundResources() {
    QFETCH(char, ch);
    QFETCH(int, resource);
    QCOMPARE(KeySoundResource(ch), resource);
  }

  // A row is accepted when CheckFieldDefinition returns an empty message. By the row names, a CJK
  // character counts as two bytes: nine of them plus 'x' make 19 and pass, while ten make 20 and
  // fail.
  void fieldDefinitionCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "语文"
                           << "" << true;
    QTest::newRow("formula with commas") << "总分"
                                         << "=if(语文>=60,及格,不及格)" << true;
    QTest::newRow("nineteen bytes") << "一二三四五六七八九x"
                                    << "" << true;
    QTest::newRow("twenty bytes") << "一二三四五六七八九十"
                                  << "" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    // Each of these ASCII separators, operators, quotes, spaces, logic words and full-width forms
    // is refused when it sits inside a name.
    for (const char* bad : {",", "(", ")", "+", "-", "*", "/", "=", " ", "<", ">", "\"", "且", "或", "＋", "＝", "“"})
      QTest::newRow(bad) << QStringLiteral("语%1文").arg(QString::fromUtf8(bad)) << "" << false;
    // A name that reads as a number is refused, but full-width brackets and digits inside a longer
    // name are allowed.
    QTest::newRow("a number") << "60"
                              << "" << false;
    QTest::newRow("full-width brackets and digit") << "数学（文）２"
                                                   << "" << true;
    // The formula limit is 199 characters: 199 passes and 200 fails.
    QTest::newRow("formula 199") << "总分" << QString(199, QLatin1Char('a')) << true;
    QTest::newRow("formula 200") << "总分" << QString(200, QLatin1Char('a')) << false;
  }
  void fieldDefinitionCheck() {
    QFETCH(QString, name);
    QFETCH(QString, formula);
    QFETCH(bool, accepted);
    QCOMPARE(CheckFieldDefinition(name.toStdString(), formula.toStdString()).empty(), accepted);
  }

  // ToQtFilter keeps each description of a "description|pattern|...||" filter, drops the patterns
  // and joins the descriptions with ";;".
  void filtersForTheFileDialog() {
    QCOMPARE(ToQtFilter("学生成绩文件 (*.cj)|*.cj||"), std::string("学生成绩文件 (*.cj)"));
    QCOMPARE(ToQtFilter("A (*.a)|*.a|B (*.b)|*.b||"), std::string("A (*.a);;B (*.b)"));
  }
};

QTEST_MAIN(ShellPartsTest)
#include "ShellPartsTest.moc"
