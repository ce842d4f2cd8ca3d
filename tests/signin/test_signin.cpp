// SPDX-License-Identifier: GPL-3.0-or-later
// Guest sign-in through a real HTTP client on loopback: the matching rules
// of the three modes, duplicates, limits, escaping, the token, the draw log
// and the pool of a prize limited to those present; and the CLI service.
#include "TestHttpClient.h"

#include "core/db/TCandidateStore.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/prizes/PrizeFile.h"
#include "settings/TPrizeRows.h"
#include "signin/SignInRules.h"
#include "signin/TSignInService.h"
#include "signin/TSignInSettings.h"
#include "signin/TSignInStore.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct TAnswer
{
    int Status = 0;
    bool Ok = false;
    bool Present = false;
    QString Message;
};

class SignInTest : public ::testing::Test
{
protected:
    // Each test gets its own database file in a fresh temporary folder, so no sign-in survives
    // from one test to the next.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("Corvadata.db"));
        QString error;
        ASSERT_TRUE(m_db.open(m_file, &error)) << error.toStdString();
        TCandidateStore store(m_db);
        // addGroup writes the new list's ID into m_guests. The service in start() serves only list
        // 1, so candidates in this list are there to test refusals of names that belong to another
        // list.
        ASSERT_TRUE(store.addGroup(QStringLiteral("嘉宾"), &m_guests));
        // The default list holds the candidates; "嘉宾" another list's name.
        for (const auto& [number, memo] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("张三"), QStringLiteral("销售部 13800001234")},
                 {QStringLiteral("李四"), QStringLiteral("138-0000-5678")},
                 {QStringLiteral("Ａ01"), QString()},
                 {QStringLiteral("B02"), QString()},
                 {QStringLiteral("Ｂ02"), QString()},
                 {QStringLiteral("王五"), QStringLiteral("1111")},
             }) {
            // All six rows go into list 1. "B02" and the full-width "Ｂ02" both normalize to "b02",
            // so name mode cannot tell them apart and calls the name ambiguous. The remarks carry
            // the phone numbers that phone mode reads.
            TCandidate c;
            c.Number = number;
            c.Memo = memo;
            c.Group_ID = 1;
            ASSERT_TRUE(store.addCandidate(&c));
        }
        TCandidate other;
        other.Number = QStringLiteral("外宾");
        other.Group_ID = m_guests;
        ASSERT_TRUE(store.addCandidate(&other));
    }

    // Port 0 lets the system pick a free port, which is read back after the start. Each start gets
    // a fresh token, so the path differs from run to run. At 0.01 requests per second the
    // allowance barely refills during a test, so the number of requests that pass is set almost
    // entirely by the burst.
    void start(TSignInMode mode, int burst = 1000, const QString& title = QStringLiteral("年会"))
    {
        TSignInServiceOptions o;
        o.DatabaseFile = m_file;
        o.Group_ID = 1;
        o.Mode = mode;
        o.Bind = QStringLiteral("127.0.0.1");
        o.Port = 0;
        o.Token = TSignInSettings::NewToken();
        o.Title = title;
        o.RateBurst = burst;
        o.RatePerSecond = 0.01;
        QString error;
        ASSERT_TRUE(m_service.start(o, &error)) << error.toStdString();
        m_target.Port = m_service.port();
        // PathOf takes the token path out of the service's address. Every request that should be
        // answered goes under this path.
        m_path = PathOf(m_service.address());
    }

    // If the reply body is not a JSON object (as with the 413 answers), the object is empty. Ok
    // and Present then read false and Message reads empty, while Status still carries the HTTP
    // code.
    TAnswer post(const QByteArray& body)
    {
        const THttpReply r = HttpExchange(m_target, HttpPostForm(m_path + "/signin", body));
        const QJsonObject o = QJsonDocument::fromJson(r.Body).object();
        return {r.Status, o.value(u"ok").toBool(), o.value(u"present").toBool(), o.value(u"message").toString()};
    }
    TAnswer signIn(const QString& name, const QString& code = {}, const QString& remark = {})
    {
        return post(FormBody(name, code, remark));
    }

    // Counts stored rows through the fixture's own connection, separately from the service. It
    // shows what was actually written, not what the service answered.
    int signedInCount()
    {
        QSqlQuery q(m_db.connection());
        q.exec(QStringLiteral("SELECT count(*) FROM signins"));
        q.next();
        return q.value(0).toInt();
    }

    QTemporaryDir m_dir;
    QString m_file;
    TLotteryDatabase m_db{QStringLiteral("test-signin")};
    int m_guests = 0;
    TSignInService m_service;
    THttpTarget m_target;
    QByteArray m_path;
};

