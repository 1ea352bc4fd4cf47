// The system options window's options: for each, where it is stored, how its control shows
// the stored value and what a save takes from the control.
#include "dlgSysSet.h"
#include "dlgSysSetPrivate.h"

#include "ComboFill.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SysSet.h"
#include "VbRuntime.h"
#include "MainWindowService.h"
#include "WindowOpeners.h"
#include "FileDialogService.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlString.h"
#include "mdlSystemFunc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// The folder rows of the file page: caption and setting.
const struct
{
    // Held as UTF-8 and decoded with fromUtf8; it is shown in column 1 and named in the message
    // about an empty path.
    const char *caption;
    // Serves as option name, as row data and as the key the loader compares to pick the folder. A
    // new entry needs its own branch there, or it would show the value of DftPathOutput.
    const char *setting;
} kFolders[] = {
    {"帐套目录", "DftPathWork"},  {"照片文件", "DftPathPhoto"},  {"价格文件", "DftPathMtl"},
    {"报表文件", "DftPathRpt"},   {"备份文件", "DftPathBackup"}, {"日志文件", "DftPathLog"},
    {"输出文件", "DftPathOutput"},
};

// Appended to the reminder settings so that each module keeps its own: with gSoftID 3,
// "ShowRemind" becomes "ShowRemind3".
QString moduleId() { return QString::number(gSoftID); }

// A stored whole number; nothing when the text is none ("True"/"False" as the settings
// store writes flags).
std::optional<int> wholeOf(const QString &raw)
{
    // " 12 " gives 12 and "True" gives 1, while "1.5" and an empty text give nothing, which the
    // loaders below treat as a value they cannot show.
    const QString t = raw.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<double> v = ParseNumberInput(t);
    // The size limit comes before the cast below, because converting a double outside the range of
    // int is undefined.
    if (!v || t.isEmpty() || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0)
        return std::nullopt;
    return int(*v);
}

// This and settingRaw share one signature, so the helpers in defineOptions can take either as
// their source of stored text.
QString paramRaw(const QString &code, const QString &dft) { return GetSysParm(code, dft); }
QString settingRaw(const QString &name, const QString &dft) { return ReadSetting(name, dft).toString(); }

QRadioButton *checkedOf(QRadioButton *const *buttons, int n, int *index)
{
    // The first checked button wins; with none checked the index becomes -1 and the result is
    // null, which the caller has to handle.
    for (int i = 0; i < n; ++i)
        if (buttons[i]->isChecked()) {
            *index = i;
            return buttons[i];
        }
    *index = -1;
    return nullptr;
}

