// The input dialog's rights and record checks: who may change the record and its fields,
// the duplicate-code question and the check- and secret-field lists.

#include "InputExController.h"

#include "MsgService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "InputExPrivate.h"

#include <QLineEdit>

using namespace Vb;
using namespace InputExDetail;

// Decides whether the current user may change this record, and shows the reason when not. Grid
// type 4048 goes by the people named on the project, other types by who entered the record.
bool InputExController::CheckModifyRight()
{
    if (mlngGridType == 4048) {
        const QString a = itemText(QStringLiteral("PrjManager")), b = itemText(QStringLiteral("FZMan")),
                      c = itemText(QStringLiteral("JSMan"));
        // Two empty optional fields name nobody, so they are not the same person.
        auto same = [](const QString &x, const QString &y) { return !x.isEmpty() && x == y; };
        // Any matching pair refuses, whatever the operation: with PrjManager and JSMan both "X"
        // and FZMan empty, the second test catches it.
        if (same(a, b) || same(a, c) || same(b, c)) {
            msg(QStringLiteral("项目经理跟质量工程师项目副经理不能为同一个人！ "), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        // Without right 5, an edit is open only to a user named in one of the three fields, as
        // they now stand in the controls.
        if (m_operType == 3 && denied(m_rightId, 5) && gUserName != a && gUserName != b && gUserName != c) {
            msg(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        return true;
    }
    // A record with no recorded author is open to everyone, and one's own record needs no right.
    // Only someone else's record requires right 5.
    if (m_recordBillMan.isEmpty() || m_recordBillMan == gUserName || !denied(m_rightId, 5))
        return true;
    msg(QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "), MsgService::OKOnly,
        MsgService::Exclamation);
    return false;
}

// Looks for other records with the same value in each check field and asks whether to go on. A yes
// moves on to the next field, so several questions can follow each other; any other answer focuses
// the field and returns false.
bool InputExController::IsValidCrm(const QString &strTableName)
{
    const QString table = SqlCheckedName(strTableName);
    // SetFieldList ends each name with a bar, so "Code|Name|" would yield an empty last name
    // without SkipEmptyParts.
    const QStringList names = m_checkFieldList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        ControlItem *item = m_items ? m_items->GetItem(name) : nullptr;
        if (!item || item->Text().isEmpty())
            continue;
        const QString col = SqlCheckedName(name);
        if (col.isEmpty() || table.isEmpty())
            continue;
        // The record being edited is excluded by its key: two records may share a code.
        QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + col + QStringLiteral(" =?");
        QVariantList params{item->Text()};
        // A new record has no stored row of its own to leave out, so only an edit with a valid id
        // adds this condition.
        if (m_operType == 3 && m_recordId > 0) {
            sql += QStringLiteral(" And ID<>?");
            params << m_recordId;
        }
        RecordsetPtr rs = recordDb().OpenRecordsetParams(sql, params);
        // A query that fails is logged and counts as not valid, so an unchecked value is not
        // reported as free.
        if (!rs) {
            WriteErrLog(kOwner, QStringLiteral("IsValidCrm"), QStringLiteral("strsql=") + sql, recordDb().LastError());
            return false;
        }
        if (rs->RecordCount() > 0) {
            const QString text = name + QStringLiteral("[") + rs->Value(col).toString()
                                 + QStringLiteral("]资料已经存在，是否继续录入？");
            if (msg(text, MsgService::YesNo, MsgService::Question) != MsgService::Yes) {
                item->SetFocus();
                return false;
            }
        }
    }
    return true;
}

bool InputExController::MaySetFieldLists()
{
    // Both rights are needed; lacking either one refuses.
    if (denied(1073, 1) || denied(1249, 1)) {
        msg(QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r")
                + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
            MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}

// Joins the keys as "A|B|" and updates the dialog's copy together with the stored one. No keys
// give an empty list, which switches off the related checks.
void InputExController::SetFieldList(bool secret, const QStringList &keys)
{
    QString list;
    for (const QString &k : keys)
        list += k + QLatin1Char('|');
    // Secret fields are stored by grid type, check fields by table name.
    if (secret) {
        m_secretFieldList = list;
        SetSecretFieldList(mlngGridType, list);
    } else {
        m_checkFieldList = list;
        SetSysParm(QStringLiteral("fieldlist") + m_tableName, list);
    }
}

void InputExController::SetCtrlRights()
{
    if (!m_items)
        return;
    // The record load skips PwdEx (see IsNoSerialField), so the repeat box is filled from Pwd
    // here. Pwd must therefore already hold its loaded value.
    if (hasItem(QStringLiteral("Pwd")) && hasItem(QStringLiteral("PwdEx"))) {
        ControlItems::QuietScope quiet(*m_items);
        setItemText(QStringLiteral("PwdEx"), itemText(QStringLiteral("Pwd")));
    }
    if (mlngGridType == 6003)
        PropAddVisible = true;
    if (denied(m_rightId, 5))
        AuditVisible = false;
    if (mlngGridType == 4108)
        for (const char *f : {"ZCIOType", "JCState"})
            if (ControlItem *i = m_items->GetItem(QLatin1String(f)))
                i->SetEnabled(false);
    // Without right 6 the secret fields are locked. A text box stays in place but masked, while
    // other kinds are hidden because they have no echo mode. Masking changes only what is drawn:
    // the QLineEdit still holds the real text.
    if (denied(m_rightId, 6) && !m_secretFieldList.isEmpty()) {
        for (const QString &name : m_secretFieldList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            ControlItem *i = m_items->GetItem(name);
            if (!i)
                continue;
            i->SetEnabled(false);
            if (i->ControlType == FieldKind::Text && i->txtBox)
                i->txtBox->setEchoMode(QLineEdit::Password);
            else
                i->SetVisible(false);
        }
    }
}