// Replies are compared exactly: signed in with good luck, already signed in, and not on the list
// so contact staff.
const QString kSignedIn = QStringLiteral("签到成功，祝您好运！");
const QString kAlready = QStringLiteral("您已签到");
const QString kNotFound = QStringLiteral("名单中没有找到您，请联系工作人员");

// Normalize trims ASCII spaces and the ideographic space U+3000, folds full-width forms to
// half-width and lower-cases ASCII. Inner spaces are kept: "Ｂ 02" becomes "b 02", and the empty
// string stays empty.
TEST(SignInRules, NormalizeTrimsUnifiesWidthAndAsciiCase)
{
    const struct
    {
        const char16_t* typed;
        const char16_t* expected;
    } cases[] = {
        {u"  张三 ", u"张三"}, {u"\u3000张三\u3000", u"张三"},
        {u"Ａ０１", u"a01"},   {u"ab-CD", u"ab-cd"},
        {u"Ｂ 02", u"b 02"},   {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignInRules::Normalize(QString::fromUtf16(c.typed)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.typed).toStdString();
    }
    // A code counts as a phone code only after normalization turns full-width digits into ASCII.
    // Three digits are refused, and so are four characters that include a letter.
    EXPECT_TRUE(SignInRules::IsPhoneCode(SignInRules::Normalize(QStringLiteral("１２３４"))));
    EXPECT_FALSE(SignInRules::IsPhoneCode(QStringLiteral("123")));
    EXPECT_FALSE(SignInRules::IsPhoneCode(QStringLiteral("12a4")));
    // All five HTML-special characters are replaced: < > & and both kinds of quote.
    EXPECT_EQ(SignInRules::HtmlEscape(QStringLiteral("<a href='x'>&\"")),
              QStringLiteral("&lt;a href=&#39;x&#39;&gt;&amp;&quot;"));
}

// Each row stands alone: every name is used once.
TEST_F(SignInTest, NameModeMatchesTrimmedAndWidthUnifiedNamesOnly)
{
    start(TSignInMode::smName);
    const struct
    {
        QString typed;
        bool ok;
        QString message;
    } cases[] = {
        {QStringLiteral("  张三　"), true, kSignedIn},
        {QStringLiteral("a01"), true, kSignedIn}, // "Ａ01" in the list
        {QStringLiteral("王二"), false, kNotFound},
        {QStringLiteral("外宾"), false, kNotFound}, // on another list
        {QStringLiteral("张"), false, kNotFound},
        {QStringLiteral("b02"), false, QStringLiteral("名单中有同名人员，请联系工作人员")},
        {QStringLiteral("   "), false, QStringLiteral("请输入姓名")},
        {QString(41, u'长'), false, QStringLiteral("输入的内容太长")},
    };
    // All cases run one after another against one service, so a name that succeeds stays signed
    // in. Each name therefore appears only once. Refusals still answer 200, and the outcome is in
    // the JSON.
    for (const auto& c : cases) {
        const TAnswer a = signIn(c.typed);
        EXPECT_EQ(a.Status, 200) << c.typed.toStdString();
        EXPECT_EQ(a.Ok, c.ok) << c.typed.toStdString();
        EXPECT_EQ(a.Message, c.message) << c.typed.toStdString();
    }
    // Only the two rows that succeeded are stored. The unknown, other-list, partial, ambiguous,
    // blank and 41-character names write nothing.
    EXPECT_EQ(signedInCount(), 2);
}

// The code is checked against the last four digits of the candidate's remark. "13800001234" ends
// in 1234, and the full-width "１２３４" is accepted once normalized. The second candidate's remark
// ends in 5678, so 1234 gets the same answer as an unknown name. A two-digit or empty code is
// asked for again, and a remark of just "1111" also works.
TEST_F(SignInTest, PhoneModeNeedsTheFourDigitsFromTheRemark)
{
    start(TSignInMode::smPhone);
    const struct
    {
        QString name;
        QString code;
        bool ok;
        QString message;
    } cases[] = {
        {QStringLiteral("张三"), QStringLiteral("１２３４"), true, kSignedIn},
        {QStringLiteral("李四"), QStringLiteral("1234"), false, kNotFound},
        {QStringLiteral("李四"), QStringLiteral("56"), false, QStringLiteral("请输入手机号码的后四位数字")},
        {QStringLiteral("李四"), QString(), false, QStringLiteral("请输入手机号码的后四位数字")},
        {QStringLiteral("王五"), QStringLiteral("1111"), true, kSignedIn},
    };
    for (const auto& c : cases) {
        const TAnswer a = signIn(c.name, c.code);
        EXPECT_EQ(a.Ok, c.ok) << c.name.toStdString() << ' ' << c.code.toStdString();
        EXPECT_EQ(a.Message, c.message) << c.name.toStdString() << ' ' << c.code.toStdString();
    }
    EXPECT_EQ(signedInCount(), 2);
}

TEST_F(SignInTest, DuplicateSignInIsAnsweredAndStoredOnce)
{
    // The padded second attempt normalizes to the same name. The reply marks it as a repeat by
    // setting Present while leaving Ok false, and stats() counts only the first, committed
    // sign-in.
    start(TSignInMode::smName);
    EXPECT_TRUE(signIn(QStringLiteral("李四")).Ok);
    const TAnswer again = signIn(QStringLiteral(" 李四 "));
    EXPECT_FALSE(again.Ok);
    EXPECT_TRUE(again.Present);
    EXPECT_EQ(again.Message, kAlready);
    EXPECT_EQ(signedInCount(), 1);
    EXPECT_EQ(m_service.stats().SignIns, 1);
}

TEST_F(SignInTest, OpenModeAddsNewNamesOnceAndRefusesOtherListsNames)
{
    // In open mode an unknown name is added to list 1 and signed in. "ＺＨＡＯ" is new and gets
    // stored; "zhao" then normalizes to the same key and is answered as already signed in. A name
    // with a control character is treated as no name at all.
    start(TSignInMode::smOpen);
    const QString script = QStringLiteral("<script>alert(1)</script>");
    EXPECT_EQ(signIn(QStringLiteral("赵六"), {}, QStringLiteral("市场部")).Message, kSignedIn);
    EXPECT_EQ(signIn(QStringLiteral("赵六")).Message, kAlready);
    EXPECT_EQ(signIn(QStringLiteral("ＺＨＡＯ")).Message, kSignedIn);
    EXPECT_EQ(signIn(QStringLiteral("zhao")).Message, kAlready);
    EXPECT_EQ(signIn(QStringLiteral("外宾")).Message, QStringLiteral("这个姓名已在其他名单中，请联系工作人员"));
    EXPECT_EQ(signIn(QStringLiteral("张三")).Message, kSignedIn); // already on the list
    EXPECT_EQ(signIn(QStringLiteral("坏\x01名")).Message, QStringLiteral("请输入姓名"));
    // Bad UTF-8 never becomes a name.
    EXPECT_EQ(post("name=%FF%FE%FD").Message, QStringLiteral("请输入姓名"));
    // Markup in a name is accepted as a name. It is escaped only when shown.
    const TAnswer s = signIn(script);
    EXPECT_TRUE(s.Ok);

    QList<TCandidate> list;
    ASSERT_TRUE(TCandidateStore(m_db).candidates(1, &list));
    QStringList numbers;
    QString remark;
    for (const TCandidate& c : list) {
        numbers << c.Number;
        if (c.Number == u"赵六") {
            remark = c.Memo;
        }
    }
    // Width is folded but case is kept: matching ignores case, yet the name is stored in capitals.
    EXPECT_TRUE(numbers.contains(QStringLiteral("ZHAO"))); // stored half-width
    EXPECT_TRUE(numbers.contains(script)); // stored as typed, escaped where shown
    EXPECT_EQ(remark, QStringLiteral("市场部"));
    // Four rows: the two new names added in open mode, the existing candidate and the markup name.
    // Repeats and refusals add nothing.
    EXPECT_EQ(signedInCount(), 4);
}

TEST_F(SignInTest, OnlyTheTokenPathsAnswerAndThePageIsSmallSelfContainedAndEscaped)
{
    // The title holds markup, an ampersand and a quote, so that escaping on the page can be
    // checked. Phone mode should make the page show the code field.
    start(TSignInMode::smPhone, 1000, QStringLiteral("<img src=x onerror=alert(1)>年会&\""));
    const THttpReply page = HttpExchange(m_target, HttpGet(m_path));
    ASSERT_EQ(page.Status, 200);
    EXPECT_LT(page.Body.size(), 30 * 1024);
    EXPECT_TRUE(page.Head.contains("text/html; charset=utf-8"));
    EXPECT_TRUE(page.Body.contains("&lt;img src=x onerror=alert(1)&gt;年会&amp;&quot;"));
    EXPECT_FALSE(page.Body.contains("<img"));
    EXPECT_FALSE(page.Body.contains("http://"));
    EXPECT_FALSE(page.Body.contains("https://"));
    EXPECT_TRUE(page.Body.contains("name=\"code\""));
    // A trailing slash after the token also serves the page.
    EXPECT_EQ(HttpExchange(m_target, HttpGet(m_path + "/")).Status, 200);

    // A fresh token is well-formed but not this service's, so it checks refusal by value rather
    // than by format.
    const QByteArray wrong = "/" + TSignInSettings::NewToken().toLatin1();
    const struct
    {
        QByteArray request;
        int status;
    } cases[] = {
        {HttpGet("/"), 404},
        {HttpGet(wrong), 404},
        {HttpGet(m_path.left(m_path.size() - 1)), 404},
        {HttpGet(m_path + "x"), 404},
        {HttpGet(m_path + "/admin"), 404},
        {HttpGet("/signin"), 404},
        {HttpPostForm(wrong + "/signin", "name=%E5%BC%A0%E4%B8%89"), 404},
        {HttpGet(m_path + "/signin"), 405},
        {HttpPostForm(m_path, "name=x"), 405},
    };
    // A wrong, truncated, extended or missing token, or any other subpath, gets 404 even for a
    // POST. Only the right path with the wrong method gets 405.
    for (const auto& c : cases) {
        EXPECT_EQ(HttpExchange(m_target, c.request).Status, c.status) << c.request.left(60).toStdString();
    }
    // None of these requests stores a sign-in.
    EXPECT_EQ(signedInCount(), 0);
}

TEST_F(SignInTest, OversizedBodiesHeadersAndRatesAreRefusedWithoutStoring)
{
    start(TSignInMode::smName, 6);
    // 5000 bytes of form body is over the limit, so the reply is 413.
    const QByteArray big = "name=" + QByteArray(5000, 'a');
    EXPECT_EQ(post(big).Status, 413);
    // A length that lies small, then a long body.
    const QByteArray chunked = "POST " + m_path
        + "/signin HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
          "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"
          "1000\r\n"
        + "name=" + QByteArray(4091, 'b') + "\r\n0\r\n\r\n";
    // The chunk size is hex 1000, which is 4096 bytes, exactly "name=" plus 4091 bytes. The body
    // is correctly framed, so it is refused for its size alone.
    EXPECT_EQ(HttpExchange(m_target, chunked).Status, 413);
    QByteArray flood = "GET " + m_path + " HTTP/1.1\r\nHost: t\r\n";
    for (int i = 0; i < 2000; ++i) {
        flood += "X-Flood-" + QByteArray::number(i) + ": " + QByteArray(20, 'x') + "\r\n";
    }
    flood += "\r\n";
    // 2000 headers of about 30 bytes each come to roughly 60 KB. Either a 431 or 413 answer, or no
    // parsed status at all, counts as refusal.
    const int floodStatus = HttpExchange(m_target, flood).Status;
    EXPECT_TRUE(floodStatus == 431 || floodStatus == 413 || floodStatus == 0) << floodStatus;
    // A JSON body is not read as a form, so no name is found.
    const TAnswer json = post("{\"name\":\"张三\"}");
    EXPECT_FALSE(json.Ok);
    // Six requests a burst; the flood may not have counted.
    int limited = 0;
    // The earlier requests have already used part of the burst of six, so of these six at least
    // two must be answered 429. The name can be stored at most once, whatever passes.
    for (int i = 0; i < 6; ++i) {
        const TAnswer a = signIn(QStringLiteral("王五"));
        if (a.Status == 429) {
            EXPECT_EQ(a.Message, QStringLiteral("请求过于频繁，请稍后再试"));
            ++limited;
        }
    }
    EXPECT_GE(limited, 2);
    EXPECT_LE(signedInCount(), 1);
    // Another client address still gets through.
    THttpTarget other = m_target;
    // The limit is kept per client address, so a second loopback source starts with a full
    // allowance.
    other.Source = QStringLiteral("127.0.0.2");
    const THttpReply r = HttpExchange(other, HttpPostForm(m_path + "/signin", FormBody(QStringLiteral("张三"))));
    EXPECT_EQ(QJsonDocument::fromJson(r.Body).object().value(u"message").toString(), kSignedIn);
}

TEST_F(SignInTest, SignInsAreInTheDrawLogAndVerifyCatchesARowWithoutEntry)
{
    start(TSignInMode::smName);
    ASSERT_TRUE(signIn(QStringLiteral("张三")).Ok);
    ASSERT_TRUE(signIn(QStringLiteral("李四")).Ok);
    // The rest of the test works on the database through TSignInStore directly, with the service
    // stopped.
    m_service.stop();
    TSignInStore store(m_db);
    QList<TSignInRecord> present;
    ASSERT_TRUE(store.signedIn(1, &present));
    ASSERT_EQ(present.size(), 2);
    EXPECT_EQ(present.first().Number, QStringLiteral("李四")); // newest first
    bool was = false;
    // signOut reports through was whether the user had been signed in.
    ASSERT_TRUE(store.signOut(present.first().UserId, &was));
    EXPECT_TRUE(was);
    // Signing in by hand after a sign-out succeeds. Repeating it is answered as already signed in.
    EXPECT_EQ(store.signInByHand(present.first().UserId).Outcome, TSignInOutcome::soSignedIn);
    EXPECT_EQ(store.signInByHand(present.first().UserId).Outcome, TSignInOutcome::soAlready);
    // The log has to agree with the web sign-ins, the sign-out and the sign-in by hand.
    TDrawLogCheck check = TDrawLog::Verify(m_db.connection());
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();

    QSqlQuery forge(m_db.connection());
    // A sign-in row inserted straight into the table has no log entry. Verify must then fail, with
    // a problem that mentions the sign-in record.
    ASSERT_TRUE(forge.exec(QStringLiteral("INSERT INTO signins (UserID, Time, How) "
                                          "SELECT ID, '2026-01-01 00:00:00', 'web' FROM users WHERE Number = '王五'")));
    check = TDrawLog::Verify(m_db.connection());
    EXPECT_FALSE(check.Ok);
    EXPECT_TRUE(check.Problem.contains(QStringLiteral("签到记录"))) << check.Problem.toStdString();
}

TEST_F(SignInTest, PoolOfAPrizeForThosePresentHoldsOnlySignedInCandidatesNotYetWon)
{
    TSignInStore store(m_db);
    QList<TCandidate> list;
    ASSERT_TRUE(TCandidateStore(m_db).candidates(1, &list));
    // The first two candidates are signed in by hand, without the service.
    ASSERT_EQ(store.signInByHand(list.at(0).ID).Outcome, TSignInOutcome::soSignedIn);
    ASSERT_EQ(store.signInByHand(list.at(1).ID).Outcome, TSignInOutcome::soSignedIn);
    TDrawFilter filter;
    filter.Group_ID = 1;
    filter.SignedInOnly = true;
    QList<qint64> ids;
    QString hash;
    QStringList numbers;
    // With SignedInOnly set, the pool is exactly those two, in list order. The returned hash
    // equals NumbersHash over the same numbers.
    ASSERT_TRUE(TCandidateStore(m_db).hashedCandidateIdsForDraw(filter, &ids, &hash, &numbers));
    EXPECT_EQ(numbers, (QStringList{list.at(0).Number, list.at(1).Number}));
    EXPECT_EQ(hash, TDrawLog::NumbersHash(numbers));
    filter.SignedInOnly = false;
    // Without the filter the pool is the whole list of six.
    ASSERT_TRUE(TCandidateStore(m_db).candidateIdsForDraw(filter, &ids));
    EXPECT_EQ(ids.size(), list.size());
}

TEST_F(SignInTest, ListenerHearsEachCommittedSignInOnce)
{
    // The counter is atomic so it stays correct whichever thread calls the listener.
    std::atomic<int> heard{0};
    // The listener is set before start(). It is called only for a sign-in that was committed.
    m_service.setListener([&](const TSignInRecord& r) {
        EXPECT_EQ(r.Number, QStringLiteral("张三"));
        ++heard;
    });
    start(TSignInMode::smName);
    signIn(QStringLiteral("张三"));
    signIn(QStringLiteral("张三"));
    signIn(QStringLiteral("nobody"));
    // One call: the repeat and the unknown name are not reported.
    EXPECT_EQ(heard.load(), 1);
}

TEST(SignInPrize, TheOptionSurvivesThePrizeFileAndTheOptionsRowsAndIsWrittenOnlyWhenSet)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("prizes.cfg"));
    TPrize present;
    present.Prize = QStringLiteral("到场奖");
    present.SignedInOnly = true;
    TPrize plain;
    plain.Prize = QStringLiteral("一等奖");
    {
        // The block closes this object before the file is opened again, so the checks below read
        // what was saved.
        TIniFileEx ini(file);
        ASSERT_TRUE(SavePrizes({present, plain}, ini));
    }
    TIniFileEx ini(file);
    // The key is written only for the prize that has the option set.
    EXPECT_TRUE(ini.ValueExists(present.Prize, QStringLiteral("SignedInOnly")));
    EXPECT_FALSE(ini.ValueExists(plain.Prize, QStringLiteral("SignedInOnly")));
    TPrizes loaded;
    LoadPrizes(loaded, ini);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded.at(0).SignedInOnly);
    EXPECT_FALSE(loaded.at(1).SignedInOnly);

    TPrizes fromRows;
    QString error;
    // The option also survives the round trip through the options rows, in both states.
    ASSERT_TRUE(PrizeRows::ToPrizes({PrizeRows::FromPrize(present), PrizeRows::FromPrize(plain)}, &fromRows, &error))
        << error.toStdString();
    EXPECT_TRUE(fromRows.at(0).SignedInOnly);
    EXPECT_FALSE(fromRows.at(1).SignedInOnly);
}

