#include "mdlCtrlLookup.h"

#include "WindowOpeners.h"

#include "ComboFill.h"
#include "ControlItems.h"
#include "FormHosts.h"
#include "FormLists.h"
#include "MsgService.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlCmbList.h"
#include "mdlControl.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlJXC.h"
#include "mdlParmSet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
const QString kModule = QStringLiteral("mdlControl");

DbAdo *account() { return gDbAdo && gDbAdo->IsOpen() ? gDbAdo.get() : nullptr; }
DbAdo *config() { return gDbSys && gDbSys->IsOpen() ? gDbSys.get() : nullptr; }

RecordsetPtr query(DbAdo *db, const QString &sql, const QVariantList &params)
{
    if (!db)
        return nullptr;
    RecordsetPtr rs = db->OpenRecordsetParams(sql, params);
    if (!rs)
        WriteErrLog(kModule, QStringLiteral("CtrlItems_Click"), sql, db->LastError());
    return rs;
}

// The first row of a bound query; nullptr when there is none.
RecordsetPtr firstRow(DbAdo *db, const QString &sql, const QVariantList &params)
{
    RecordsetPtr rs = query(db, sql, params);
    return rs && !rs->Eof() ? rs : nullptr;
}

void enableIf(ControlItems &items, const char *field, bool on)
{
    if (ControlItem *i = items.GetItem(QString::fromLatin1(field)))
        i->SetEnabled(on);
}

void setText(ControlItems &items, const char *field, const QString &text)
{
    if (ControlItem *i = items.GetItem(QString::fromLatin1(field)))
        i->SetText(text);
}

QString text(Recordset &rs, const char *column) { return Vb::CStr(rs.Value(QString::fromLatin1(column))); }

void notAvailable() { ReportNotAvailable(0, QString(), QStringLiteral("mdlCtrlLookup")); }

QWidget *hostOf(const ControlItems &items) { return items.mForm; }

// Rebuilds a dependent list: every row of table whose column equals value (all rows for an
// empty value), the remembered choice selected again.
void rebuildList(ControlItems &items, const char *field, const QString &table, const QString &column,
                 const QString &value)
{
    ControlItem *dep = items.GetItem(QString::fromLatin1(field));
    if (!dep || !dep->cmbBox || !account())
        return;
    dep->IsLoadList = false;
    dep->cmbBox->clear();
    QString sql = QStringLiteral("Select * From ") + table;
    QVariantList params;
    if (!value.isEmpty()) {
        sql += QStringLiteral(" Where ") + column + QStringLiteral("=?");
        params << value;
    }
    sql += QStringLiteral(" Order By OrderNo, ID");
    LoadListBySql(*dep->cmbBox, *account(), sql, params, QStringLiteral("Name"), true);
    dep->IsLoadList = true;
}

// The discount types offered for a member card type: none for card type 1 (and no
// password), the non-stored-value types for 2, the stored-value types for 3.
void setUpDiscountTypes(ControlItems &items, ControlItem &yhtype, int cardType)
{
    if (cardType < 1 || cardType > 3 || !yhtype.cmbBox)
        return;
    yhtype.cmbBox->clear();
    const bool on = cardType != 1;
    yhtype.SetEnabled(on);
    enableIf(items, "pwd", on);
    enableIf(items, "pwdex", on);
    if (on && account())
        LoadListBySql(*yhtype.cmbBox, *account(),
                      cardType == 2 ? QStringLiteral("Select * From Mem_YHType Where YHType<>3 Order By OrderNo")
                                    : QStringLiteral("Select * From Mem_YHType Where YHType=3 Order By OrderNo"),
                      {}, QStringLiteral("Name"), true);
}

void chooseCity(ControlItems &items)
{
    ControlItem *city = items.GetItem(QStringLiteral("CorpCity"));
    ControlItem *post = items.GetItem(QStringLiteral("CorpPost"));
    ControlItem *province = items.GetItem(QStringLiteral("CorpProvince"));
    if (!city || !post || post->ControlType != FieldKind::Text || !province)
        return;
    if (province->Text().isEmpty() || city->Text().isEmpty())
        return;
    if (RecordsetPtr rs = firstRow(config(), QStringLiteral("Select * From AreaCity Where ID=?"),
                                   {city->SelectedItemData()}))
        post->SetText(Vb::CStr(rs->Value(0)));
}

