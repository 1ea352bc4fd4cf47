#pragma once
// The bill window: the header form of the bill type above the line grid, the bill commands
// on its toolbars, the window's options below. Everything a command does is OrderWindow's;
// this class only fills widgets from it and hands the typed values back before a command.

#include "ControlItems.h"
#include "InputExController.h"
#include "OrderWindow.h"

#include <QDialog>
#include <functional>
#include <QMap>

class FlexGrid;
class FlexGridView;
class FormPanel;
class OrderGridTools;
class OrderLineBar;
class OrderLines;
class OrderNavPane;
class QAction;
class QBoxLayout;
class QTimer;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QBoxLayout;
class QRadioButton;
class QSplitter;
class QToolBar;

class dlgOrder : public QDialog, public RecordPickHost, private ControlItemsEvents
{
    Q_OBJECT
    Q_INTERFACES(RecordPickHost)
public:
    explicit dlgOrder(QWidget *parent = nullptr);
    ~dlgOrder() override;

    OrderWindow &Logic() { return m_logic; }
    // The load sequence: header form, line grid, the bill (new or the one given to Init),
    // toolbars, options.
    void LoadWindow();
    // A toolbar button by key ("Add", "Save", "Audit" ...), as the user presses it.
    void Button(const QString &key);
    // A command of the window's own id space, as its keys raise them: 1 and 1166 OK (F5, F7,
    // F8), 2 save (F9), 3 print (F10), 5 the bar-code box (F3), 6 the current line's
    // quantity (F4), 7 close (Esc), 8 print the new consumption or the bill (Ctrl+P).
    void RunCommand(int id);
    // The window's one close path (Esc, OK, Cancel, 退出, the workspace tab, a command that
    // replaces the window, quitting): a changed bill asks "单据已经改变，是否保存当前单据?"
    // (是 saves and closes, 否 drops the changes, 取消 keeps the window), then the options,
    // column widths and pane sizes are stored and the window goes with its workspace frame.
    // False when the window stays open.
    bool CloseWindow();
    QAction *Action(const QString &key) const { return m_actions.value(key.toLower()); }
    FlexGrid &LineGrid() { return *m_grid; }
    FlexGrid &DetailGrid() { return *m_detail; }  // code lines or review entries
    FormPanel &Header() { return *m_form; }
    // Parts of the window the front-desk mode rearranges.
    QLabel *FlagLabel() const { return m_flag; }
    QToolBar *TopBar() const { return m_top; }
    QToolBar *SaveAddBar() const { return m_saveBar; }
    QToolBar *LineBar() const { return m_lineBar; }
    QToolBar *QuoteBar() const { return m_quoteBar; }
    FlexGridView *LineView() const { return m_view; }
    OrderLineBar *LineEntry() const { return m_lineEntry; }
    QCheckBox *ShowCodeBox() const { return m_showCode; }
    QCheckBox *ShowFZBox() const { return m_showFZ; }
    // A row above the line grid and the options row below it, for the mode's own controls.
    QBoxLayout *ModeRow() const { return m_modeRow; }
    QBoxLayout *OptionsRow() const { return m_optionsRow; }
    // The line entry over the line grid, the front-desk panes beside it (navigation tree,
    // left list) and the grid's tools (cell buttons, date picker, code lines); null when the
    // bill type has no line grid.
    OrderLines *Lines() const;
    OrderNavPane *NavPane() const { return m_navPane; }
    OrderGridTools *GridTools() const { return m_gridTools; }

