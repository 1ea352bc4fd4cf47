// Member IC cards: the module's open, read and close over a scripted reader, each failing
// step with its answer, the card key of the settings, and one read end to end through PC/SC
// with the test's own pcscd, virtual reader and virtual card.

#include "FakeCardReader.h"
#include "RunState.h"
#include "ServerTest.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "TestPcscd.h"
#include "mdlICCard.h"
#include "mdlReg.h"

#include <QtTest>

namespace tst_iccard
{
const QString kNotOpen = QStringLiteral("设备还未连接!");
const QString kNoCard = QStringLiteral("Call rf_card() error. Exit  无卡!");
const QString kNotRead = QStringLiteral("Call rf_read_hex error.Exit!");
const QString kRead = QStringLiteral("成功读出数据");
const QString kNoBeep = QStringLiteral("Call rf_beep() error.Exit!");
const QString kUntouched = QStringLiteral("(untouched)");

class TestICCard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::shared_ptr<FakeCardReader> reader;

    // The start-up of the program: key from the settings, then the reader opened.
    bool StartUp()
    {
        LoadICCardKey();
        return OpenICCardReader();
    }

private slots:
    void init()
    {
        ResetRunState();
        ResetICCardState();
        env = std::make_unique<TestEnv>();
        reader = std::make_shared<FakeCardReader>();
        CardReaders::Use(reader);
    }
    void cleanup()
    {
        CloseICCardReader();
        ResetICCardState();
        CardReaders::Use(nullptr);
        env.reset();
    }

    // Each step of a read that can fail, with the answer and the message it leaves.
    void read_data()
    {
        QTest::addColumn<QString>("block");  // what lies on the reader; empty: no card
        QTest::addColumn<bool>("rightKey");
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<bool>("failBeep");  // the confirming beep after the read
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("message");
        const QString number = QStringLiteral("00000000000000000000000000012345");
        QTest::newRow("number read") << number << true << false << false << true << QStringLiteral("12345") << kRead;
        QTest::newRow("no card") << QString() << true << false << false << false << QString() << kNoCard;
        QTest::newRow("key refused") << number << false << false << false << false << QString() << kUntouched;
        QTest::newRow("block not read") << number << true << true << false << false << QString() << kNotRead;
        // The number is out already, but the read counts as failed.
        QTest::newRow("beep failed") << number << true << false << true << false << QStringLiteral("12345") << kNoBeep;
        QTest::newRow("32 zeros") << QString(32, QLatin1Char('0')) << true << false << false << true << QString() << kRead;
        QTest::newRow("letters as delivered")
            << QStringLiteral("000000000000000000000000000abC10") << true << false << false << true << QStringLiteral("abC10")
            << kRead;
        QTest::newRow("inner zeros stay") << QStringLiteral("00000000000000000000000010020300") << true << false << false
                                          << true << QStringLiteral("10020300") << kRead;
    }
    void read()
    {
        QFETCH(QString, block);
        QFETCH(bool, rightKey);
        QFETCH(bool, failRead);
        QFETCH(bool, failBeep);
        QFETCH(bool, result);
        QFETCH(QString, cardNo);
        QFETCH(QString, message);
        if (!block.isEmpty())
            reader->PutCard(block, rightKey ? FakeCardReader::DefaultKey() : CardReader::Key{1, 2, 3, 4, 5, 6});
        reader->failRead = failRead;
        QVERIFY(StartUp());
        reader->failBeep = failBeep;
        QString no, msg = kUntouched;
        QCOMPARE(ReadICCard(no, msg), result);
        QCOMPARE(no, cardNo);
        QCOMPARE(msg, message);
        QVERIFY(PollICCard() == (result ? std::optional<QString>(cardNo) : std::nullopt));
    }

    // The reader sees the calls of a read in order, with the default key on block 4.
    void callsInOrder()
    {
        reader->PutCard(QStringLiteral("00000000000000000000000000000042"));
        QVERIFY(StartUp());
        QString no, msg;
        QVERIFY(ReadICCard(no, msg));
        QCOMPARE(no, QStringLiteral("42"));
        QCOMPARE(reader->calls, QStringList({"Init", "Beep", "SelectCard 1", "Authenticate 0 4 3A9C5E7B1D42", "ReadHex 4",
                                             "Beep"}));
        CloseICCardReader();
        CloseICCardReader();  // closes once
        QCOMPARE(reader->calls.count(QStringLiteral("Exit")), 1);
        QVERIFY(!ReadICCard(no, msg));
        QCOMPARE(msg, kNotOpen);
    }

    // The key setting as the reader receives it: cut after 12 characters, filled with blanks
    // (a pair of blanks is 0, a digit and a blank that digit), read only at start-up.
    void cardKey_data()
    {
        QTest::addColumn<QString>("setting");  // empty: not set
        QTest::addColumn<QString>("keySent");
        QTest::newRow("default") << QString() << QStringLiteral("3A9C5E7B1D42");
        QTest::newRow("lower case") << QStringLiteral("a0a1a2a3a4a5") << QStringLiteral("A0A1A2A3A4A5");
        QTest::newRow("short") << QStringLiteral("FFFFF") << QStringLiteral("FFFF0F000000");
        QTest::newRow("long") << QStringLiteral("0102030405060708") << QStringLiteral("010203040506");
        QTest::newRow("not hexadecimal") << QStringLiteral("ZZ1G G1 2FF00") << QStringLiteral("000100012FF0");
    }
    void cardKey()
    {
        QFETCH(QString, setting);
        QFETCH(QString, keySent);
        if (!setting.isEmpty())
            WriteSetting(QStringLiteral("CardHexKey"), setting);
        reader->PutCard(QStringLiteral("00000000000000000000000000000001"));
        QVERIFY(StartUp());
        WriteSetting(QStringLiteral("CardHexKey"), QStringLiteral("000000000000"));  // takes effect next run
        QString no, msg;
        ReadICCard(no, msg);
        QVERIFY2(reader->calls.contains(QStringLiteral("Authenticate 0 4 ") + keySent), qPrintable(reader->calls.join('|')));
    }

