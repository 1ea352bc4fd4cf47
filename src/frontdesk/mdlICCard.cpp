#include "mdlICCard.h"

#include "VbRuntime.h"
#include "mdlReg.h"

#include <QTimer>

namespace
{
// The reader's state for the run. Select mode, authentication block and read sector stay 0
// until an open succeeds; the key text holds the key from then on.
struct ICCardState {
    std::shared_ptr<CardReader> reader;
    int handle = -1;  // negative: not open
    bool opened = false;  // the open went through to the end (the reader beeped)
    QString keySetting;
    QString keyText;
    int selectMode = 0;
    int keyMode = 0;
    int authBlock = 0;
    int readSector = 0;
};

ICCardState &state()
{
    static ICCardState s;
    return s;
}

constexpr int kBeepMs = 20;
}

bool ICCardReaderPresent()
{
    return CardReaders::Installed() != nullptr;
}

void LoadICCardKey()
{
    state().keySetting = ReadSetting(QStringLiteral("CardHexKey"), QString::fromLatin1(kDefaultCardHexKey)).toString();
}

bool OpenICCardReader()
{
    ICCardState &s = state();
    s.handle = -1;
    s.reader = CardReaders::Installed();
    if (!s.reader || !s.reader->Init())
        return false;
    s.handle = 1;
    if (!s.reader->Beep(kBeepMs))
        return false;  // the handle stays, so that the close at the end releases the reader
    s.authBlock = 4;
    s.readSector = 1;
    s.selectMode = 1;
    s.keyText = s.keySetting.left(12).leftJustified(12, QLatin1Char(' '));
    s.opened = true;
    return true;
}

bool ReadICCard(QString &strCardNo, QString &strMsg)
{
    ICCardState &s = state();
    // A reader whose open stopped half-way has no block, sector or key: a read would take
    // block 0 (the maker's block) for a member number.
    if (s.handle < 0 || !s.opened || !s.reader) {
        strMsg = QStringLiteral("设备还未连接!");
        return false;
    }
    if (!s.reader->SelectCard(s.selectMode)) {
        strMsg = QStringLiteral("Call rf_card() error. Exit  无卡!");
        return false;
    }
    s.keyMode = 0;
    CardReader::Key key{};
    HexKeyToBytes(s.keyText, key);
    if (!s.reader->Authenticate(s.keyMode, s.authBlock, key))
        return false;
    QString block;
    if (!s.reader->ReadHex(s.readSector * 4, block)) {
        strMsg = QStringLiteral("Call rf_read_hex error.Exit!");
        return false;
    }
    qsizetype zeros = 0;
    while (zeros < block.size() && block.at(zeros) == QLatin1Char('0'))
        ++zeros;
    strCardNo = block.mid(zeros);
    strMsg = QStringLiteral("成功读出数据");
    if (!s.reader->Beep(kBeepMs)) {
        strMsg = QStringLiteral("Call rf_beep() error.Exit!");
        return false;
    }
    return true;
}

void CloseICCardReader()
{
    ICCardState &s = state();
    if (s.handle > 0 && s.reader)
        s.reader->Exit();
    s.handle = -1;
    s.opened = false;
}

void HexKeyToBytes(const QString &strKey, CardReader::Key &bytKey)
{
    for (int i = 0; i < 6; ++i)
        bytKey[size_t(i)] = static_cast<unsigned char>(Vb::Val(QStringLiteral("&H") + Vb::Mid(strKey, 2 * i + 1, 2)));
}

std::optional<QString> PollICCard()
{
    if (!ICCardReaderPresent())
        return std::nullopt;
    QString cardNo, msg;
    if (!ReadICCard(cardNo, msg))
        return std::nullopt;
    return cardNo;
}

void PollICCard(QTimer &timer, const std::function<void(const QString &cardNo)> &fillMember)
{
    if (!ICCardReaderPresent())
        return;
    struct Restart {
        QTimer &t;
        ~Restart() { t.start(); }
    } restart{timer};
    timer.stop();
    if (const std::optional<QString> cardNo = PollICCard(); cardNo && fillMember)
        fillMember(*cardNo);
}

void ResetICCardState()
{
    state() = ICCardState{};
}
