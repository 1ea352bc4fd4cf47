/*
 * Checks the string helpers declared in mdlString.h against fixed expected values: GBK conversion,
 * pinyin codes, the reversible password scramble, code numbering and scale bar codes. Those tests
 * are mostly tables, where a _data slot supplies the rows and the slot of the same name runs once
 * for each row. The bulk pinyin job needs more, so PinyinFixture gives it a real local database
 * with a grid showing the same goods, and RecordingProgress captures its progress calls. Those
 * tests compare the stored rows, the grid cells and the messages held by TestEnv. Run state is
 * reset before each test, so results do not depend on their order.
 */
#include "RunState.h"
#include "TestMain.h"
#include "mdlString.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "SqlName.h"
#include "TestEnv.h"
#include "mdlFile.h"

#include <QtTest>

namespace tst_mdlString
{
// The character whose GBK code is code (two bytes).
QString GbkChar(unsigned code)
{
    // The lead byte goes first: 0xB0A1 becomes the bytes B0 A1. The assertion then holds callers
    // to codes that convert to exactly one UTF-16 unit.
    QByteArray b;
    b += char(code >> 8);
    b += char(code & 0xFF);
    bool ok = false;
    const QString s = FromGbk(b, &ok);
    Q_ASSERT(ok && s.size() == 1);
    return s;
}

// Flattens the three kinds of progress call into one list of strings, so that a single comparison
// checks their order, their values and that no call is missing or extra.
class RecordingProgress : public ProgressSink
{
public:
    void SetProgressOn(const QString &caption) override { steps << QStringLiteral("on ") + caption; }
    void SetProgressValue(int percent) override { steps << QString::number(percent); }
    void SetProgressOff() override { steps << QStringLiteral("off"); }
    QStringList steps;
};

// A goods table on a fresh local file and a list grid over it: one header row, then the
// given rows of ID and Name (SName cells start as "old").
struct PinyinFixture
{
    // Declared first so that it is destroyed last: the database file lies at a path env hands out,
    // and db is gone before env is.
    TestEnv env;
    DbAdo db;
    FlexGrid grid;

    // Must succeed before AddRow is used. Without the SName column the grid has three columns, but
    // the table still has its SName field, so a test can tell the table update from the grid
    // update.
    bool Open(bool withSNameColumn = true)
    {
        const QString path = env.Path(QStringLiteral("goods.sys"));
        if (!DbAdo::CreateLocalFile(path))
            return false;
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(path);
        if (!db.OpenConnection())
            return false;
        grid.SetCols(withSNameColumn ? 4 : 3);
        grid.SetFixedRows(1);
        // Only the header row exists at first, so the first AddRow lands in row 1.
        grid.SetRows(1);
        const QStringList keys = {QStringLiteral("Sel"), QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("SName")};
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetColKey(c, keys.at(c));
        return db.ExecuteSql(QStringLiteral("Create Table Goods (ID Integer Primary Key, Name Text, SName Text)"));
    }
    // Adds the row to the grid in any case, but to the table only when id reads as an integer. An
    // empty id therefore makes a row that exists in the grid alone, like a total line.
    void AddRow(const QString &id, const QString &name)
    {
        // Rows are numbered from 0, so the old row count is the index of the new last row.
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        grid.SetTextMatrix(row, 1, id);
        grid.SetTextMatrix(row, 2, name);
        if (grid.Cols() > 3)
            grid.SetTextMatrix(row, 3, QStringLiteral("old"));
        bool isId = false;
        id.toInt(&isId);
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // name is not taken for another placeholder.
        if (isId)
            db.ExecuteSql(QStringLiteral("Insert Into Goods (ID, Name, SName) Values (%1, '%2', 'old')").arg(id, name));
    }
    QString StoredSName(int id)
    {
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select SName From Goods Where ID=%1").arg(id));
        // The marker keeps a missing row or a failed query apart from a row whose SName is blank.
        return rs && !rs->Eof() ? rs->Fields(0).Text() : QStringLiteral("<none>");
    }
};

class TestMdlString : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and every data row, so no row sees state left
    // by the one before.
    void init() { ResetRunState(); }

