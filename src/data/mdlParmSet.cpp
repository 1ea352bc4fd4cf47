/*
 * Loads the options of the open account set from Pub_ParmSet and serves them in two forms: a text
 * cache by code and the typed values of gParmSet(). LoadParmSet resets both, reads the rows into
 * g_cache and then lets applyLoadedValues convert them, so the typed values are as of the last
 * load. An empty table is refilled from the template or by CreateParmSet and read again.
 * GetSysParm reads the cache alone, while SetSysParm writes the table first and the cache after
 * it.
 */
#include "mdlParmSet.h"

#include "DbSchema.h"
#include "Money.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlFile.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{
const QString kOwner = QStringLiteral("mdlSystem");

// Before an account set is open, money has the two decimals of the default row, so that it
// rounds to the cent; loading reads the set's own "MoneyLen" (0 when it stores none, as the
// other options).
ParmSetValues NotLoaded()
{
    ParmSetValues v;
    v.MoneyLen = 2;
    return v;
}

// Money keeps the address of MoneyLen inside this object, so new values are assigned into it and
// the object itself is never replaced. It is defined before g_moneyReadsHere because objects of
// one source file are initialised in order of definition.
ParmSetValues g_values = NotLoaded();
QHash<QString, QString> g_cache;
// Money rounds to the loaded "MoneyLen": it reads the value here, where loading keeps it.
[[maybe_unused]] const bool g_moneyReadsHere = (Money::ReadDecimalsFrom(&g_values.MoneyLen), true);

// The table as both engines create it: rows added without an ID are numbered after the
// last one, so reading in ID order keeps the order they were written in.
const char *const kCreateParmSet =
    "CREATE TABLE Pub_ParmSet (ID COUNTER, ParentID INT DEFAULT 0, Code TEXT(50), Name TEXT(50), "
    "OrderNo INT DEFAULT 0, Value TEXT(250) DEFAULT '0', IsSys INT)";

// Each access to g_cache goes through this key; a direct lookup with "NeedAudit" would miss the
// entry "needaudit".
QString cacheKey(const QString &code) { return code.toLower(); }

// Whole number: the nearest integer of a numeric text; anything else keeps the value.
void wholeNumber(int &target, const QString &code)
{
    const auto it = g_cache.constFind(cacheKey(code));
    // A code that is not stored sets 0, while a stored text that is no number leaves the target
    // alone. During a load that also means 0, since ResetParmSet has just put the defaults back.
    if (it == g_cache.constEnd()) {
        target = 0;
        return;
    }
    bool ok = false;
    const int v = Vb::CInt(QVariant(it.value()), &ok);
    if (ok)
        target = v;
}

// Leading number of the text, taken to the nearest integer; missingValue for a code that
// is not stored.
int leadingNumber(const QString &code, int missingValue = 0)
{
    const auto it = g_cache.constFind(cacheKey(code));
    if (it == g_cache.constEnd())
        return missingValue;
    // Takes what wholeNumber would refuse: "22天" gives 22, and a text without a leading number
    // gives 0. missingValue does not apply then, as the code is stored.
    return Vb::CInt(QVariant(Vb::Val(it.value())));
}

// A code that is not stored gives an empty text, the same as a stored empty value.
QString text(const QString &code) { return g_cache.value(cacheKey(code)); }