void dropDownChoice(ControlItems &items, ControlItem &item, const QString &key)
{
    const int id = item.SelectedItemData();
    const bool chosen = item.ListIndex() >= 0;
    const QString shown = item.Text();
    if (key == QLatin1String("wxstate")) {
        enableIf(items, "wxenddate", shown == QStringLiteral("已结束"));
    } else if (key == QLatin1String("zzstate")) {
        if (chosen)
            enableIf(items, "LZDate", id == 1);
    } else if (key == QLatin1String("corpprovince")) {
        ControlItem *city = items.GetItem(QStringLiteral("CorpCity"));
        if (city && city->cmbBox && config()) {
            city->cmbBox->clear();
            LoadListBySql(*city->cmbBox, *config(), QStringLiteral("Select * From AreaCity Where ObjID=? Order By OrderNo"),
                          {id}, QStringLiteral("City"), false);
        }
    } else if (key == QLatin1String("corpcity")) {
        chooseCity(items);
    } else if (key == QLatin1String("yhtype")) {
        RecordsetPtr rs = firstRow(account(), QStringLiteral("Select Agio From Mem_YHType Where ID=?"), {id});
        item.SetTag(rs ? Vb::NumToText(Vb::Val(text(*rs, "Agio"))) : QStringLiteral("0"));
    } else if (key == QLatin1String("memgrade")) {
        RecordsetPtr rs = firstRow(account(), QStringLiteral("Select * From Mem_Grade Where ID=?"), {id});
        item.SetTag(rs ? Vb::NumToText(Vb::Val(text(*rs, "Agio"))) : QStringLiteral("1"));
        setText(items, "yhagio", item.Tag().toString());
    } else if (key == QLatin1String("memcardtype")) {
        if (ControlItem *yh = items.GetItem(QStringLiteral("yhtype")))
            setUpDiscountTypes(items, *yh, id);
    } else if (key == QLatin1String("sfkname")) {
        if (RecordsetPtr rs = firstRow(account(), QStringLiteral("Select * From HT_SFJH Where ID=?"), {id})) {
            setText(items, "YSMoney", Vb::NumToText(Vb::Val(text(*rs, "YSMoney"))));
            setText(items, "WSFMoney", Vb::NumToText(Vb::Val(text(*rs, "WSFMoney"))));
            if (ControlItem *d = items.GetItem(QStringLiteral("YSDate")))
                d->SetValue(rs->Value(QStringLiteral("YSDate")));
            setText(items, "YiShouMoney", text(*rs, "YiShouMoney"));
        }
    } else if (key == QLatin1String("accountcode")) {
        if (RecordsetPtr rs = firstRow(account(), QStringLiteral("Select * From Pub_Bank Where Code=?"), {shown}))
            setText(items, "AccountName", text(*rs, "Name"));
    } else if (key == QLatin1String("accountname")) {
        if (RecordsetPtr rs = firstRow(account(), QStringLiteral("Select * From Pub_Bank Where Name=?"), {shown}))
            setText(items, "AccountCode", text(*rs, "BANKAccount"));
    } else if (key == QLatin1String("projname")) {
        int contract = 0;
        FillContractCtrls(items, shown, contract);
    } else if (key == QLatin1String("department")) {
        if (RecordsetPtr rs = firstRow(account(), QStringLiteral("Select * From Pub_TypeDetail Where Name=?"), {shown}))
            setText(items, "deptcode", text(*rs, "Code"));
        rebuildList(items, "empman", QStringLiteral("RS_Employee"), QStringLiteral("NewDepartMent"), shown);
    } else if (key == QLatin1String("equiptype")) {
        rebuildList(items, "equiptypex", QStringLiteral("Equip_TypeX"), QStringLiteral("EquipType"), shown);
    } else if (key == QLatin1String("empman")) {
        if (RecordsetPtr rs = firstRow(account(), QStringLiteral("Select Tel,MobileTel From RS_Employee Where Name=?"),
                                       {shown}))
            setText(items, "custom3", Vb::CStr(rs->Value(0)));
    } else if (key == QLatin1String("jhtype")) {
        for (const char *f : {"DateL", "PeriodUnit", "Period"})
            enableIf(items, f, id != 2);
    } else if (key == QLatin1String("wxtype")) {
        enableIf(items, "BYType", shown == QStringLiteral("保养"));
        enableIf(items, "WXEndDate", shown == QStringLiteral("保养"));
    } else if (key == QLatin1String("period") || key == QLatin1String("periodunit")) {
        CalcNextDateCtrl(items);
    }
}