    void gbkBytes()
    {
        // The literal is split before "a" because a is a hex digit and would otherwise be read as
        // part of the \xC5 escape. The euro sign is expected as the single byte 0x80.
        QCOMPARE(GbkBytes(QStringLiteral("号a€")), QByteArray("\xBA\xC5" "a" "\x80"));
        // The emoji is a surrogate pair of two UTF-16 units, yet it gives one question mark, not
        // two.
        QCOMPARE(GbkBytes(QStringLiteral("x😀y")), QByteArray("x?y"));
        bool ok = true;
        QCOMPARE(FromGbk(QByteArray("\xBA\xC5" "a"), &ok), QStringLiteral("号a"));
        QVERIFY(ok);
        // 0x81 is a lead byte with nothing after it. The text still comes back with a question
        // mark in its place, and only ok tells the caller that something was lost.
        QCOMPARE(FromGbk(QByteArray("a\x81"), &ok), QStringLiteral("a?"));
        QVERIFY(!ok);
    }

    void pinyin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("sauna foot bath massage") << "桑拿足浴按摩" << "SNZYAM";
        QTest::newRow("beer") << "啤酒" << "PJ";
        QTest::newRow("letters keep case, others star") << "Spa 3号" << "Spa**H";
        QTest::newRow("hanzi and letter and digit") << "包厢A1" << "BXA*";
        // These four are the ASCII neighbours of Z, z, a and A, so a letter test that is off by
        // one at either end would let one of them through.
        QTest::newRow("next to the letters") << "[{`@" << "****";
        // This character is read "yi", but the code goes by GBK ranges and not by readings:
        // whatever follows the start of Z in the level-2 block gets Z.
        QTest::newRow("level-2 hanzi") << "怡" << "Z";
        QTest::newRow("GBK extension") << "喆" << "*";
        QTest::newRow("full-width comma") << "，" << "*";
        // Here the surrogate pair does count as two, one star for each UTF-16 unit, unlike the
        // single question mark from GbkBytes.
        QTest::newRow("no GBK code, outside the plane") << "a😀" << "a**";
        QTest::newRow("euro is one byte") << "€" << "*";
    }
    void pinyin()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(GetPinyinCode(text), code);
        // The code has one character for each UTF-16 unit of the text, so positions in the two
        // correspond.
        QCOMPARE(GetPinyinCode(text).size(), text.size());
    }

    void pinyinRangeEdges_data()
    {
        QTest::addColumn<unsigned>("first");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("before");
        // The first GBK code of each letter's range, in ascending order. I, U and V have no range
        // because no pinyin syllable starts with them.
        const struct { unsigned code; const char *letter; } rows[] = {
            {0xB0A1, "A"}, {0xB0C5, "B"}, {0xB2C1, "C"}, {0xB4EE, "D"}, {0xB6EA, "E"}, {0xB7A2, "F"},
            {0xB8C1, "G"}, {0xB9FE, "H"}, {0xBBF7, "J"}, {0xBFA6, "K"}, {0xC0AC, "L"}, {0xC2E8, "M"},
            {0xC4C3, "N"}, {0xC5B6, "O"}, {0xC5BE, "P"}, {0xC6DA, "Q"}, {0xC8BB, "R"}, {0xC8F6, "S"},
            {0xCBFA, "T"}, {0xCDDA, "W"}, {0xCEF4, "X"}, {0xD1B9, "Y"}, {0xD4D1, "Z"}};
        // Each row also carries the letter of the range before it. For B the test expects B at
        // 0xB0C5 and A at 0xB0C4; below the very first range, at 0xB0A0, it expects a star.
        QString previous = QStringLiteral("*");
        for (const auto &r : rows) {
            QTest::newRow(r.letter) << r.code << QString::fromLatin1(r.letter) << previous;
            previous = QString::fromLatin1(r.letter);
        }
    }
    void pinyinRangeEdges()
    {
        QFETCH(unsigned, first);
        QFETCH(QString, letter);
        QFETCH(QString, before);
        QCOMPARE(GetPinyinCode(GbkChar(first)), letter);
        QCOMPARE(GetPinyinCode(GbkChar(first - 1)), before);
    }

    void scrambleVectors()
    {
        // Passing a fixed function for the random source makes the output repeatable. The two
        // sources give different texts for "abc", and both must decrypt to it without the source
        // being known.
        QCOMPARE(EncryptString(QStringLiteral("abc"), [] { return 0; }), QStringLiteral("9IaIbI"));
        QCOMPARE(EncryptString(QStringLiteral("abc"), [] { return 5; }), QStringLiteral("cNfNeN"));
        QCOMPARE(DecryptString(QStringLiteral("9IaIbI")), std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(DecryptString(QStringLiteral("cNfNeN")), std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(EncryptString(QString()), QString());
        // Empty text restores to a present but empty value, which differs from the missing value
        // returned for text that cannot be restored.
        QCOMPARE(DecryptString(QString()), std::optional<QString>(QString()));
        // A missing last character counts as "A".
        QCOMPARE(DecryptString(QStringLiteral("9IaIb")), std::optional<QString>(QStringLiteral("ab%")));
    }

    void scrambleRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("restored");
        // Two characters are stored for each GBK byte: 12 letters and digits give 24, two Chinese
        // characters of two bytes each give 8.
        QTest::addColumn<int>("length");
        QTest::newRow("letters and digits") << "Pass1234word" << "Pass1234word" << 24;
        QTest::newRow("chinese takes four") << "桑拿" << "桑拿" << 8;
        QTest::newRow("all byte values of a symbol") << "~ \x7F€" << "~ \x7F€" << 8;
        QTest::newRow("no GBK code becomes ?") << "a😀" << "a?" << 4;
    }
    void scrambleRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, restored);
        QFETCH(int, length);
        // The two places of a pair have different alphabets: any letter or digit first, then a
        // capital, a digit, a or b.
        static const QRegularExpression shape(QStringLiteral("^([A-Za-z0-9][A-Z0-9ab])*$"));
        const QString a = EncryptString(text);
        const QString b = EncryptString(text);
        QCOMPARE(a.size(), length);
        QVERIFY2(shape.match(a).hasMatch(), qPrintable(a));
        QCOMPARE(DecryptString(a), std::optional<QString>(restored));
        QCOMPARE(DecryptString(b), std::optional<QString>(restored));
        // Two encryptions of a short text may well coincide by chance, so only the 24-character
        // row is held to differ.
        if (length >= 16)
            QVERIFY(a != b);   // 6^-12 chance of a false failure
    }

    void unrestorableIsInvalid_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("blank") << "9I aIb";
        QTest::newRow("minus") << "9I-I";
        QTest::newRow("chinese") << "9I桑I";
        // A well-formed pair can still stand for a number that does not fit a byte.
        QTest::newRow("pair above 255") << "Af";
        // This pair does yield a byte, but the bytes as a whole are not complete GBK, so the
        // failure comes from the conversion back to text.
        QTest::newRow("lone GBK lead byte") << "FQ";
    }
    void unrestorableIsInvalid()
    {
        QFETCH(QString, stored);
        QVERIFY(!DecryptString(stored).has_value());
        // Such a stored text must never pass for an empty password.
        QVERIFY(!PasswordMatches(stored, QString()));
    }

    void passwordMatches()
    {
        // The stored text comes first, the typed one second. Blanks around the stored password do
        // not count, while letter case does, as the "Ab" line shows.
        QVERIFY(PasswordMatches(EncryptString(QStringLiteral(" 8888 ")), QStringLiteral("8888")));
        QVERIFY(!PasswordMatches(EncryptString(QStringLiteral("8888")), QStringLiteral("888")));
        QVERIFY(!PasswordMatches(EncryptString(QStringLiteral("Ab")), QStringLiteral("ab")));
        // An empty stored text means no password, and then only an empty entry matches among the
        // two tried.
        QVERIFY(PasswordMatches(QString(), QString()));
        QVERIFY(!PasswordMatches(QString(), QStringLiteral("1")));
    }

    // The first run of digits is the one that counts up: A12-B34 becomes A13-B34. Zeros keep its
    // width until a carry needs one more digit, and text without digits is replaced by "1".
    void nextCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("width kept") << "SP0009" << "SP0010";
        QTest::newRow("more digits when needed") << "A99" << "A100";
        QTest::newRow("leading zeros") << "0012" << "0013";
        QTest::newRow("suffix kept") << "B12X" << "B13X";
        QTest::newRow("suffix with digits kept") << "A12-B34" << "A13-B34";
        QTest::newRow("no digits") << "ABC" << "1";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("beyond 32 bits") << "X4294967295" << "X4294967296";
        // Twenty nines exceed even an unsigned 64-bit integer, so the counting must not go through
        // a built-in integer type.
        QTest::newRow("long run") << "99999999999999999999" << "100000000000000000000";
        QTest::newRow("chinese prefix") << "房间09" << "房间10";
    }
    void nextCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(GetNextCode(code), next);
    }

    // The mode names the use of each bar code position: W for the goods code, N for quantity, E
    // for amount. With the default pattern 2100123001509 splits into 21, 00123, 00150 and 9, and
    // 00150 divided by 100 gives 1.5.
    void scaleBarCode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("barCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("money");
        QTest::newRow("default pattern") << "FFWWWWWNNNNNC" << "2100123001509" << "00123" << 1.5 << 0.0;
        QTest::newRow("quantity then amount") << "FFWWWWWNNNNNEEEEEC" << "210012300150012345" << "00123" << 1.5 << 12.34;
        QTest::newRow("amount then quantity") << "FFWWWWWEEEEENNNNNC" << "210012300150012345" << "00123" << 12.34 << 1.5;
        QTest::newRow("shorter bar code") << "FFWWWWWNNNNNC" << "2100123" << "00123" << 0.0 << 0.0;
        QTest::newRow("longer bar code") << "FFWWWWWNNNNNC" << "21001230015099999" << "00123" << 1.5 << 0.0;
        QTest::newRow("lower-case letters drop") << "ffwwwwwnnnnnc" << "2100123001509" << "" << 0.0 << 0.0;
        // The N positions hold 12X45; reading stops at X, and 12 divided by 100 gives 0.12. The W
        // positions are taken as text, so letters there are kept.
        QTest::newRow("number stops at a letter") << "FFWWWWWNNNNNC" << "21ABCDE12X459" << "ABCDE" << 0.12 << 0.0;
    }
    void scaleBarCode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, barCode);
        QFETCH(QString, code);
        QFETCH(double, qty);
        QFETCH(double, money);
        // Starting from values no row expects proves that every output is written, also when the
        // mode or the bar code offers nothing for it.
        QString gotCode = QStringLiteral("old");
        double gotQty = -1, gotMoney = -1;
        ParseScaleBarCode(barCode, mode, gotCode, gotQty, gotMoney);
        QCOMPARE(gotCode, code);
        QCOMPARE(gotQty, qty);
        QCOMPARE(gotMoney, money);
    }

    void buildPinyinCodesWritesTableAndGrid()
    {
        PinyinFixture f;
        QVERIFY(f.Open());
        f.AddRow(QStringLiteral("1"), QStringLiteral("桑拿足浴按摩"));
        f.AddRow(QString(), QStringLiteral("合计"));   // a total row without an ID
        f.AddRow(QStringLiteral("2"), QStringLiteral("啤酒"));
        RecordingProgress progress;
        BuildPinyinCodes(f.grid, SqlName::Known("Goods"), f.db, &progress);
        QCOMPARE(f.StoredSName(1), QStringLiteral("SNZYAM"));
        QCOMPARE(f.StoredSName(2), QStringLiteral("PJ"));
        QCOMPARE(f.grid.TextMatrix(1, 3), QStringLiteral("SNZYAM"));
        QCOMPARE(f.grid.TextMatrix(2, 3), QStringLiteral("old"));
        QCOMPARE(f.grid.TextMatrix(3, 3), QStringLiteral("PJ"));
        // The total row is skipped but still counts as a step: three data rows give 33, 67 and
        // 100, rounded to the nearest percent.
        QCOMPARE(progress.steps, QStringList({QStringLiteral("on 开始转换，请耐心等待！"), QStringLiteral("33"),
                                              QStringLiteral("67"), QStringLiteral("100"), QStringLiteral("off")}));
        QCOMPARE(f.env.msg.calls.size(), 1);
        QCOMPARE(f.env.msg.LastText(), QStringLiteral("拼音码生成成功！"));
        QCOMPARE(f.env.msg.calls.first().icon, int(MsgService::Information));
    }

    void buildPinyinCodesWithoutSNameColumnUpdatesOnlyTheTable()
    {
        PinyinFixture f;
        QVERIFY(f.Open(false));
        f.AddRow(QStringLiteral("7"), QStringLiteral("包厢"));
        BuildPinyinCodes(f.grid, SqlName::Known("Goods"), f.db);
        QCOMPARE(f.StoredSName(7), QStringLiteral("BX"));
        // The missing column must not be added to the grid either.
        QCOMPARE(f.grid.Cols(), 3);
    }

    void buildPinyinCodesOnEmptyGrids()
    {
        PinyinFixture f;
        QVERIFY(f.Open());
        RecordingProgress progress;
        BuildPinyinCodes(f.grid, SqlName::Known("Goods"), f.db, &progress);   // header row only
        QVERIFY(progress.steps.isEmpty());
        QVERIFY(f.env.msg.calls.isEmpty());
        // With two rows in total, both of them headers, the job runs to its success message
        // although there is nothing to convert. Only the grid with a single row is left silently.
        f.grid.SetFixedRows(2);
        f.grid.SetRows(2);
        BuildPinyinCodes(f.grid, SqlName::Known("Goods"), f.db, &progress);   // two header rows
        QCOMPARE(progress.steps.first(), QStringLiteral("on 开始转换，请耐心等待！"));
        QCOMPARE(f.env.msg.LastText(), QStringLiteral("拼音码生成成功！"));
    }

    void buildPinyinCodesReportsFailedRows()
    {
        PinyinFixture f;
        QVERIFY(f.Open());
        // Opening a file does not create its folder, so the folder must exist before the failure
        // is logged.
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        f.AddRow(QStringLiteral("1"), QStringLiteral("啤酒"));
        // The table does not exist, so the update of the one row fails. The job must carry on to a
        // single warning and leave the statement in the log.
        BuildPinyinCodes(f.grid, SqlName::Known("NoSuchTable"), f.db);
        QCOMPARE(f.grid.TextMatrix(1, 3), QStringLiteral("old"));   // not written, not shown
        QCOMPARE(f.env.msg.calls.size(), 1);
        QVERIFY(f.env.msg.LastText() != QStringLiteral("拼音码生成成功！"));
        QCOMPARE(f.env.msg.calls.first().icon, int(MsgService::Exclamation));
        QFile log(ErrLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("mdlString.BuildPinyinCodes(Update NoSuchTable")));
    }

    // An empty mode is filled in through the parameter itself, and the same call already parses
    // with it, so the caller gets both the pattern and the result.
    void emptyModeBecomesTheDefault()
    {
        QString mode;
        QString code;
        double qty = 0, money = 0;
        ParseScaleBarCode(QStringLiteral("2100123001509"), mode, code, qty, money);
        QCOMPARE(mode, QStringLiteral("FFWWWWWNNNNNC"));
        QCOMPARE(code, QStringLiteral("00123"));
        QCOMPARE(qty, 1.5);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestMdlString)
} // namespace tst_mdlString
#include "tst_mdlString.moc"
