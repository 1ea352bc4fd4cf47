#pragma once
// The settlement kinds of the settle window and its payment fields, without a display: six
// ticks (signed bill, on account, free, returned, deposit return, invoice) that move the
// working place object's settlement word and payment fields, the on-account amount box,
// the signed-bill amount, and the header values they leave for amount due, tendered and
// change. The window shows these values and forwards clicks and typing here.

#include <QString>

class DbAdo;
class clsHotel;

class clsPayKinds
{
public:
    enum Kind { QD = 0, GZ = 1, MF = 2, TD = 3, TYJ = 4, FP = 5, KindCount = 6 };
    // A payment mode that puts what is due on account ("挂账") rather than collecting it.
    static bool IsOnAccountMode(const QString &mode);

    explicit clsPayKinds(clsHotel &hotel);

    bool Ticked(int kind) const { return m_tick[kind]; }
    bool Enabled(int kind) const { return m_enabled[kind]; }
    void SetEnabled(int kind, bool on) { m_enabled[kind] = on; }
    // A change of tick runs that box's steps at once (and those of the boxes it changes);
    // setting the tick a box already has does nothing.
    void SetTick(int kind, bool on);

    // The on-account amount box: setting a different text runs its change steps.
    QString GZText() const { return m_gzText; }
    void SetGZText(const QString &text);
    // Filters a key typed into the box: false drops it; a key may become Backspace ('\b').
    bool FilterGZKey(QChar &key) const;
    // The signed-bill frame's OK: the signed amount is the number in text.
    void SignedOK(const QString &text);

    bool FrameGZVisible() const { return m_frameGZ; }
    bool FrameQDVisible() const { return m_frameQD; }
    void HideFrameQD() { m_frameQD = false; }

    // Header values after the last step.
    double HeaderSSMoney() const { return m_ssMoney; }
    double HeaderBKZFMoney() const { return m_bkzfMoney; }
    double HeaderZLMoney() const { return m_zlMoney; }
    // The header values worked out again from the bill, after a value of it changed outside
    // the boxes (a voucher typed in the header).
    void Refresh();

private:
    void Click(int kind);

    clsHotel &m_h;
    bool m_tick[KindCount] = {};
    bool m_enabled[KindCount] = {true, true, true, true, false, true};
    QString m_gzText = QStringLiteral("0");
    bool m_frameGZ = false;
    bool m_frameQD = false;
    double m_ssMoney = 0;
    double m_bkzfMoney = 0;
    double m_zlMoney = 0;
};

// The part of the settlement paid from the stored value of a member card: the amount due
// (after deposit, on-account, signed and voucher parts) when the payment mode is the card,
// else 0.
double CardPart(clsHotel &hotel);
// True for the stored-value card's payment mode ("储值卡扣除").
bool PaidByCard(const QString &skMode);

// The stored-value card check before a settlement: with the payment mode "储值卡扣除" the
// card must exist, be usable, hold at least the part paid by card and, when it has a
// password, be unlocked by it (asked through the message service). Tells the cashier why it
// refuses; reads only.
bool IsCanJZ(DbAdo &db, clsHotel &hotel, const QString &cardCode, const QString &skMode);
