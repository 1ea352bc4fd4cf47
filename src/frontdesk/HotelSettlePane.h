#pragma once
// The settle controls of the bill window's front-desk mode, a thin view over HotelSettle:
// the listed bills (main place first, its linked places below) and the lines of the chosen
// bill, the six settlement kinds with the on-account amount and the signed-bill frame, the
// amount due, paid and change, payment mode, member card and remark, the print-after-settle
// and room-card boxes and the OK "结账". While shown it reads member cards every second.

#include <QWidget>

#include <array>
#include <memory>

class ControlItem;
class ControlItems;
class DbAdo;
class HotelSettle;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeWidget;

class HotelSettlePane : public QWidget
{
    Q_OBJECT
public:
    HotelSettlePane(HotelSettle &logic, DbAdo &db, QWidget *parent = nullptr);
    // The same, keeping the settlement it shows.
    HotelSettlePane(std::unique_ptr<HotelSettle> logic, DbAdo &db, QWidget *parent = nullptr);
    ~HotelSettlePane() override;

    HotelSettle &Logic() { return m_logic; }

    // Shows everything the logic holds (after a load, a member read, a settlement).
    void Refresh();
    // OK: settles; with the print box ticked the receipt follows. False keeps everything as
    // typed (the cashier was told why).
    bool Settle();
    // One tick of the window's timer: a card on the reader fills the member.
    void PollCard();
    // The member of that card number (typed in the window's header) fills the bill's guest
    // and discount.
    bool TakeMember(const QString &code);
    // The member list as a picker (the card box's "..."): the chosen member comes back
    // through SetControlText and is taken as a typed card.
    void PickMember();
    Q_INVOKABLE void SetControlText(const QString &sCode, const QString &sText, int lID);
    // The OK button of the pane itself (hidden where the window's toolbar has one).
    void SetOkButtonVisible(bool visible);
    // Whether OK prints the receipt itself (not where the window prints after OK).
    void SetPrintAfterSettle(bool on) { m_printAfter = on; }
    // The print-after-settle box of the window takes the place of the pane's own.
    void UseRelOperBox(QCheckBox *box);
    // The window's header fields of the payment ("SSMoney", "BKZFMoney", "ZLMoney", "SKMode",
    // "customercode", "Customer", "Remark", those it has) take the place of the pane's own.
    void BindHeader(ControlItems &items);

    QTreeWidget *BillList() const { return m_left; }
    QTableWidget *LineList() const { return m_lines; }
    QCheckBox *KindBox(int kind) const { return m_kind[size_t(kind)]; }
    QLineEdit *GZMoneyEdit() const { return m_gz; }
    QComboBox *GZManBox() const { return m_gzMan; }
    QGroupBox *GZFrame() const { return m_frameGZ; }
    QGroupBox *SignedFrame() const { return m_frameQD; }
    QLineEdit *SignedAmountEdit() const { return m_qdMoney; }
    QPushButton *SignedOkButton() const { return m_qdOk; }
    QLineEdit *DueEdit() const { return m_ss; }
    QLineEdit *PaidEdit() const { return m_paid; }
    QLineEdit *ChangeEdit() const { return m_change; }
    QComboBox *PayModeBox() const { return m_mode; }
    QLineEdit *CardEdit() const { return m_card; }
    QLineEdit *RemarkEdit() const { return m_remark; }
    QCheckBox *RelOperBox() const { return m_relOper; }
    QCheckBox *BCardBox() const { return m_bCard; }
    QPushButton *OkButton() const { return m_ok; }
    QLabel *FlagLabel() const { return m_flag; }
    // Says, before OK, when the settlement will be stored under another payment mode than
    // the one chosen (money given back goes the way the deposits came); hidden otherwise.
    QLabel *PayModeNoteLabel() const { return m_modeNote; }
    QTimer *Timer() const { return m_timer; }
    // The bill window shows the bills and their lines in its own left list and line grid:
    // the pane keeps only its payment controls.
    void UseWindowLists();

signals:
    // The settlement was written (and printed as asked): the window may close.
    void settled();
    // A bill of the list was chosen: its ID (0 for none).
    void rowChosen(int objectId);
    // Everything shown again (a member taken, the bills loaded): the lines' prices may differ.
    void refreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // Everything the logic holds, shown (Refresh without moving the focus).
    void showAll();
    void takeCardText(const QString &text);
    void showLines(int row);
    void showAmounts();
    void showKinds();
    void takePayMode(const QString &text);
    ControlItem *header(const char *field) const;
    void setHeader(const char *field, const QString &text);
    // What the cashier typed and did not enter, taken at OK; false: nothing is to be settled
    // (he was told why).
    bool takeTyped();
    // The card field as typed: a number other than the member's is read as Enter reads it;
    // false when it is unknown or changed the figures shown (they are shown again).
    bool takeTypedCard();

    std::unique_ptr<HotelSettle> m_owned;
    HotelSettle &m_logic;
    DbAdo &m_db;
    QLabel *m_flag = nullptr;
    QWidget *m_lists = nullptr;
    QTreeWidget *m_left = nullptr;
    QTableWidget *m_lines = nullptr;
    std::array<QCheckBox *, 6> m_kind{};
    QGroupBox *m_frameGZ = nullptr;
    QLineEdit *m_gz = nullptr;
    QComboBox *m_gzMan = nullptr;
    QGroupBox *m_frameQD = nullptr;
    QLineEdit *m_user = nullptr, *m_pwd = nullptr, *m_qdMoney = nullptr;
    QPushButton *m_qdOk = nullptr, *m_qdExit = nullptr;
    QLineEdit *m_ss = nullptr, *m_paid = nullptr, *m_change = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_card = nullptr, *m_customer = nullptr, *m_remark = nullptr;
    QCheckBox *m_relOper = nullptr, *m_bCard = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_modeNote = nullptr;
    QGroupBox *m_pay = nullptr;
    ControlItems *m_header = nullptr;
    QTimer *m_timer = nullptr;
    bool m_printAfter = true;
};
