// The file password dialogs, and the prompt that guards a protected file.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "app/InputPassword.h"
#include "app/ModiPassword.h"
#include "model/VelmarDoc.h"
#include "shell/DialogTestSupport.h"

namespace {

// Asks with the real prompt, as the program's host does.
class PromptHost : public CNullDocumentHost {
 public:
  // Counts every call, so a test can show that the host was asked only once. It then runs the real
  // dialog modally with the stored password as the expected value. It returns true only if the
  // dialog ends Accepted, which the tests below reach only after the matching text is typed.
  bool AskPassword(const std::string& stored) override {
    ++asked;
    CInputPassword dlg;
    dlg.m_strExpected = stored;
    return dlg.exec() == QDialog::Accepted;
  }
  // Starts at zero for each host. The file tests read it after OpenFile to prove that a wrong try
  // was handled inside the dialog, not by asking again.
  int asked = 0;
};

// Return triggers the dialog's check. Without it the typed text would just sit in the box and
// nothing would be judged.
void TypeAndEnter(QLineEdit* edit, const QString& text) {
  TypeText(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// Builds the long rows of the data table. For example, Repeat("密", 128) gives 128 characters,
// which the row names as 256 GBK bytes, one over the limit in the message.
QString Repeat(const char* utf8, int n) { return Q(utf8).repeated(n); }

}  // namespace

class PasswordTest : public QObject {
  Q_OBJECT

 private slots:
  void wrongPasswordAsksAgainUntilRight();
  void cancelEndsThePrompt();
  void setChangeRemove_data();
  void setChangeRemove();
  void protectedFileAsksAndOpensWithTheRightPassword();
  void cancelledPromptLeavesTheDocumentEmpty();
};

// Each wrong try must leave the dialog open, record the refusal and empty the box. The tries are
// different case, a trailing space and empty text, so the check is exact, with no case folding or
// trimming.
void PasswordTest::wrongPasswordAsksAgainUntilRight() {
  MessageRecorder rec;
  CInputPassword dlg;
  dlg.m_strExpected = "秘密ab";
  dlg.show();
  for (const char* wrong : {"秘密AB", "秘密ab ", ""}) {
    TypeAndEnter(dlg.m_editPassword, Q(wrong));
    QVERIFY(dlg.isVisible());
    QCOMPARE(rec.Last(), std::string("密码不对，请重输!"));
    QVERIFY(dlg.m_editPassword->text().isEmpty());
  }
  // Typed characters stay hidden, in the prompt as in the change dialog.
  QCOMPARE(dlg.m_editPassword->echoMode(), QLineEdit::Password);
  TypeAndEnter(dlg.m_editPassword, Q("秘密ab"));
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // Three refusals give three messages. The accepted entry adds none.
  QCOMPARE(rec.messages.size(), std::size_t(3));
}

// Escape rejects at once and records no message, so the "y" typed first is never judged.
void PasswordTest::cancelEndsThePrompt() {
  MessageRecorder rec;
  CInputPassword dlg;
  dlg.m_strExpected = "x";
  dlg.show();
  QTest::keyClicks(dlg.m_editPassword, "y");
  QTest::keyClick(dlg.m_editPassword, Qt::Key_Escape);
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QVERIFY(rec.messages.empty());
}

// Each row drives one run of setChangeRemove. When the current password is empty, the old box is
// hidden, so the old text is empty too.
void PasswordTest::setChangeRemove_data() {
  QTest::addColumn<QString>("current");
  QTest::addColumn<QString>("oldTyped");
  QTest::addColumn<QString>("newTyped");
  QTest::addColumn<QString>("againTyped");
  QTest::addColumn<QString>("message");  // empty: accepted
  QTest::addColumn<QString>("result");   // m_strPassword afterwards
  QTest::addColumn<QString>("oldLeft");  // old box after a refusal
  QTest::addColumn<QString>("newLeft");  // new box after a refusal

  QTest::newRow("set on a file without one") << ""
                                             << ""
                                             << "新a1"
                                             << "新a1"
                                             << ""
                                             << "新a1"
                                             << ""
                                             << "";
  QTest::newRow("change") << "old"
                          << "old"
                          << "new"
                          << "new"
                          << ""
                          << "new"
                          << ""
                          << "";
  // Empty new and repeat boxes are accepted and clear the password, which is how a password is
  // removed.
  QTest::newRow("remove") << "old"
                          << "old"
                          << ""
                          << ""
                          << ""
                          << ""
                          << ""
                          << "";
  // A wrong old password keeps both typed texts, so the user only fixes the old box. The stored
  // password stays unchanged.
  QTest::newRow("old typed wrong") << "old"
                                   << "olD"
                                   << "new"
                                   << "new"
                                   << "请重输原密码!"
                                   << "old"
                                   << "olD"
                                   << "new";
  // When the two new entries differ, the new box is emptied and the password stays empty.
  QTest::newRow("repeat differs") << ""
                                  << ""
                                  << "abc"
                                  << "abd"
                                  << "密码输入不一致，请重输!"
                                  << ""
                                  << ""
                                  << "";
  // Characters that GBK cannot encode are refused before anything is stored.
  QTest::newRow("outside GBK (emoji)") << ""
                                       << ""
                                       << "a😀"
                                       << "a😀"
                                       << "密码中有不能保存的字符，请重输!"
                                       << ""
                                       << ""
                                       << "";
  // The row's four-byte character is refused with the same message as the emoji.
  QTest::newRow("outside GBK (four-byte code)") << ""
                                                << ""
                                                << "㐀"
                                                << "㐀"
                                                << "密码中有不能保存的字符，请重输!"
                                                << ""
                                                << ""
                                                << "";
  // The limit counts GBK bytes, not characters: 128 two-byte characters make 256 bytes and are
  // refused.
  QTest::newRow("256 GBK bytes") << ""
                                 << "" << Repeat("密", 128) << Repeat("密", 128) << "密码太长(最多255个字节)，请重输!"
                                 << ""
                                 << ""
                                 << "";
  // 127 two-byte characters plus one ASCII letter make 255 bytes, exactly the limit, so they are
  // accepted.
  QTest::newRow("255 GBK bytes") << ""
                                 << "" << Repeat("密", 127) + "x" << Repeat("密", 127) + "x"
                                 << "" << Repeat("密", 127) + "x"
                                 << ""
                                 << "";
}

void PasswordTest::setChangeRemove() {
  QFETCH(QString, current);
  QFETCH(QString, oldTyped);
  QFETCH(QString, newTyped);
  QFETCH(QString, againTyped);
  QFETCH(QString, message);
  QFETCH(QString, result);
  QFETCH(QString, oldLeft);
  QFETCH(QString, newLeft);

  MessageRecorder rec;
  CModiPassword dlg;
  // Set before show(), because whether the old box and its label are visible is checked right
  // after showing.
  dlg.m_strPassword = current.toStdString();
  dlg.show();
  // Nothing to confirm on a file without a password.
  QCOMPARE(dlg.m_editOld->isVisible(), !current.isEmpty());
  QCOMPARE(dlg.m_labelOld->isVisible(), !current.isEmpty());
  // All three boxes mask what is typed.
  for (QLineEdit* e : {dlg.m_editOld, dlg.m_editNew, dlg.m_editAgain}) QCOMPARE(e->echoMode(), QLineEdit::Password);
  TypeText(dlg.m_editOld, oldTyped);
  TypeText(dlg.m_editNew, newTyped);
  TypeText(dlg.m_editAgain, againTyped);
  // Return in the repeat box submits all three boxes together.
  QTest::keyClick(dlg.m_editAgain, Qt::Key_Return);

  // Checked before branching. In a refusal row the result column equals the current password, so a
  // refusal must not have stored anything.
  QCOMPARE(dlg.m_strPassword, result.toStdString());
  if (message.isEmpty()) {
    QVERIFY(rec.messages.empty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    return;
  }
  // After a refusal the dialog stays open, so the user can correct the entry in place.
  QCOMPARE(rec.Last(), message.toStdString());
  QVERIFY(dlg.isVisible());
  QCOMPARE(dlg.m_editOld->text(), oldLeft);
  QCOMPARE(dlg.m_editNew->text(), newLeft);
  // Cancel after a refusal writes nothing back.
  QTest::keyClick(dlg.m_editNew, Qt::Key_Escape);
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QCOMPARE(dlg.m_strPassword, current.toStdString());
}

// The file is written in an inner scope, so the writing document is gone before a fresh document
// reopens it with only the stored password to go on.
void PasswordTest::protectedFileAsksAndOpensWithTheRightPassword() {
  MessageRecorder rec;
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("protected.cj")).toStdString();
  {
    CMyDoc doc;
    // Builds grade 2 with one field and one class holding a 1×1 table, so that the reload can be
    // checked by one cell.
    auto& grade = *doc.GetGrade(2);
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    auto table = std::make_unique<CCjTable>();
    grade.AttachClass(std::move(table), 0);
    grade.GetClass(0)->SetRowCount(1);
    grade.GetClass(0)->SetColumnCount(1);
    grade.GetClass(0)->SetText(0, 0, "张三");
    doc.m_nCurGrade = 2;
    doc.m_strPassword = "口令9";
    // WriteGradeFile returns 1 on success.
    QCOMPARE(doc.WriteGradeFile(path), 1);
  }
  PromptHost host;
  CMyDoc doc;
  // The host must be set before OpenFile, because the password prompt is asked through it.
  doc.SetHost(&host);
  // WhenModal runs this callback once the CInputPassword goes modal. A wrong try must keep the
  // dialog open, and the right one then accepts it.
  WhenModal<CInputPassword>([&rec](CInputPassword* dlg) {
    TypeAndEnter(dlg->m_editPassword, Q("口令8"));
    QCOMPARE(rec.Last(), std::string("密码不对，请重输!"));
    QVERIFY(dlg->isVisible());
    TypeAndEnter(dlg->m_editPassword, Q("口令9"));
  });
  QCOMPARE(doc.OpenFile(path), 1);
  // One call: the retry loop stays inside the dialog.
  QCOMPARE(host.asked, 1);
  // The password typed, the path and the saved cell text all come back after opening.
  QCOMPARE(doc.m_strPassword, std::string("口令9"));
  QCOMPARE(doc.m_strPath, path);
  QCOMPARE(doc.GetGrade(2)->GetClass(0)->GetText(0, 0), std::string("张三"));
}

// Cancelling the prompt makes OpenFile return 0 and leaves the document without a path.
void PasswordTest::cancelledPromptLeavesTheDocumentEmpty() {
  MessageRecorder rec;
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("protected2.cj")).toStdString();
  {
    CMyDoc doc;
    doc.GetGrade(0)->AddFieldCopy(CFieldRecord("姓名", 8));
    // An empty class is enough here, because nothing is loaded after a cancel.
    doc.GetGrade(0)->AttachClass(std::make_unique<CCjTable>(), 0);
    doc.m_nCurGrade = 0;
    doc.m_strPassword = "p";
    QCOMPARE(doc.WriteGradeFile(path), 1);
  }
  PromptHost host;
  CMyDoc doc;
  doc.SetHost(&host);
  // Escape at the first prompt; no password is ever typed.
  WhenModal<CInputPassword>([](CInputPassword* dlg) { QTest::keyClick(dlg->m_editPassword, Qt::Key_Escape); });
  QCOMPARE(doc.OpenFile(path), 0);
  QCOMPARE(host.asked, 1);
  QVERIFY(doc.m_strPath.empty());
}

QTEST_MAIN(PasswordTest)
#include "PasswordTest.moc"