TEST(SignInSettings, TokenIsMadeOnceAndKept)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("signin.ini"));
    TSignInSettings first;
    bool made = false;
    // With no file, Load makes a token and reports it through made. The defaults are off, port
    // 8848 and name mode.
    ASSERT_TRUE(first.Load(file, nullptr, &made));
    EXPECT_TRUE(made);
    EXPECT_TRUE(TSignInSettings::IsToken(first.Token));
    EXPECT_FALSE(first.Enabled);
    EXPECT_EQ(first.Port, 8848);
    EXPECT_EQ(first.Mode, TSignInMode::smName);
    first.Mode = TSignInMode::smOpen;
    ASSERT_TRUE(first.Save(file, nullptr));
    TSignInSettings again;
    // Loading the saved file makes no new token and keeps the changed mode.
    ASSERT_TRUE(again.Load(file, nullptr, &made));
    EXPECT_FALSE(made);
    EXPECT_EQ(again.Token, first.Token);
    EXPECT_EQ(again.Mode, TSignInMode::smOpen);
    EXPECT_NE(TSignInSettings::NewToken(), first.Token);
}

TEST(SignInCli, ServerPrintsItsAddressFirstServesUntilSigtermAndSigninsListsWhoCame)
{
    // The test is skipped, not failed, when the command-line program is not built.
    const QString cli = QStringLiteral(CORVALA_RUN_DIR "/corvala-cli");
    if (!QFileInfo::exists(cli)) {
        GTEST_SKIP() << "corvala-cli is not built at " << cli.toStdString();
    }
    QTemporaryDir dir;
    const QString app = QDir(dir.path()).filePath(QStringLiteral("app"));
    QProcess init;
    // The sample data gives list 1 its candidates. Their names are read next, so they can be
    // signed in.
    init.start(cli, {QStringLiteral("init"), app, QStringLiteral("--sample-data")});
    ASSERT_TRUE(init.waitForFinished(60000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    TLotteryDatabase db(QStringLiteral("test-signin-cli"));
    ASSERT_TRUE(db.open(QDir(app).filePath(QStringLiteral("Data/Corvadata.db")), nullptr));
    QList<TCandidate> list;
    ASSERT_TRUE(TCandidateStore(db).candidates(1, &list));
    ASSERT_FALSE(list.isEmpty());
    // The database is closed before any server is started on the folder.
    db.close();

    QString firstAddress;
    for (int run = 0; run < 2; ++run) {
        QProcess server;
        server.start(cli,
                     {QStringLiteral("signin-server"), app, QStringLiteral("--port"), QStringLiteral("0"),
                      QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        // The first line the server prints is its address, so one read is enough to learn the port
        // and the token.
        ASSERT_TRUE(server.waitForReadyRead(20000)) << server.readAllStandardError().toStdString();
        const QString address = QString::fromUtf8(server.readLine()).trimmed();
        ASSERT_TRUE(address.startsWith(u"http://127.0.0.1:")) << address.toStdString();
        if (run == 0) {
            firstAddress = address;
        } else {
            // The token is the event's: a restart keeps it (the port was any free one).
            EXPECT_EQ(PathOf(address), PathOf(firstAddress));
        }
        // The folder is held: a second writer is refused.
        QProcess second;
        // While the first server runs, a second one on the same folder must exit with a non-zero
        // code.
        second.start(cli, {QStringLiteral("signin-server"), app, QStringLiteral("--port"), QStringLiteral("0")});
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_NE(second.exitCode(), 0);

        THttpTarget target;
        target.Port = PortOf(address);
        // Run 0 signs in the first candidate and run 1 the second.
        const THttpReply r =
            HttpExchange(target, HttpPostForm(PathOf(address) + "/signin", FormBody(list.at(run).Number)));
        EXPECT_EQ(QJsonDocument::fromJson(r.Body).object().value(u"message").toString(), kSignedIn);
        ::kill(pid_t(server.processId()), SIGTERM);
        // After SIGTERM the server has to end normally with exit code 0.
        ASSERT_TRUE(server.waitForFinished(20000));
        EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.exitCode(), 0);
    }
    QProcess signins;
    // The output has one line per sign-in, starting with the name and a tab, in the order the
    // guests came.
    signins.start(cli, {QStringLiteral("signins"), app});
    ASSERT_TRUE(signins.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(signins.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith(list.at(0).Number + u'\t'));
    EXPECT_TRUE(lines.at(1).startsWith(list.at(1).Number + u'\t'));
    QProcess verify;
    verify.start(cli, {QStringLiteral("verify"), app});
    ASSERT_TRUE(verify.waitForFinished(60000));
    // A zero exit code from verify means the log still agrees after both server runs.
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAllStandardOutput().toStdString();
}

} // namespace