    void hexKeyToBytes()
    {
        CardReader::Key key{9, 9, 9, 9, 9, 9};
        HexKeyToBytes(QStringLiteral("3A9C5E7B1D42"), key);
        QCOMPARE(key, (CardReader::Key{0x3A, 0x9C, 0x5E, 0x7B, 0x1D, 0x42}));
        HexKeyToBytes(QString(), key);  // no key at all: six zeros
        QCOMPARE(key, (CardReader::Key{}));
    }

    // A reader that does not answer stays shut for the run: reads say so, close does nothing.
    void openFails()
    {
        reader->failInit = true;
        reader->PutCard(QStringLiteral("00000000000000000000000000000001"));
        QVERIFY(!StartUp());
        QString no, msg;
        QVERIFY(!ReadICCard(no, msg));
        QCOMPARE(msg, kNotOpen);
        QVERIFY(PollICCard() == std::nullopt);
        CloseICCardReader();
        QCOMPARE(reader->calls, QStringList({"Init"}));
    }

    // An open whose beep failed holds the reader (closed at the end) but reads nothing: it
    // has no block and no key, and block 0 is not a member number.
    void halfOpen()
    {
        reader->failBeep = true;
        reader->PutCard(QStringLiteral("00000000000000000000000000000001"));
        QVERIFY(!StartUp());
        reader->failBeep = false;
        QString no, msg;
        QVERIFY(!ReadICCard(no, msg));
        QCOMPARE(msg, kNotOpen);
        QVERIFY(no.isEmpty());
        CloseICCardReader();
        QCOMPARE(reader->calls, QStringList({"Init", "Beep", "Exit"}));
    }

    // Without a reader library the callers call nothing: the poll answers nothing.
    void noLibrary()
    {
        CardReaders::UseNone();
        QVERIFY(!ICCardReaderPresent());
        QVERIFY(PollICCard() == std::nullopt);
        CardReaders::Use(reader);
        QVERIFY(ICCardReaderPresent());
    }

    // The card poll reads the card again on every tick while it lies there.
    void pollRepeats()
    {
        reader->PutCard(QStringLiteral("00000000000000000000000000000777"));
        QVERIFY(StartUp());
        QVERIFY(PollICCard() == std::optional<QString>(QStringLiteral("777")));
        QVERIFY(PollICCard() == std::optional<QString>(QStringLiteral("777")));
        reader->TakeCard();
        QVERIFY(PollICCard() == std::nullopt);
        QCOMPARE(reader->calls.count(QStringLiteral("ReadHex 4")), 2);
    }

    // On the window's timer: still while the member is filled, running again afterwards,
    // also when there was no card or the fill failed.
    void pollOnTimer()
    {
        reader->PutCard(QStringLiteral("00000000000000000000000000000031"));
        QVERIFY(StartUp());
        QTimer timer;
        timer.setInterval(1000);
        timer.start();
        QStringList filled;
        const auto fill = [&](const QString &no) {
            QVERIFY(!timer.isActive());
            filled << no;
        };
        PollICCard(timer, fill);
        QCOMPARE(filled, QStringList({"31"}));
        QVERIFY(timer.isActive());
        reader->TakeCard();
        PollICCard(timer, fill);
        QCOMPARE(filled.size(), 1);
        QVERIFY(timer.isActive());
        reader->PutCard(QStringLiteral("00000000000000000000000000000032"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, PollICCard(timer, [](const QString &) {
            throw std::runtime_error("member look-up failed");
        }));
        QVERIFY(timer.isActive());
        // Without a reader library nothing is read and the timer is left as it is.
        CardReaders::UseNone();
        timer.stop();
        PollICCard(timer, fill);
        QVERIFY(!timer.isActive());
        QCOMPARE(filled.size(), 1);
    }

    // End to end: the key from the settings, pcscd, the virtual reader and a virtual card.
    void throughPcsc()
    {
        CardReaders::Use(nullptr);
        if (!CardReaders::Installed())
            SKIP_OR_FAIL_WITHOUT_SERVER("the PC/SC client library libpcsclite.so.1 cannot be loaded");
        TestPcscd pcscd;
        if (!pcscd.Start())
            SKIP_OR_FAIL_WITHOUT_SERVER(pcscd.Why());
        WriteSetting(QStringLiteral("CardHexKey"), QStringLiteral("A1B2C3D4E5F6"));
        VirtualMifareCard card({0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}, QByteArray::fromHex("00000000000000000000000000C0FFEE"));
        QVERIFY(card.Insert(pcscd.Port()));
        const QDeadlineTimer deadline(30000);
        bool opened = false;
        while (!(opened = StartUp()) && !deadline.hasExpired())
            QThread::msleep(100);
        QVERIFY2(opened, qPrintable(pcscd.Log()));
        QString no, msg;
        bool read = false;
        while (!(read = ReadICCard(no, msg)) && !deadline.hasExpired())
            QThread::msleep(100);
        QVERIFY2(read, qPrintable(msg));
        QCOMPARE(no, QStringLiteral("C0FFEE"));
        QCOMPARE(msg, kRead);
        card.Remove();
        CloseICCardReader();
    }
};

SPADESK_TEST_GUILESS_MAIN(TestICCard)
} // namespace tst_iccard
#include "tst_iccard.moc"