bool isTimeText(const QString &text)
{
    // One or two hour digits but exactly two minute digits: "6:00" and "23:59" match, "24:00" and
    // "6:5" do not. The expression is static, so it is built once.
    static const QRegularExpression re(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"));
    return re.match(text.trimmed()).hasMatch();
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Options: where each is stored, how its control shows it and what a save writes.

void dlgSysSet::addOption(const QString &name, int store, QList<QWidget *> controls, std::function<bool()> load,
                          std::function<std::optional<QVariant>(QString *message)> take)
{
    // The option starts with its name, store and functions only; whether it takes part in a save
    // is decided when InitSetting sets loaded.
    auto o = std::make_shared<Option>();
    o->name = name;
    o->store = SysSetWrite::Store(store);
    o->controls = std::move(controls);
    o->load = std::move(load);
    o->take = std::move(take);
    // Only the controls passed in here are connected to the change flag; one appended to the
    // option afterwards is not.
    for (QWidget *w : std::as_const(o->controls))
        watch(w);
    m_options.append(o);
}

// Builds the option list once, from the constructor. The order of the calls is the order in which
// InitSetting loads and save checks and collects, so the first bad field in this order is the one
// reported. The helper lambdas are gone when this returns, so the functions they hand to addOption
// capture by value whatever they need later.
void dlgSysSet::defineOptions()
{
    using W = SysSetWrite;
    // Makes a yes/no option for either store; raw decides where the text is read and store decides
    // the type that is written.
    const auto check = [this](const QString &name, int store, QCheckBox *box, const QString &dft,
                              std::function<QString(const QString &, const QString &)> raw) {
        addOption(
            name, store, {box},
            [box, name, dft, raw] {
                const std::optional<int> v = wholeOf(raw(name, dft));
                // -1 is how Visual Basic writes True, so it counts as checked. Another number,
                // such as 2, is refused instead of being taken for yes.
                if (!v || (*v != 0 && *v != 1 && *v != -1))
                    return false;
                box->setChecked(*v != 0);
                return true;
            },
            [box, store](QString *) -> std::optional<QVariant> {
                // A stored -1 is therefore written back as 1. Parameters are written as text,
                // settings as a number.
                const int v = box->isChecked() ? 1 : 0;
                return store == W::Parameter ? QVariant(QString::number(v)) : QVariant(v);
            });
    };
    // Capturing by reference is fine only because this helper is called inside defineOptions and
    // is not stored itself.
    const auto paramCheck = [&](const QString &code, QCheckBox *box) { check(code, W::Parameter, box, QStringLiteral("0"), paramRaw); };
    const auto settingCheck = [&](const QString &name, QCheckBox *box, const QString &dft) {
        check(name, W::Setting, box, dft, settingRaw);
    };
    // A box of a whole number inside [min, max], shown and stored as decimal text.
    const auto number = [this](const QString &name, int store, QLineEdit *box, const QString &dft, const QString &caption,
                               double min, double max, bool whole,
                               std::function<QString(const QString &, const QString &)> raw) {
        // With whole set to false the same helper also takes fractions, as the tax rate and two of
        // the charging values need.
        addOption(
            name, store, {box},
            [box, name, dft, raw, whole] {
                // A stored but empty text falls back to the default just like a missing one. The
                // range is not tested here, so a stored number outside it is still shown; min and
                // max come into play only when a save takes the box.
                const QString text = raw(name, dft).trimmed();
                const std::optional<double> v = ParseNumberInput(text.isEmpty() ? dft : text);
                if (!v || (whole && *v != std::floor(*v)))
                    return false;
                box->setText(Vb::CStr(QVariant(*v)));
                return true;
            },
            [box, caption, min, max, whole, store](QString *message) -> std::optional<QVariant> {
                // Both functions get the caption and the message pointer, so the text that save
                // shows can name the field.
                const std::optional<double> v = whole ? TakeWholeNumberInput(box->text(), caption, message, min, max)
                                                      : TakeNumberInput(box->text(), caption, message, min, max);
                if (!v)
                    return std::nullopt;
                const QString text = Vb::CStr(QVariant(*v));
                // The cast would cut a fraction, so an option kept in the settings must pass whole
                // as true; the two that use it, RemindMinutes and AutoRefreshTimes, do.
                return store == W::Parameter ? QVariant(text) : QVariant(int(*v));
            });
    };
    // Stores a group of radio buttons as the position of the checked one. The pointer to the array
    // is kept, not a copy, so buttons must be a member array that lives as long as the window.
    const auto option = [this](const QString &name, int store, QRadioButton *const *buttons, int n, const QString &dft,
                               std::function<QString(const QString &, const QString &)> raw) {
        QList<QWidget *> controls;
        for (int i = 0; i < n; ++i)
            controls << buttons[i];
        addOption(
            name, store, controls,
            [buttons, n, name, dft, raw] {
                const std::optional<int> v = wholeOf(raw(name, dft));
                // Guards the array access below: with the four KeyEnter buttons 0 to 3 are
                // accepted, and a stored 4 leaves the whole group disabled.
                if (!v || *v < 0 || *v >= n)
                    return false;
                buttons[*v]->setChecked(true);
                return true;
            },
            [buttons, n, store](QString *) -> std::optional<QVariant> {
                int index = 0;
                checkedOf(buttons, n, &index);
                // A group with no checked button is saved as its first choice, since -1 could not
                // be loaded again.
                if (index < 0)
                    index = 0;
                return store == W::Parameter ? QVariant(QString::number(index)) : QVariant(index);
            });
    };
    const auto text = [this](const QString &name, int store, QLineEdit *box, const QString &dft, bool trimmed,
                             std::function<QString(const QString &, const QString &)> raw) {
        addOption(
            name, store, {box},
            [box, name, dft, raw] {
                // There is no text this box cannot show, so the load succeeds for whatever is
                // stored, an empty text included.
                box->setText(raw(name, dft));
                return true;
            },
            [box, trimmed](QString *) -> std::optional<QVariant> {
                // Without trimming, leading and trailing blanks are stored as typed.
                return trimmed ? box->text().trimmed() : box->text();
            });
    };
    const auto listIndex = [this](const QString &name, int store, QComboBox *box, const QString &dft,
                                  std::function<QString(const QString &, const QString &)> raw) {
        addOption(
            name, store, {box},
            [box, name, dft, raw] {
                const std::optional<int> v = wholeOf(raw(name, dft));
                // -1 stands for no selection and is allowed. The upper limit is the current number
                // of entries, so the list must be filled before the load: with an empty list even
                // the default 0 is refused and the box is disabled.
                if (!v || *v < -1 || *v >= box->count())
                    return false;
                box->setCurrentIndex(*v);
                return true;
            },
            [box, store](QString *) -> std::optional<QVariant> {
                // May be -1 when nothing is selected, which the loader accepts again.
                const int v = box->currentIndex();
                return store == W::Parameter ? QVariant(QString::number(v)) : QVariant(v);
            });
    };
    const QString id = moduleId();

    // Operation page, reminders first (the loading order).
    settingCheck(QStringLiteral("ShowRemind") + id, chkShowRemind, QStringLiteral("0"));
    settingCheck(QStringLiteral("ShowRemindMinutesFlag") + id, chkRemindMinutes, QStringLiteral("0"));
    // One minute up to a full day (24 * 60 = 1440), with 10 when nothing is stored.
    number(QStringLiteral("RemindMinutes") + id, W::Setting, txtRemindMinutes, QStringLiteral("10"),
           QStringLiteral("提醒间隔分钟"), 1, 1440, true, settingRaw);

    // Folders: one option per row of the file grid.
    for (int i = 0; i < int(std::size(kFolders)); ++i) {
        const QString setting = QString::fromLatin1(kFolders[i].setting);
        const QString caption = QString::fromUtf8(kFolders[i].caption);
        // The control list is empty because the grid is shared by all folder rows; a failed load
        // therefore disables nothing and only keeps that one folder out of the save.
        addOption(
            setting, W::Setting, {},
            [this, setting, caption] {
                // The folder shown is the one the program is working with, not a fresh read of the
                // setting.
                const RunValues &r = gRun();
                const QString folder = setting == QLatin1String("DftPathWork")     ? r.DftPathWork
                                       : setting == QLatin1String("DftPathPhoto")  ? r.DftPathPhoto
                                       : setting == QLatin1String("DftPathMtl")    ? r.DftPathMtl
                                       : setting == QLatin1String("DftPathRpt")    ? r.DftPathRpt
                                       : setting == QLatin1String("DftPathBackup") ? r.DftPathBackup
                                       : setting == QLatin1String("DftPathLog")    ? r.DftPathLog
                                                                                   : r.DftPathOutput;
                // The row goes to the end of the grid, so the rows follow the order of kFolders.
                const int row = grdFilePath->Rows();
                grdFilePath->SetRows(row + 1);
                grdFilePath->SetTextMatrix(row, 1, caption);
                grdFilePath->SetTextMatrix(row, 2, folder);
                // The setting name travels with the row, and the take function below finds its row
                // by it.
                grdFilePath->SetRowData(row, setting);
                // A folder the loader holds none of is not written back.
                return !folder.isEmpty();
            },
            [this, setting, caption](QString *message) -> std::optional<QVariant> {
                // Searched by row data, not by position, so the result does not depend on where
                // the row stands.
                for (int row = grdFilePath->FixedRows(); row < grdFilePath->Rows(); ++row) {
                    if (grdFilePath->RowData(row).toString() != setting)
                        continue;
                    const QString folder = grdFilePath->TextMatrix(row, 2).trimmed();
                    // A path of blanks only counts as empty too, since the text was trimmed
                    // before. The whole save then stops with this message.
                    if (folder.isEmpty()) {
                        if (message)
                            *message = QStringLiteral("“") + caption + QStringLiteral("”的保存路径不能为空！");
                        return std::nullopt;
                    }
                    return folder;
                }
                return std::nullopt;
            });
    }

    // Database kind and connection: the kind as the loader holds it, the server as stored.
    addOption(
        QStringLiteral("DBType"), W::DBSet, {optVersion[0], optVersion[1]},
        [this] {
            // DBType is used as an index into the two buttons, so another value must stop here.
            if (DBType != 0 && DBType != 1)
                return false;
            optVersion[DBType]->setChecked(true);
            showConnection();
            return true;
        },
        [this](QString *) -> std::optional<QVariant> { return optVersion[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
    addOption(
        QStringLiteral("DBSource"), W::DBSet, {txtServer},
        [this] {
            txtServer->setText(ReadDBSet(QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")));
            return true;
        },
        [this](QString *message) -> std::optional<QVariant> {
            // The server name is required only when the second version button is checked; with the
            // first one an empty box is accepted and stored as empty.
            if (optVersion[1]->isChecked() && txtServer->text().trimmed().isEmpty()) {
                if (message)
                    *message = QStringLiteral("网络版需要填写数据库服务器！");
                return std::nullopt;
            }
            return txtServer->text().trimmed();
        });
    addOption(
        QStringLiteral("DBUser"), W::DBSet, {txtUserName},
        [this] {
            txtUserName->setText(DBUser);
            return true;
        },
        [this](QString *) -> std::optional<QVariant> { return txtUserName->text().trimmed(); });
    // The password is stored exactly as typed, as the connection test uses it.
    addOption(
        QStringLiteral("DBPwd"), W::DBSet, {txtPwd},
        [this] {
            // The box is filled from the value the connection uses; the text is encrypted only
            // when a save takes it.
            txtPwd->setText(DBPwd);
            return true;
        },
        [this](QString *) -> std::optional<QVariant> { return EncryptString(txtPwd->text()); });
    addOption(
        QStringLiteral("DBProj"), W::DBSet, {txtDBName},
        [this] {
            txtDBName->setText(DBProj);
            return true;
        },
        [this](QString *) -> std::optional<QVariant> { return txtDBName->text().trimmed(); });

    settingCheck(QStringLiteral("ShowSysIcon"), chkShowSysIcon, QStringLiteral("1"));
    option(QStringLiteral("KeyEnter"), W::Setting, optEnter, 4, QStringLiteral("0"), settingRaw);
    settingCheck(QStringLiteral("KeyDownAppend"), chkAllowAppend, QStringLiteral("0"));

    // Charging: the hour texts must be times, the others numbers.
    // What the charging options are when the account set stores none.
    const char *const jfDefaults[] = {"06:00", "12:00", "18:00", "30", "1", "6", "00:00", "5", "0"};
    // Runs parallel to jfDefaults and txtJF: position i in all three belongs to the parameter
    // "txtJF" plus i, so an entry may not be moved in one of them alone.
    const char *const jfCaptions[] = {"开房新一天时间", "追加半天时间", "追加一天时间", "宽限分钟",   "最少计费小时",
                                      "转全天小时数",   "转全天时间",   "钟点宽限分钟", "清理分钟数"};
    for (int i = 0; i < 9; ++i) {
        const QString code = QStringLiteral("txtJF") + QString::number(i);
        const QString caption = QString::fromUtf8(jfCaptions[i]);
        QLineEdit *box = txtJF[i];
        // These four positions hold clock times, as their defaults such as "06:00" and "00:00"
        // show; the remaining five hold numbers.
        if (i == 0 || i == 1 || i == 2 || i == 6) {
            addOption(
                code, W::Parameter, {box},
                [box, code, dft = QString::fromLatin1(jfDefaults[i])] {
                    // The stored text is shown even when it is no time; the form is checked only
                    // on saving, so the user can correct it in the box.
                    box->setText(GetSysParm(code, dft));
                    return true;
                },
                [box, caption](QString *message) -> std::optional<QVariant> {
                    // The check ignores outer blanks and the result is trimmed to match: " 6:00 "
                    // passes and is stored as "6:00".
                    if (!isTimeText(box->text())) {
                        if (message)
                            *message = QStringLiteral("“") + caption + QStringLiteral("”应为时间，例如 06:00！");
                        return std::nullopt;
                    }
                    return box->text().trimmed();
                });
        } else {
            // The minute values (3, 7 and 8) must be whole, while the two hour values (4 and 5)
            // may have a fraction such as 1.5.
            number(code, W::Parameter, box, QString::fromLatin1(jfDefaults[i]), caption, 0, 100000, i == 3 || i == 7 || i == 8,
                   paramRaw);
        }
    }
    for (int i = 0; i < 4; ++i)
        paramCheck(QStringLiteral("chkJF") + QString::number(i), chkJF[i]);

    listIndex(QStringLiteral("DftPriceType"), W::Setting, cmbDftPriceType, QStringLiteral("0"), settingRaw);
    // Stores the shown text instead of a list position, so the entry is still found when the list
    // changes its order.
    const auto comboText = [this](const QString &name, QComboBox *box) {
        addOption(
            name, W::Setting, {box},
            [box, name] {
                box->setCurrentText(settingRaw(name, QString()));
                return true;
            },
            [box](QString *) -> std::optional<QVariant> { return box->currentText().trimmed(); });
    };
    comboText(QStringLiteral("DftCK"), cmbCK);
    comboText(QStringLiteral("CurDept"), cmbDept);
    settingCheck(QStringLiteral("AutoCKTip"), chkAutoCKTip[0], QStringLiteral("1"));
    // Must directly follow the AutoCKTip option, because last() means the one just added. As part
    // of the option the second box is enabled and disabled with it, while the value saved is read
    // from the first box.
    m_options.last()->controls << chkAutoCKTip[1];  // the second box shows the same option
    // Zero is allowed here, unlike for the reminder interval, whose smallest value is 1.
    number(QStringLiteral("AutoRefreshTimes"), W::Setting, txtAutoRefreshTimes, QStringLiteral("30"),
           QStringLiteral("前台房态自动刷新间隔"), 0, 3600, true, settingRaw);

    // Zero to six decimal places; this and the next option are kept as parameter text.
    number(QStringLiteral("AmountLen"), W::Parameter, txtAmountDecimalLen, QStringLiteral("0"),
           QStringLiteral("工程量小数点位数"), 0, 6, true, paramRaw);
    number(QStringLiteral("MoneyLen"), W::Parameter, txtMoneyDecimalLen, QStringLiteral("0"),
           QStringLiteral("金额小数点位数"), 0, 6, true, paramRaw);
    // The only option outside the charging page that allows a fraction: a rate of 5.5 is accepted,
    // 101 is not.
    number(QStringLiteral("Cess"), W::Parameter, txtCess, QStringLiteral("0"), QStringLiteral("缺省税率"), 0, 100, false,
           paramRaw);

    // The first entry spells out std::pair so that the type of the list can be deduced; the braces
    // after it convert to the same type. A further yes/no parameter needs just one more pair.
    for (const auto &[code, box] : {std::pair{"AllowSameMakeOrder", chkAllowSameMakeOrder}, {"OnlySeeMe", chkOnlySeeMe},
                                    {"YYCheck", chkYYCheck}, {"DelState", chkDelState}, {"PrintOne", chkPrintOne},
                                    {"PrintExec", chkPrintExec}, {"NeedAudit", chkNeedAudit},
                                    {"AllowFKCJZ", chkAllowFKCJZ}, {"THAutoCalcDD", chkTHAutoCalcDD},
                                    {"AutoBuildLLD", chkAutoBuildLLD}, {"AllowZeroKC", chkAllowZeroKC}})
        paramCheck(QString::fromLatin1(code), box);
    option(QStringLiteral("GoodsPriceCalcType"), W::Parameter, optGoodsPriceCalcType, 3, QStringLiteral("0"), paramRaw);
    addOption(
        QStringLiteral("StrBarCodeMode"), W::Parameter, {cmbBarCodeMode},
        [this] {
            // No default is given, and the option counts as loaded whatever the text is; the
            // format is checked only on saving.
            cmbBarCodeMode->setCurrentText(GetSysParm(QStringLiteral("StrBarCodeMode")));
            return true;
        },
        [this](QString *message) -> std::optional<QVariant> {
            // Upper case before the check, so "fwe" is accepted and stored as "FWE".
            const QString mode = cmbBarCodeMode->currentText().trimmed().toUpper();
            static const QRegularExpression re(QStringLiteral("^[FWNEC]*$"));
            // An empty format passes both tests. "FWX" fails on the letter X, and "FNE" fails
            // because it has no W.
            if (!re.match(mode).hasMatch() || (!mode.isEmpty() && !mode.contains(QLatin1Char('W')))) {
                if (message)
                    *message = QStringLiteral("电子秤条码格式只能由 F、W、N、E、C 组成，并且要有商品代码 W！");
                return std::nullopt;
            }
            return mode;
        });
    settingCheck(QStringLiteral("AutoLog"), chkAutoLog, QStringLiteral("1"));

    // Picture storage and files (the group stays hidden; its values pass through).
    option(QStringLiteral("ImgSaveMode"), W::Parameter, optImgSaveMode, 2, QStringLiteral("0"), paramRaw);
    text(QStringLiteral("ServerFTP"), W::Parameter, txtServerFTP, QString(), false, paramRaw);
    text(QStringLiteral("ServerHTTP"), W::Parameter, txtServerHttp, QString(), false, paramRaw);
    text(QStringLiteral("FtpUser"), W::Parameter, txtFtpUser, QString(), false, paramRaw);
    text(QStringLiteral("FtpPwd"), W::Parameter, txtFtpPwd, QString(), false, paramRaw);
    // Its list is the fixed one that InitSetting fills, so only -1 to 2 can be loaded.
    listIndex(QStringLiteral("ImgPath"), W::Parameter, cmbImgPath, QStringLiteral("0"), paramRaw);
    text(QStringLiteral("ServerSharePath"), W::Parameter, txtServerSharePath, QString(), false, paramRaw);
    paramCheck(QStringLiteral("UseServerShare"), chkUseServerShare);
    paramCheck(QStringLiteral("FileSaveToDB"), chkFileSaveDB);

    // The upper limit is the largest int, so the number still fits one when it is read back.
    number(QStringLiteral("SoftVerDB"), W::Parameter, txtSoftVerDB, QStringLiteral("0"), QStringLiteral("数据库中软件版本号"),
           0, 2147483647.0, true, paramRaw);
    text(QStringLiteral("SoftVerPath"), W::Parameter, txtSoftVerPath, QString(), false, paramRaw);

    // At most 31, the days of the longest month; 22 is shown when nothing is stored.
    number(QStringLiteral("ZDDays"), W::Parameter, txtZDDays, QStringLiteral("22"), QStringLiteral("每月制度总天数"), 0, 31,
           true, paramRaw);
    number(QStringLiteral("WHDays"), W::Parameter, txtWHDays, QStringLiteral("22"), QStringLiteral("每月完好总天数"), 0, 31,
           true, paramRaw);
    paramCheck(QStringLiteral("UseZRDaysLY"), chkUseZRDaysLY);
    paramCheck(QStringLiteral("UseZRDaysWH"), chkUseZRDaysWH);

    // The font size of the board: a point size (a named size is stored as its points).
    addOption(
        QStringLiteral("grdFontSize"), W::Setting, {cmbFontSize},
        [this] {
            // With nothing stored the size is 14 points. A text that is no whole number leaves the
            // box disabled and the stored value as it is.
            const std::optional<int> v = wholeOf(settingRaw(QStringLiteral("grdFontSize"), QStringLiteral("14")));
            if (!v)
                return false;
            cmbFontSize->setCurrentText(QString::number(*v));
            return true;
        },
        [this](QString *message) -> std::optional<QVariant> {
            // The text is looked up again instead of using currentIndex, because in an editable
            // box the typed text and the index can differ.
            const int index = cmbFontSize->findText(cmbFontSize->currentText());
            // Entries with item data carry four times their point size: 56 gives 14, and 42 gives
            // 10.5, which qRound turns into 11. Entries without data go on to the number check
            // below.
            if (index >= 0 && cmbFontSize->itemData(index).isValid())
                return qRound(cmbFontSize->itemData(index).toDouble() / 4.0);
            // A typed size must be a whole number from 6 to 72; the function fills the message
            // that save shows otherwise.
            const std::optional<double> v =
                TakeWholeNumberInput(cmbFontSize->currentText(), QStringLiteral("字体"), message, 6, 72);
            if (!v)
                return std::nullopt;
            return int(*v);
        });
}

bool dlgSysSet::IsLoaded(const QString &name) const
{
    // Upper and lower case do not matter in the name. A name that no option has gives false, the
    // same answer as for an option whose load failed.
    for (const auto &o : m_options)
        if (o->name.compare(name, Qt::CaseInsensitive) == 0)
            return o->loaded;
    return false;
}