// Needs a filled cache. The choice of helper decides how odd texts behave: wholeNumber keeps the
// old value, leadingNumber falls back to 0 or the leading digits.
void applyLoadedValues()
{
    ParmSetValues &v = g_values;
    wholeNumber(v.NeedAudit, QStringLiteral("NeedAudit"));
    wholeNumber(v.AllowSameMakeOrder, QStringLiteral("AllowSameMakeOrder"));
    wholeNumber(v.OnlySeeMe, QStringLiteral("OnlySeeMe"));
    wholeNumber(v.YYCheck, QStringLiteral("YYCheck"));
    wholeNumber(v.DelState, QStringLiteral("DelState"));
    wholeNumber(v.PrintOne, QStringLiteral("PrintOne"));
    wholeNumber(v.PrintExec, QStringLiteral("PrintExec"));
    wholeNumber(v.AllowZeroKC, QStringLiteral("AllowZeroKC"));
    wholeNumber(v.AllowFKCJZ, QStringLiteral("AllowFKCJZ"));
    wholeNumber(v.THAutoCalcDD, QStringLiteral("THAutoCalcDD"));
    v.GoodsPriceCalcType = leadingNumber(QStringLiteral("GoodsPriceCalcType"));
    v.AutoBuildLLD = leadingNumber(QStringLiteral("AutoBuildLLD"));
    v.StrBarCodeMode = text(QStringLiteral("StrBarCodeMode"));
    v.AmountLen = leadingNumber(QStringLiteral("AmountLen"));
    // Replaces the 2 of NotLoaded, so a set without this code rounds money to whole units.
    v.MoneyLen = leadingNumber(QStringLiteral("MoneyLen"));
    // Read without rounding to an integer, so a fraction such as 0.13 survives.
    v.Cess = Vb::Val(text(QStringLiteral("Cess")));
    // The 22 repeats the default in ParmSetValues, so a missing code gives the same value as a set
    // that was never loaded. Change both together.
    v.ZDDays = leadingNumber(QStringLiteral("ZDDays"), 22);
    v.WHDays = leadingNumber(QStringLiteral("WHDays"), 22);
    v.UseZRDaysLY = leadingNumber(QStringLiteral("UseZRDaysLY"));
    v.UseZRDaysWH = leadingNumber(QStringLiteral("UseZRDaysWH"));
    v.ImgSaveMode = leadingNumber(QStringLiteral("ImgSaveMode"));
    wholeNumber(v.ImgPath, QStringLiteral("ImgPath"));
    v.ServerFTP = text(QStringLiteral("ServerFTP"));
    v.FtpUser = text(QStringLiteral("FtpUser"));
    v.FtpPwd = text(QStringLiteral("FtpPwd"));
    v.ServerHTTP = text(QStringLiteral("ServerHTTP"));
    v.ServerSharePath = text(QStringLiteral("ServerSharePath"));
    // Passing through a number evens out the text: a missing code or one without a leading number
    // becomes "0", so comparisons with "0" or "1" work.
    v.UseServerShare = QString::number(leadingNumber(QStringLiteral("UseServerShare")));
    v.FileSaveToDB = leadingNumber(QStringLiteral("FileSaveToDB"));
    v.SoftVerPath = text(QStringLiteral("SoftVerPath"));
    v.SoftVerDB = leadingNumber(QStringLiteral("SoftVerDB"));
    for (int i = 0; i < 4; ++i)
        wholeNumber(v.chkJF[i], QStringLiteral("chkJF") + QString::number(i));
    for (int i = 0; i < 9; ++i)
        v.txtJF[i] = text(QStringLiteral("txtJF") + QString::number(i));
}

// Creates the table in the form of the engine the account set runs on.
bool createTable(DbAdo &db)
{
    QString error;
    const QStringList statements = DbSchema::MapStatement(
        QString::fromLatin1(kCreateParmSet),
        db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite, &error);
    // An empty list means that the statement could not be put into the engine's form; error then
    // holds the reason.
    if (statements.isEmpty()) {
        WriteErrLog(kOwner, QStringLiteral("CreateParmSet"), QString(), error);
        return false;
    }
    DbTransaction tx(db);
    for (const QString &sql : statements) {
        // The statements are already in the engine's form: run them on the raw driver.
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            WriteErrLog(kOwner, QStringLiteral("CreateParmSet"), sql, q.lastError().text());
            return false;
        }
    }
    // Reached only when each statement has run.
    return tx.Commit();
}
}  // namespace

ParmSetValues &gParmSet() { return g_values; }

const QHash<QString, QString> &gDicParm() { return g_cache; }

void ResetParmSet()
{
    // Assignment in place keeps the pointer held by Money good, and money is back to two decimals
    // at once.
    g_values = NotLoaded();
    g_cache.clear();
}

bool AddParmRow(Recordset &rs, int group, const QString &code, const QVariant &value)
{
    // No ID is set, so the table numbers the row; the order of the calls becomes the order
    // LoadParmSet reads.
    rs.AddNew();
    rs.SetValue(QStringLiteral("Code"), code);
    rs.SetValue(QStringLiteral("ParentID"), group);
    // Numbers are stored as text too: the default 1 becomes "1", which the loading helpers turn
    // back into a number.
    rs.SetValue(QStringLiteral("Value"), Vb::CStr(value));
    return rs.Update();
}

