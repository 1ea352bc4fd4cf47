/*
 * Fills the process-wide dictionaries and the base currency from the open account set.
 * InitSysComboList is the outer step: it loads the drop-down definitions, calls InitSysParms for
 * units, currencies and options, and then compares the version option with the program's own
 * version. InitSysParms can also run alone and works on gDbAdo, whatever database was passed to
 * InitSysComboList. The dictionaries are function-local statics handed out by reference, so a
 * reload changes what every holder of such a reference sees.
 */
#include "mdlSysData.h"

#include "Launcher.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlParmSet.h"

namespace
{
const QString kOwner = QStringLiteral("mdlSystem");
const QString kBaseCurrency = QStringLiteral("人民币");

// A column that the table lacks reads as empty text, so tables of differing structure can still be
// loaded.
QString fieldText(const Recordset &rs, const QString &name)
{
    return rs.HasField(name) ? Vb::CStr(rs.Value(name)) : QString();
}

// Reads one conversion table into dict; returns the BaseUnit of the last row loaded.
QString loadUnits(DbAdo &db, const SqlName &table, KeyedList<clsUnit> &dict)
{
    // Cleared before the query, so a failed read leaves the dictionary empty rather than holding
    // old entries.
    dict.Clear();
    const QString sql = QStringLiteral("Select * From ") + table.text() + QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("InitSysParms"), sql, db.LastError());
        return QString();
    }
    QString lastBase;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto unit = std::make_shared<clsUnit>();
        unit->BaseUnit = fieldText(*rs, QStringLiteral("BaseUnit"));
        unit->name = fieldText(*rs, QStringLiteral("Name"));
        bool ok = false;
        const QString xs = fieldText(*rs, QStringLiteral("XS"));
        unit->dXS = Vb::CDbl(QVariant(xs), &ok);
        // Empty text is tested separately from the conversion result, so a blank XS cannot enter
        // as a factor. "0" does pass, which is why GetUnitRatio checks its divisor.
        if (!ok || xs.trimmed().isEmpty()) {
            WriteErrLog(kOwner, QStringLiteral("InitSysParms"), table.text() + QLatin1Char(':') + unit->name,
                        QStringLiteral("换算系数无效：") + xs);
            continue;
        }
        // Append refuses a key that is already present, so of two rows with one name the lower
        // OrderNo wins.
        if (!dict.Append(unit->name + QLatin1Char('K'), unit)) {
            WriteErrLog(kOwner, QStringLiteral("InitSysParms"), table.text() + QLatin1Char(':') + unit->name,
                        QStringLiteral("名称重复"));
            continue;
        }
        // Set only for rows that were stored; a skipped last row does not decide the base
        // currency.
        lastBase = unit->BaseUnit;
    }
    return lastBase;
}
}  // namespace

KeyedList<clsCalcParm> &gDicTypeList()
{
    static KeyedList<clsCalcParm> dict;
    return dict;
}

KeyedList<clsUnit> &gDicUnit()
{
    static KeyedList<clsUnit> dict;
    return dict;
}

KeyedList<clsUnit> &gDicMoney()
{
    static KeyedList<clsUnit> dict;
    return dict;
}

QString &gMoneyType()
{
    static QString money = kBaseCurrency;
    return money;
}

void ResetSysData()
{
    gDicTypeList().Clear();
    gDicUnit().Clear();
    gDicMoney().Clear();
    gMoneyType() = kBaseCurrency;
    ResetParmSet();
}

bool InitSysComboList(DbAdo &db)
{
    gDicTypeList().Clear();
    bool loaded = false;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Order By ID"));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("InitSysComboList"), QString(), db.LastError());
    } else {
        loaded = true;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString code = fieldText(*rs, QStringLiteral("Code"));
            QString dataField = fieldText(*rs, QStringLiteral("DataField"));
            // Without a DataField the entry falls back to the ID column.
            if (dataField.isEmpty())
                dataField = QStringLiteral("ID");
            auto entry = std::make_shared<clsCalcParm>();
            entry->name = fieldText(*rs, QStringLiteral("tblName"));
            entry->Key = dataField;
            entry->Func = QStringLiteral("null");
            if (!gDicTypeList().Append(code.toLower(), entry))
                WriteErrLog(kOwner, QStringLiteral("InitSysComboList"), QString(),
                            QStringLiteral("下拉定义重复：") + code);
        }
        rs->Close();
    }

    // Runs even when the definitions could not be read, and must come before the version check,
    // which uses the options loaded here.
    InitSysParms();

    // With gSoftVer at 6, an option of 7 is refused, while 6 or lower passes.
    if (gParmSet().SoftVerDB > gSoftVer) {
        MsgBox(QStringLiteral("系统检测到你当前使用的软件版本号比数据库中对应的版本号低，将不能登录该系统!") + QLatin1Char('\r')
                   + QStringLiteral("单击确定之后将会自动打开最新版本的位置，请重新安装最新版本！"),
               MsgService::OKOnly, MsgService::NoIcon);
        Launcher::ShellOpen(gParmSet().SoftVerPath, gParmSet().SoftVerPath);
        // The exception leaves the function before its return value; the dictionaries stay loaded.
        throw ProgramEndRequested(QStringLiteral("InitSysComboList: the account set needs program version ")
                                  + QString::number(gParmSet().SoftVerDB));
    }
    return loaded;
}

void InitSysParms()
{
    gMoneyType() = kBaseCurrency;
    // Without a connection the units, currencies and options are still emptied, so those of an
    // earlier account set do not linger. The drop-down definitions are not touched here.
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        gDicUnit().Clear();
        gDicMoney().Clear();
        ResetParmSet();
        WriteErrLog(kOwner, QStringLiteral("InitSysParms"), QString(), QStringLiteral("没有数据库连接"));
        return;
    }
    loadUnits(*gDbAdo, SqlName::Known("Sys_UnitTran"), gDicUnit());
    const QString base = loadUnits(*gDbAdo, SqlName::Known("Sys_MoneyTran"), gDicMoney());
    LoadParmSet();
    // An empty base, from a failed read or a table with no usable row, keeps the default set at
    // the start.
    if (!base.isEmpty())
        gMoneyType() = base;
}

int GetTypeListID(const QString &code)
{
    // A closed connection, a failed query and an unknown code all give 0, and none of them is
    // logged here.
    if (!gDbAdo || !gDbAdo->IsOpen())
        return 0;
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where Code=") + SqlText(code)
                                            + QStringLiteral(" Order By ID"));
    if (!rs || rs->Eof())
        return 0;
    return Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ID"))))));
}