void checkBoxChange(ControlItems &items, ControlItem &item, const QString &name)
{
    const int v = Vb::CInt(item.Value());
    if (name == QLatin1String("zzstate")) {
        enableIf(items, "LZDate", v != 0);
    } else if (name == QLatin1String("usedaysflag")) {
        enableIf(items, "EndDate", v != 0);
    } else if (name == QLatin1String("wxcorptype")) {
        for (const char *f : {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"})
            enableIf(items, f, v != 1);
        enableIf(items, "JHEndDate", v == 1);
    }
}

// Copies a picked file over its copy in the shared folder: written under a temporary name
// and renamed over the old copy only once complete, so that a failed copy keeps the old
// file. A file picked from the shared folder itself is its own copy and stays as it is.
bool copyIntoShare(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit();
}

void attachFile(ControlItems &items, ControlItem &item)
{
    const QString path = ShowOpenFileDialog(QString(), QStringLiteral("doc"), false);
    QString relPath;
    QWidget *frame = items.frameParent();
    if (auto *host = frame ? dynamic_cast<FileAttachHost *>(frame->window()) : nullptr) {
        relPath = host->GetRelPath();
        host->SetAttachedFile(path);
    }
    if (path.isEmpty())
        return;
    const QFileInfo picked(path);
    ControlItem *field = items.GetItem(item.FieldName);
    if (Vb::Val(gParmSet().UseServerShare) == 1) {
        const QString target = JoinPathCreate(gParmSet().ServerSharePath, relPath);
        if (!QDir(target).exists()) {
            MsgBox(QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！"));
            return;
        }
        const QString copy = JoinPath(target, picked.fileName());
        if (!copyIntoShare(path, copy)) {
            WriteErrLog(kModule, QStringLiteral("CtrlItems_Click"), copy, QStringLiteral("复制文件失败"));
            MsgBox(QStringLiteral("复制文件失败：") + QDir::toNativeSeparators(copy), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
        if (field)
            field->SetText(picked.fileName());
    } else if (field) {
        field->SetText(path);
    }
    if (ControlItem *ext = items.GetItem(QStringLiteral("FileExt")); ext && ext->txtBox)
        ext->SetText(picked.suffix());
    setText(items, "FileName", picked.completeBaseName());
    setText(items, "RelPath", relPath);
}

// The list text kept while a list is loaded: the entry with that text, or the bare text.
void restoreShown(ControlItem &item, const QString &shown)
{
    QComboBox *c = item.cmbBox;
    if (!c)
        return;
    const int i = shown.isEmpty() ? -1 : c->findText(shown, Qt::MatchExactly);
    c->setCurrentIndex(i);
    if (i < 0)
        c->setEditText(shown);
}

void editDictionary(ControlItems &items, ControlItem &button)
{
    const QString lower = button.FieldName.toLower();
    if (lower == QLatin1String("projname") || lower == QLatin1String("htcode"))
        return;
    ControlItem *field = items.GetItem(button.FieldName);
    if (!field)
        return;
    // Without an editor nothing is asked and no list definition is added.
    if (!gFormServices().EditDictionary) {
        notAvailable();
        return;
    }
    if (Vb::Val(Vb::CStr(field->Tag())) == 0) {
        // Asks the user before it adds a missing list definition.
        field->SetTag(QString::number(CheckCmbListDef(field->FieldName)));
    }
    const int listId = Vb::CInt(QVariant(Vb::Val(Vb::CStr(field->Tag()))));
    if (listId == 0)
        return;
    const DictionaryChoice choice =
        gFormServices().EditDictionary(hostOf(items), *field, listId, listId == 197 || listId == 227);
    if (!choice.confirmed)
        return;
    // Entries added or renamed in the editor show at once; the field keeps its text unless
    // the choice stands.
    const QString shown = field->Text();
    field->IsLoadList = false;
    if (field->cmbBox)
        FillFieldList(field->cmbBox, field->FieldName, true, 0);
    const bool stands = UpdateCtrlCodeByName(items, field->FieldName, choice.rowId);
    if (field->cmbBox)
        restoreShown(*field, stands ? choice.name : shown);
    else if (stands)
        field->SetText(choice.name);
}

void buttonPress(ControlItems &items, ControlItem &item, const QString &key)
{
    const FormServices &s = gFormServices();
    QWidget *host = hostOf(items);
    auto pick = [](const std::function<void(QWidget *, int)> &slot, QWidget *h) {
        if (slot)
            slot(h, 0);
        else
            notAvailable();
    };
    if (key == QLatin1String("filepath") || key == QLatin1String("gdpath")) {
        attachFile(items, item);
    } else if (key == QLatin1String("customer")) {
        // nothing: customers are chosen from the list
    } else if (key == QLatin1String("vender")) {
        pick(s.PickVender, host);
    } else if (key == QLatin1String("j_corpname") || key == QLatin1String("y_corpname")) {
        pick(s.PickCustomer, host);
    } else if (key == QLatin1String("empman")) {
        pick(s.PickEmployee, host);
    } else if (key == QLatin1String("clcode")) {
        if (s.PickGoods)
            s.PickGoods(host);
        else
            notAvailable();
    } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
        if (s.PickContract)
            s.PickContract(host, item.FieldName);
        else
            notAvailable();
    } else {
        editDictionary(items, item);
    }
}

void loadWithFilter(ControlItem &item, const QString &table, const QString &groupTable)
{
    if (!account())
        return;
    QString filter = PermInFilter(groupTable, QStringLiteral("GroupID"), 0);
    if (filter.trimmed().isEmpty())
        filter = QStringLiteral(" 1=1");
    LoadListBySql(*item.cmbBox, *account(),
                  QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + filter
                      + QStringLiteral(" Order By OrderNo, ID"),
                  {}, QStringLiteral("Name"), true);
}
}  // namespace

void InitCtrlLists(ControlItems &items, ControlItem &item, int objType)
{
    if (item.ControlType != FieldKind::Combo || !item.cmbBox)
        return;
    const QString shown = item.Text();
    const QString lower = item.FieldName.toLower();
    const QString key = GetLookupFieldName(lower).toLower();
    if (key == QLatin1String("corpcity"))
        return;  // filled when a province is chosen
    if (key == QLatin1String("yhtype")) {
        ControlItem *card = items.GetItem(QStringLiteral("memcardtype"));
        // The list follows the card type; the discount type the field holds stays chosen.
        if (card && card->ListIndex() >= 0) {
            setUpDiscountTypes(items, item, card->SelectedItemData());
            restoreShown(item, shown);
        }
        return;
    }
    if (item.IsLoadList)
        return;
    QComboBox &combo = *item.cmbBox;
    static const QStringList staff = {"empman", "reqman", "pzempman", "oldempman", "newempman"};
    if (key == QLatin1String("corpcountry")) {
        if (config())
            LoadListBySql(combo, *config(), QStringLiteral("Select * From AreaGroup Where ParentID=0 Order By OrderNo"),
                          {}, QStringLiteral("Name"), false);
    } else if (key == QLatin1String("corpprovince") || key == QLatin1String("jiguan")) {
        if (config())
            LoadListBySql(combo, *config(), QStringLiteral("Select * From AreaGroup Where ParentID=1 Order By OrderNo"),
                          {}, QStringLiteral("Name"), false);
    } else if (key == QLatin1String("corptype") || key == QLatin1String("corpkind")) {
        FillFieldList(&combo, QStringLiteral("CorpKind"), true, 0);
    } else if (key == QLatin1String("primarybusiness") || key == QLatin1String("trade")
               || key == QLatin1String("corpindustry")) {
        FillFieldList(&combo, QStringLiteral("trade"), true, 0);
    } else if (key == QLatin1String("nation")) {
        FillFieldList(&combo, QStringLiteral("nation"), true, 0);
    } else if (staff.contains(key)) {
        QString department;
        if (ControlItem *in = items.GetItem(QStringLiteral("InDepartMent")))
            department = in->Text();
        if (ControlItem *out = items.GetItem(QStringLiteral("OutDepartMent")))
            department = out->Text();
        if (account()) {
            QString sql = QStringLiteral("Select * From RS_Employee");
            QVariantList params;
            if (!department.isEmpty()) {
                sql += QStringLiteral(" Where NewDepartMent=?");
                params << department;
            }
            LoadListBySql(combo, *account(), sql + QStringLiteral(" Order By OrderNo, ID"), params,
                          QStringLiteral("Name"), true);
        }
    } else if (key == QLatin1String("customer") || key == QLatin1String("j_corpname")
               || key == QLatin1String("y_corpname")) {
        loadWithFilter(item, QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"));
    } else if (key == QLatin1String("vender")) {
        loadWithFilter(item, QStringLiteral("Pub_Vender"), QStringLiteral("Pub_VenGroup"));
    } else {
        FillFieldList(&combo, lower, true, objType);
    }
    item.IsLoadList = true;
    restoreShown(item, shown);
}

void CtrlItems_Click(ControlItems &items, ControlItem &item)
{
    const QString lower = item.FieldName.toLower();
    switch (item.ControlType) {
    case FieldKind::Combo:
        dropDownChoice(items, item, GetLookupFieldName(lower).toLower());
        break;
    case FieldKind::Check:
        checkBoxChange(items, item, lower);
        break;
    case FieldKind::Button:
        buttonPress(items, item, GetLookupFieldName(lower).toLower());
        break;
    default:
        break;
    }
}

void FillContractCtrls(ControlItems &items, const QString &contractName, int &id)
{
    RecordsetPtr rs = id < 1 ? firstRow(account(), QStringLiteral("Select * From HTB Where Name=?"), {contractName})
                             : firstRow(account(), QStringLiteral("Select * From HTB Where ID=?"), {id});
    if (!rs)
        return;
    id = Vb::CInt(QVariant(Vb::Val(text(*rs, "ID"))));
    if (auto *owner = dynamic_cast<ContractOwnerHost *>(items.mForm.data()))
        owner->SetObjID(id);
    struct Map
    {
        const char *field;
        const char *column;
        bool asText;  // else as stored: a missing value leaves the field as it is
    };
    static const Map map[] = {{"htcode", "Code", true},           {"projname", "Name", true},
                              {"prjmanager", "prjmanager", true}, {"department", "department", true},
                              {"indepartment", "department", true}, {"outdepartment", "department", true},
                              {"cont", "cont", true},             {"gcaddress", "gcaddress", true},
                              {"jsdw", "jsdw", false},            {"CorpCountry", "CorpCountry", false},
                              {"CorpProvince", "CorpProvince", false}, {"CorpCity", "CorpCity", false},
                              {"Custom1", "deptcode", true}};
    for (const Map &m : map) {
        ControlItem *f = items.GetItem(QString::fromLatin1(m.field));
        const QString column = QString::fromLatin1(m.column);
        if (!f || !rs->HasField(column))
            continue;
        const QVariant v = rs->Value(column);
        if (!m.asText && (!v.isValid() || v.isNull()))
            continue;
        f->SetText(Vb::CStr(v));
    }
}

bool UpdateCtrlCodeByName(ControlItems &items, const QString &fieldName, int rowId)
{
    const QString lower = fieldName.toLower();
    if (lower == QLatin1String("yzname")) {
        RecordsetPtr rs = account() ? GetRsByID(rowId, account(), QStringLiteral("HT_YZB")) : nullptr;
        if (!rs || rs->Eof())
            return false;
        const QString code = text(*rs, "Code");
        if (text(*rs, "YZState") != QStringLiteral("正常")) {
            MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择正常状态印章！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return false;
        }
        const QString project = text(*rs, "ProjName");
        if (!project.isEmpty()) {
            MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project
                       + QStringLiteral("】了,请选择还未使用的工程！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        setText(items, "yzcode", code);
        return true;
    }
    if (lower == QLatin1String("department")) {
        RecordsetPtr rs = account() ? GetRsByID(rowId, account(), QStringLiteral("Pub_TypeDetail")) : nullptr;
        if (!rs || rs->Eof())
            return false;
        setText(items, "deptcode", text(*rs, "Code"));
        return true;
    }
    return true;
}
