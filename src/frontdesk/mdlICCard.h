#pragma once
// Member IC cards: the member number lies on block 4 of a contactless card (the first block
// of its second sector) as 32 hexadecimal characters with leading zeros; reading it needs the
// 6-byte key of setting "CardHexKey". Cards are never written.
//
// The reader is opened once at start-up and closed when the main window unloads; the
// "读取卡号" buttons and the bill window's settle timer read it in between. Every caller first
// asks ICCardReaderPresent() (is there a reader library on this machine at all) and calls
// nothing here when it answers false. Callers act on a true result only; the message is the
// status of the last step and is never shown.

#include "CardReader.h"

#include <QString>

#include <functional>
#include <optional>

class QTimer;

// Default of setting "CardHexKey".
inline constexpr const char *kDefaultCardHexKey = "3A9C5E7B1D42";

// A reader library is on this machine (the PC/SC client, or a reader a test installed).
bool ICCardReaderPresent();

// Reads setting "CardHexKey" for the rest of the run.
void LoadICCardKey();
// Opens the reader; true when it answered. A failed open is final for the run.
bool OpenICCardReader();
// Reads the member number of the card on the reader into strCardNo; strMsg receives the
// status text of the step that ended the read (left alone when the key was refused).
bool ReadICCard(QString &strCardNo, QString &strMsg);
// Closes the reader when it is open.
void CloseICCardReader();
// 12 hexadecimal characters to 6 bytes, two characters a byte; blanks are skipped and a pair
// without a hexadecimal digit gives 0.
void HexKeyToBytes(const QString &strKey, CardReader::Key &bytKey);

// The bill window's card poll in settle mode: the member number of the card on the reader,
// or nothing (no reader library, no card, a failed read).
std::optional<QString> PollICCard();
// The same on the window's one-second timer: the timer stands still while the card is read
// and fillMember runs (it may show a message), and always runs again afterwards, so that no
// second tick starts in between.
void PollICCard(QTimer &timer, const std::function<void(const QString &cardNo)> &fillMember);

// Back to a fresh process: reader not open, no key read, the reader chosen anew (tests).
void ResetICCardState();
