#pragma once
// A scripted card reader for tests of the card module and of the windows that read member
// cards: a card with a block 4 and a key, a switch per step to make it fail, and a record of
// the calls in order.
//
//   auto reader = std::make_shared<FakeCardReader>();
//   reader->PutCard("00000000000000000000000000012345");
//   CardReaders::Use(reader);

#include "CardReader.h"

#include <QString>
#include <QStringList>

class FakeCardReader : public CardReader
{
public:
    // What lies on the reader: the hexadecimal text of block 4 and the card's key A.
    void PutCard(const QString &block4, const Key &key = DefaultKey())
    {
        m_hasCard = true;
        m_block4 = block4;
        m_key = key;
    }
    void TakeCard() { m_hasCard = false; }

    // The card module's default key "3A9C5E7B1D42".
    static Key DefaultKey() { return {0x3A, 0x9C, 0x5E, 0x7B, 0x1D, 0x42}; }

    bool failInit = false;
    bool failBeep = false;
    bool failRead = false;

    QStringList calls;  // "Init", "Beep", "SelectCard 1", "Authenticate 0 4 3A9C5E7B1D42", "ReadHex 4", "Exit"

    bool Init() override
    {
        calls << QStringLiteral("Init");
        return !failInit;
    }
    bool Beep(int) override
    {
        calls << QStringLiteral("Beep");
        return !failBeep;
    }
    bool SelectCard(int mode) override
    {
        calls << QStringLiteral("SelectCard %1").arg(mode);
        m_authenticated = false;
        return m_hasCard;
    }
    bool Authenticate(int keyMode, int block, const Key &key) override
    {
        calls << QStringLiteral("Authenticate %1 %2 %3")
                     .arg(keyMode)
                     .arg(block)
                     .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(key.data()), 6).toHex().toUpper()));
        m_authenticated = m_hasCard && block / 4 == 1 && key == m_key;
        return m_authenticated;
    }
    bool ReadHex(int block, QString &text) override
    {
        calls << QStringLiteral("ReadHex %1").arg(block);
        if (failRead || !m_authenticated || block != 4)
            return false;
        text = m_block4;
        return true;
    }
    void Exit() override { calls << QStringLiteral("Exit"); }

private:
    bool m_hasCard = false;
    bool m_authenticated = false;
    QString m_block4;
    Key m_key{};
};