    // Answers of the pickers the header's lookup buttons open.
    void SetControlText(const QString &sCode, const QString &sText, int lID) override;
    // A goods item a picker hands over: through the line hook when one is set, else added as
    // a new line of the grid. bAddRow: a line copied from another bill, added as a row of its
    // own at the price (SalePrice) and amount it carries, referencing no bill.
    void InsertMtl(const FlexRowObjectPtr &line, bool bAddRow) override;
    // The selected bills of a picker's grid ("Code", "OrderType"): their open lines, each
    // keeping its referenced bill.
    bool InsertRelOrderInfo(const FlexGrid &src) override;
    // The open lines of the related bill sCode (of type lngOrderType), or its one line lID of
    // goods sCLCode, each keeping its referenced bill; false when refused.
    bool InsertMtlByRelOrder(const QString &sCode, int lngOrderType, const QString &sCLCode = QString(), int lID = 0);
    // 引用出入库商品: the bill finder over earlier bills of this bill's type, whose goods lines
    // it hands back as copied lines (InsertMtl with bAddRow); installed by the bill lists.
    static inline std::function<void(dlgOrder &)> GoodsLinesFinder;
    // The related-bill picker of the quote buttons, shown modally: the bill's vendor and
    // customer (the production workshop for production bills) and the source kind (0, 2, 4 or
    // 4701), installed by the bill lists.
    static inline std::function<void(dlgOrder &, const QString &vender, const QString &customer, int kind)>
        RelOrderWindow;
    // Front desk: stores the grid's consumption lines, then prints those not printed yet.
    void PrintNew();
    // A command of the detail grid's menu (1125 edit a review entry, 1126 remove code lines,
    // 1127 its column settings).
    void DetailCommand(int id);
    // The line toolbar's find: the goods picker for the lines, or an empty fee line.
    void FindLine();
    // The related-bill toolbar's button for it (adding consumption; once per window).
    void AddPrintNewButton();

protected:
    void closeEvent(QCloseEvent *event) override;
    // accept() and reject() (OK, Cancel, Esc) close through CloseWindow as well.
    void done(int r) override;
    // The stored pane sizes once the window has its size.
    void showEvent(QShowEvent *event) override;

private:
    // Header field events: an edit marks the bill changed; the bill date of a new bill draws
    // a code of that date.
    void Change(ControlItem &item) override;
    // Leaving a header field: the discount, the tax rate and the party act on the bill.
    void Validate(ControlItem &item, bool &cancel) override;
    void takeParty(ControlItem &item, bool vender, const QString &text);
    // A member card number typed in the header, read as Enter reads it: false when it is
    // unknown, or when it was typed and not entered before a save and its discount changed
    // the bill (shown now; the save waits for the next command).
    bool takeCard(const QString &code);
    // A lookup button: the picker of the field's kind.
    void Click(ControlItem &item) override;
    // Enter in a header field: the party fields look their party up (a list when the text
    // names none), then the focus moves on.
    void KeyPress(ControlItem &item, int &keyAscii) override;
    void showBill();
    void takeLines();
    // A value still being typed into a cell of the line or detail grid is taken as if the
    // cell were left (a toolbar button or a function key leaves it open): false when the
    // cell refused it, with its reason, and the command stops.
    bool takeTypedCells();
    // The save command of the window (the toolbar's 保存, F9, 是 on closing): the bill, or the
    // front-desk command's write; false when it was refused.
    bool saveBill();
    // Before a print or an export: a changed bill that is not audited is saved when the user
    // agrees; false stops the print.
    bool savedForPrint();
    // The line toolbar's 增加 (2) and 删除 (4): goods lines or fee lines by the bill type.
    void addDelLine(int iType);
    void menuItem(const QString &key);
    void print(int mode, int direct);
    // The filled report to a workbook; a changed unaudited bill is saved first when the user
    // agrees.
    void exportReport();
    // Enter in the header fields of the front desk and the staff field (true: handled).
    bool hotelOrStaffEnter(ControlItem &item, int &keyAscii);
    // A drop-down choice or a check box of the header.
    void choice(ControlItem &item);
    // The header's warehouse changed: a stock check's lines take its book.
    void warehouseChanged();
    // The contract picked for the contract fields: its values fill the header.
    void contractChosen(const QString &name, int id);
    void relOrder(int kind);
    void preOrder();
    // The input mode (0 bar-code scanning, 1 manual entry): its frame of the quick-entry
    // boxes shows, the other hides.
    void showInputFrame(int mode);
    // The bill type's follow-up items in the "Oper" drop-down.
    void addOperItems();
    void notAvailable(const QString &caption);
    // The designer of the bill type; after its OK the header is built again from the stored
    // definition, keeping what was typed in fields that are still there.
    void design();
    QAction *add(QToolBar *bar, const QString &key, const QString &caption, const QString &tip = QString());

    OrderWindow m_logic;
    FormPanel *m_form = nullptr;
    FlexGrid *m_grid = nullptr;
    FlexGridView *m_view = nullptr;
    FlexGrid *m_detail = nullptr;
    FlexGridView *m_detailView = nullptr;
    QLabel *m_name = nullptr, *m_flag = nullptr, *m_flagF = nullptr, *m_sfk = nullptr;
    QLabel *m_auth = nullptr;
    QToolBar *m_top = nullptr, *m_saveBar = nullptr, *m_lineBar = nullptr, *m_quoteBar = nullptr;
    QMenu *m_quoteMenu = nullptr;
    QMap<QString, QAction *> m_actions;  // by lower-cased key
    QCheckBox *m_showFZ = nullptr, *m_printDirect = nullptr, *m_mergeCode = nullptr, *m_barCodeMode = nullptr,
              *m_printGroup = nullptr, *m_showCode = nullptr;
    QRadioButton *m_scanMode = nullptr, *m_manualMode = nullptr;
    bool m_showing = false;
    bool m_saving = false;  // the header's field being typed in is taken for a save
    OrderLineBar *m_lineEntry = nullptr;  // line entry over the grid
    // The panes whose sizes the window keeps: the header over the line area (elcMain), the
    // line grid beside the detail grid (elcGrid).
    QSplitter *m_mainSplit = nullptr, *m_gridSplit = nullptr;
    QBoxLayout *m_gridBox = nullptr;
    QComboBox *m_cmbFile = nullptr;  // the report template to print with
    QCheckBox *m_fzUnit = nullptr;  // 多单位: always hidden, kept for its stored value
    void restorePanes();
    void savePanes();
    bool m_panesShown = false;
    QString m_goodsField;  // the header goods field whose lookup asked the goods picker
    QBoxLayout *m_modeRow = nullptr, *m_optionsRow = nullptr;
    QTimer *m_hotelTimer = nullptr;  // the front-desk mode's one-second timer
    OrderNavPane *m_navPane = nullptr;
    OrderGridTools *m_gridTools = nullptr;
};

// Registers the bill window's opener (the command ids of bill types) and its pop-up windows.
void RegisterBillWindowOpeners();