bool CreateParmSet()
{
    if (!gDbAdo || !gDbAdo->IsOpen())
        return false;
    DbAdo &db = *gDbAdo;
    // This branch only creates the table. The default rows are written by a call that finds the
    // table there.
    if (!db.TableExists(QStringLiteral("Pub_ParmSet"))) {
        const bool created = createTable(db);
        MsgBox(QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"), MsgService::OKOnly,
               MsgService::NoIcon);
        return created;
    }
    DbTransaction tx(db);
    // The condition is never true, so this opens the columns without any row, purely to add to.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Where 1=-1"));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("CreateParmSet"), QString(), db.LastError());
        return false;
    }
    struct Row
    {
        int group;
        const char *code;
        QVariant value;
    };
    const Row rows[] = {
        {1, "NeedAudit", 1}, {1, "AllowSameMakeOrder", 1}, {1, "AllowZeroKC", 1}, {1, "AllowFKCJZ", 1},
        {1, "THAutoCalcDD", 1}, {1, "GoodsPriceCalcType", 0}, {1, "AutoBuildLLD", 0}, {1, "AmountLen", 2},
        {1, "MoneyLen", 2},
        {2, "chkJF0", 1}, {2, "chkJF1", 1}, {2, "chkJF2", 1}, {2, "chkJF3", 1},
        {2, "txtJF0", QStringLiteral("06:00")}, {2, "txtJF1", QStringLiteral("12:00")},
        {2, "txtJF2", QStringLiteral("18:00")}, {2, "txtJF3", QStringLiteral("30")},
        {2, "txtJF4", QStringLiteral("1")}, {2, "txtJF5", QStringLiteral("6")},
        {2, "txtJF6", QStringLiteral("00:00")}, {2, "txtJF7", QStringLiteral("5")},
        {2, "txtJF8", QStringLiteral("0")},
    };
    // The first row that cannot be stored leaves before Commit, so a partial set of defaults is
    // never committed.
    for (const Row &r : rows) {
        if (!AddParmRow(*rs, r.group, QString::fromLatin1(r.code), r.value)) {
            WriteErrLog(kOwner, QStringLiteral("CreateParmSet"), QString::fromLatin1(r.code), rs->LastError());
            return false;
        }
    }
    return tx.Commit();
}

void LoadParmSet()
{
    // Nothing of a previously open account set survives a load.
    ResetParmSet();
    // Without a connection the values stay as after the reset, not those of the set opened before.
    if (!gDbAdo || !gDbAdo->IsOpen())
        return;
    // Counts refills, not reads: a table that stays empty is read three times with two refills
    // between, and the third read ends the loop.
    int attempts = 0;
    for (;;) {
        g_cache.clear();
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Order By ID"));
        if (!rs) {
            MsgBox(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
        if (rs->RecordCount() > 0) {
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString code = Vb::CStr(rs->Value(QStringLiteral("Code")));
                // Together with the order by ID this lets the earliest row win: if "NeedAudit"
                // comes first, a later "needaudit" is skipped.
                if (code.isEmpty() || g_cache.contains(cacheKey(code)))
                    continue;
                g_cache.insert(cacheKey(code), Vb::CStr(rs->Value(QStringLiteral("Value"))));
            }
            rs->Close();
            applyLoadedValues();
            return;
        }
        rs->Close();
        if (attempts >= 2)
            return;
        // The template database is opened only when a refill needs it.
        if (!gDbTemp || !gDbTemp->IsOpen())
            OpenDbTemp();
        const bool copied = gDbTemp && gDbTemp->IsOpen()
                            && DBUpdateTableSysToAdo(*gDbTemp, QStringLiteral("Pub_ParmSet"));
        if (!copied) {
            MsgBox(QStringLiteral("系统检测到您的配置文件[") + QStringLiteral("tmpzq.sys")
                       + QStringLiteral("]不是最新版本！请联系我们升级最新版本！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            // The result is not looked at, because the next pass reads the table again and shows
            // whether rows arrived.
            CreateParmSet();
        }
        ++attempts;
    }
}

QString GetSysParm(const QString &code, const QString &defaultValue)
{
    // A stored empty value is returned as it is; the default stands in only for a code that is
    // missing from the cache.
    const auto it = g_cache.constFind(cacheKey(code));
    return it != g_cache.constEnd() ? it.value() : defaultValue;
}

bool SetSysParm(const QString &code, const QString &value)
{
    if (code.isEmpty())
        return false;
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        WriteErrLog(kOwner, QStringLiteral("SetSysParm"), code, QStringLiteral("没有数据库连接"));
        return false;
    }
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Pub_ParmSet  Where Code=") + SqlText(code));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("SetSysParm"), code, gDbAdo->LastError());
        return false;
    }
    // An existing row changes in Value alone; Code is set only for a new one, so the stored
    // spelling of the code stays.
    if (rs->Eof()) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Code"), code);
    }
    rs->SetValue(QStringLiteral("Value"), value);
    if (!rs->Update()) {
        WriteErrLog(kOwner, QStringLiteral("SetSysParm"), code, rs->LastError());
        return false;
    }
    rs->Close();
    // Only the cache follows the write. The typed values of gParmSet(), MoneyLen among them, keep
    // their state until LoadParmSet runs again or the caller sets them.
    g_cache.insert(cacheKey(code), value);
    return true;
}
