// The PC/SC card reader end to end: a pcscd of the test's own with the virtual reader driver,
// and a virtual MIFARE Classic card that holds a member number on block 4.

#include "CardReader.h"
#include "ServerTest.h"
#include "TestMain.h"
#include "TestPcscd.h"

#include <QtTest>

namespace tst_cardreader
{
const CardReader::Key kKey{0x3A, 0x9C, 0x5E, 0x7B, 0x1D, 0x42};
const QByteArray kBlock4 = QByteArray::fromHex("000000000000000000000000001234AB");

// Missing PC/SC tooling skips the test, or fails it under CI=true, as a missing server does.
#define SKIP_OR_FAIL_WITHOUT_PCSC(why) SKIP_OR_FAIL_WITHOUT_SERVER(why)

class TestCardReader : public QObject
{
    Q_OBJECT

    // The reader backend, with pcscd up; waits for the service to list its reader.
    static bool InitWithin(CardReader &reader, int ms)
    {
        const QDeadlineTimer deadline(ms);
        do {
            if (reader.Init())
                return true;
            QThread::msleep(100);
        } while (!deadline.hasExpired());
        return false;
    }

private slots:
    void init()
    {
        CardReaders::Use(nullptr);
        if (!CardReaders::MakePcsc())
            SKIP_OR_FAIL_WITHOUT_PCSC("the PC/SC client library libpcsclite.so.1 cannot be loaded");
    }

    // Without the service there is no reader, and every later step says no.
    void noService()
    {
        TestPcscd none;
        if (!none.HoldWithoutService())
            QSKIP(qPrintable(none.Why()));
        auto reader = CardReaders::MakePcsc();
        QVERIFY(!reader->Init());
        QVERIFY(!reader->Beep(20));
        QVERIFY(!reader->SelectCard(1));
        QString text;
        QVERIFY(!reader->Authenticate(0, 4, kKey));
        QVERIFY(!reader->ReadHex(4, text));
        reader->Exit();
    }

    // A running service without any reader attached is no reader either.
    void serviceWithoutReader()
    {
        TestPcscd pcscd;
        if (!pcscd.Start(false))
            SKIP_OR_FAIL_WITHOUT_PCSC(pcscd.Why());
        auto reader = CardReaders::MakePcsc();
        QVERIFY(!reader->Init());
    }

    // The whole read: select, load the key, authenticate block 4, read it; the card sees the
    // reader commands of a contactless reader.
    void readsBlockOfCard()
    {
        TestPcscd pcscd;
        if (!pcscd.Start())
            SKIP_OR_FAIL_WITHOUT_PCSC(pcscd.Why());
        auto reader = CardReaders::MakePcsc();
        QVERIFY2(InitWithin(*reader, 30000), qPrintable(pcscd.Log()));
        QVERIFY(reader->Beep(20));
        QVERIFY(!reader->SelectCard(1));  // nothing on the reader yet

        VirtualMifareCard card(kKey, kBlock4);
        QVERIFY(card.Insert(pcscd.Port()));
        QString text;
        const QDeadlineTimer deadline(30000);
        while (!reader->SelectCard(1) && !deadline.hasExpired())
            QThread::msleep(100);
        QVERIFY2(reader->Authenticate(0, 4, kKey), qPrintable(pcscd.Log()));
        QVERIFY(reader->ReadHex(4, text));
        QCOMPARE(text, QStringLiteral("000000000000000000000000001234AB"));
        QCOMPARE(card.Commands(), QStringList({QStringLiteral("FF820000063A9C5E7B1D42"),
                                               QStringLiteral("FF860000050100046000"),
                                               QStringLiteral("FFB0000410")}));

        // A wrong key is refused, and the block stays closed after it.
        CardReader::Key wrong = kKey;
        wrong[5] ^= 0xFF;
        QVERIFY(reader->SelectCard(1));
        QVERIFY(!reader->Authenticate(0, 4, wrong));
        QVERIFY(!reader->ReadHex(4, text));
        // Key B is another key than the card's key A.
        QVERIFY(!reader->Authenticate(4, 4, kKey));

        // The card taken away: no card to select.
        card.Remove();
        const QDeadlineTimer gone(5000);
        bool selected = true;
        while ((selected = reader->SelectCard(1)) && !gone.hasExpired())
            QThread::msleep(100);
        QVERIFY(!selected);
        reader->Exit();
        QVERIFY(!reader->SelectCard(1));
    }

    // The service going away while the reader is open: the next select answers no card
    // instead of hanging or crashing, and the reader comes back with the service.
    void serviceRestarted()
    {
        auto reader = CardReaders::MakePcsc();
        VirtualMifareCard card(kKey, kBlock4);
        {
            TestPcscd first;
            if (!first.Start())
                SKIP_OR_FAIL_WITHOUT_PCSC(first.Why());
            QVERIFY2(InitWithin(*reader, 30000), qPrintable(first.Log()));
        }
        QVERIFY(!reader->SelectCard(1));
        TestPcscd second;
        QVERIFY2(second.Start(), qPrintable(second.Why()));
        QVERIFY(card.Insert(second.Port()));
        const QDeadlineTimer deadline(30000);
        bool selected = false;
        while (!(selected = reader->SelectCard(1)) && !deadline.hasExpired())
            QThread::msleep(100);
        QVERIFY(selected);
        QString text;
        QVERIFY(reader->Authenticate(0, 4, kKey));
        QVERIFY(reader->ReadHex(4, text));
        QCOMPARE(text, QString::fromLatin1(kBlock4.toHex().toUpper()));
    }

    // The program's reader is PC/SC unless a test put another in place or none.
    void installedReader()
    {
        QVERIFY(CardReaders::Installed());
        QCOMPARE(CardReaders::Installed(), CardReaders::Installed());
        CardReaders::UseNone();
        QVERIFY(!CardReaders::Installed());
        CardReaders::Use(nullptr);
        QVERIFY(CardReaders::Installed());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestCardReader)
} // namespace tst_cardreader
#include "tst_cardreader.moc"
