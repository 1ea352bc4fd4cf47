#pragma once
// Contactless member-card readers (MIFARE Classic). The card module above works in the steps a
// reader takes (connect, select the card, authenticate a block with a key, read it, beep,
// release); each step is one call here, so that the module's answers per failed step stay the
// same whichever reader stands behind it: PC/SC on a real machine, a scripted one in tests.
//
// Which reader the program has is decided once per call of Installed(): what a test installed
// with Use(), else the PC/SC backend when the PC/SC client library can be loaded, else none.
// "None" is the state of a machine without the reader library: callers then do not call the
// card module at all.

#include <QString>

#include <array>
#include <memory>

class CardReader
{
public:
    using Key = std::array<unsigned char, 6>;

    virtual ~CardReader() = default;

    // Connects to the first reader; false when there is none (no service, no reader attached).
    virtual bool Init() = 0;
    // Sounds the buzzer; true when it sounded or the reader gives its own signal.
    virtual bool Beep(int milliseconds) = 0;
    // Selects the card lying on the reader; false when there is none. mode 1 selects one card
    // out of several in the field.
    virtual bool SelectCard(int mode) = 0;
    // Authenticates the sector of block with the 6-byte key; keyMode below 4 uses key A,
    // from 4 on key B.
    virtual bool Authenticate(int keyMode, int block, const Key &key) = 0;
    // Reads one 16-byte block as 32 upper-case hexadecimal characters.
    virtual bool ReadHex(int block, QString &text) = 0;
    // Releases the card and the reader.
    virtual void Exit() = 0;
};

namespace CardReaders
{
// The reader the program uses, or nothing when no reader library is on this machine.
std::shared_ptr<CardReader> Installed();
// Puts a reader in place of the PC/SC one (tests); nullptr goes back to PC/SC.
void Use(std::shared_ptr<CardReader> reader);
// Tests: a machine without the reader library (Installed() answers nothing).
void UseNone();

// The PC/SC backend on its own (tests of the backend); nothing when the PC/SC client library
// cannot be loaded. Each call gives a reader of its own.
std::shared_ptr<CardReader> MakePcsc();
}
