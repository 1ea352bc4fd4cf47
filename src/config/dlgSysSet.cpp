/*
 * Runs the options window from loading to closing: it fills the controls, collects and writes a
 * save, decides whether a close may go ahead, and keeps one shared instance. The constructor
 * builds the pages and then the option list, whose entries carry a load and a take function;
 * InitSetting runs the loads, save runs the takes and hands the results to SaveSysSetWrites in one
 * call. m_loading keeps the window's own filling from counting as an edit, m_dirty makes
 * closeEvent ask, and m_closing lets OK pass without a question. A page key must be given through
 * Init before Form_Load, because loading reads the key from the settings.
 */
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
const QString kWin = QStringLiteral("dlgSysSet");
// A QPointer turns null by itself when the closed window is deleted, so the next ShowShared builds
// a new one.
QPointer<dlgSysSet> g_shared;
}  // namespace

dlgSysSet::dlgSysSet(QWidget *parent) : QWidget(parent, Qt::Window | Qt::Dialog)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("系统选项"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The pages come first, because the helpers in defineOptions copy the control pointers as they
    // stand at that moment.
    buildPages();
    defineOptions();
}

dlgSysSet::~dlgSysSet()
{
    // The views go before the grids they show.
    delete m_filePathView;
    // Both grids are unique_ptr members, so they are destroyed only after this body has run.
    delete m_colorView;
}

void dlgSysSet::watch(QWidget *w)
{
    const auto dirty = [this] {
        // Tested when the signal arrives, not when it is connected, so one connection serves both
        // loading and editing.
        if (!m_loading)
            m_dirty = true;
    };
    if (auto *c = qobject_cast<QAbstractButton *>(w))
        connect(c, &QAbstractButton::toggled, this, dirty);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        connect(e, &QLineEdit::textChanged, this, dirty);
    else if (auto *b = qobject_cast<QComboBox *>(w)) {
        connect(b, &QComboBox::currentIndexChanged, this, dirty);
        // Typing in an editable box can change its text while the index stays the same, so the
        // text needs its own signal.
        if (b->isEditable())
            connect(b, &QComboBox::editTextChanged, this, dirty);
    }
}

// ---------------------------------------------------------------------------------------
// Loading

void dlgSysSet::Init(const QString &strKey)
{
    if (!strKey.isEmpty()) {
        mstrCurSysKey = strKey;
        // Stored at once, since InitSetting reads the key back from the settings and would
        // otherwise replace it.
        WriteSetting(QStringLiteral("SysKey"), strKey);
    } else {
        mstrCurSysKey = ReadSetting(QStringLiteral("SysKey"), QString()).toString();
    }
}

// Changes the key in memory only: a save writes it out, but a later InitSetting replaces it with
// the stored one.
void dlgSysSet::SetParm(bool, const QString &strKey) { mstrCurSysKey = strKey; }

bool dlgSysSet::Form_Load()
{
    if (IsPermDenied(1249, 1) || IsPermDenied(1073, 1)) {
        MsgBox(AdminOnlyText(), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    m_loading = true;
    InitSetting();
    LoadFormPos(this);
    fraImgSave->setVisible(false);
    ApplyFormLanguage(this, kWin, windowTitle());
    m_loading = false;
    m_dirty = false;
    return true;
}

void dlgSysSet::InitSetting()
{
    // Form_Load calls this while it is loading itself, so the earlier state is put back at the end
    // instead of plain false.
    const bool wasLoading = m_loading;
    m_loading = true;
    // Lists first, so that stored indexes find their entries.
    cmbImgPath->clear();
    // ImgPath is stored as a position in this list (0 to 2), so the order of the entries must
    // stay.
    cmbImgPath->addItems({QStringLiteral("材料类别"), QStringLiteral("姓名/材料类别"), QStringLiteral("姓名_出生日期")});
    LoadCmbList(cmbCK, QStringLiteral("CKSet"));
    LoadCmbList(cmbDept, QStringLiteral("DepartMent"));
    LoadCmbList(cmbDftPriceType, QStringLiteral("DftPriceType"));
    cmbFontSize->clear();
    LoadFontSizeList(cmbFontSize);
    // Each folder option appends its own row while loading; without this cut a second load would
    // list the folders twice.
    grdFilePath->SetRows(grdFilePath->FixedRows());
    ::InitSetting(*grdColor);
    m_colorsTouched = false;

    mstrCurSysKey = ReadSetting(QStringLiteral("SysKey"), QStringLiteral("01K")).toString();
    buildTree();
    for (QTreeWidgetItemIterator it(treeNavigate); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == mstrCurSysKey) {
            treeNavigate->setCurrentItem(*it);
            treeNavigate_NodeClick(*it);
        }

    // Each control on its own: a value it cannot show leaves it out of every save.
    QStringList skipped;
    for (const auto &o : std::as_const(m_options)) {
        bool ok = false;
        try {
            ok = o->load();
        } catch (const std::exception &e) {
            // A loader that throws is logged and counts as not loaded, and the loop goes on with
            // the next option.
            WriteErrLog(kWin, QStringLiteral("InitSetting"), o->name, QString::fromUtf8(e.what()));
        }
        o->loaded = ok;
        for (QWidget *w : std::as_const(o->controls)) {
            // Set both ways, so a control disabled by one load comes back when a later load
            // succeeds.
            w->setEnabled(ok);
            w->setToolTip(ok ? QString() : QStringLiteral("保存的值无法显示，此项不会被修改"));
        }
        if (!ok)
            skipped << o->name;
    }
    if (!skipped.isEmpty())
        WriteErrLog(kWin, QStringLiteral("InitSetting"), skipped.join(QLatin1Char(',')),
                    QStringLiteral("保存的值无法显示，这些选项保持原样"));
    // Needed here too, because the DBType loader returns before its own call when the kind is
    // neither 0 nor 1.
    showConnection();
    m_loading = wasLoading;
}

// ---------------------------------------------------------------------------------------
// Saving

bool dlgSysSet::save()
{
    QList<SysSetWrite> writes;
    for (const auto &o : std::as_const(m_options)) {
        if (!o->loaded)
            continue;
        QString message;
        // An empty result means refused input. Nothing has been written yet, so one bad field
        // stops the whole save.
        const std::optional<QVariant> v = o->take(&message);
        if (!v) {
            // Brings the page that holds the field to the front before the field gets the focus.
            // Folder options own no controls, so for them only the message tells which row is
            // meant.
            for (int i = 0; i < TabMain->count(); ++i)
                if (!o->controls.isEmpty() && TabMain->widget(i)->isAncestorOf(o->controls.first()))
                    TabMain->setCurrentIndex(i);
            if (!o->controls.isEmpty())
                o->controls.first()->setFocus();
            MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        writes.append({o->store, o->name, *v});
    }
    writes.append({SysSetWrite::Setting, QStringLiteral("SysKey"), mstrCurSysKey});
    std::function<bool()> colors;
    if (m_colorsTouched && grdColor->Rows() > grdColor->FixedRows())
        colors = [this] { return SaveColorSetting(*grdColor); };
    else if (m_colorsTouched)  // no colour rules: only the common background
        writes.append({SysSetWrite::Setting, QStringLiteral("ObjBackColor9"), grdColor->BackColor()});
    QString message;
    if (!SaveSysSetWrites(writes, colors, &message)) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}

bool dlgSysSet::cmdApply_Click()
{
    if (!save())
        return false;
    // Reached only after a successful write, so a failed save leaves the edits marked as pending.
    IsChangeColor = IsChangeGrid = IsChangeShow = IsChangeCmbList = false;
    m_colorsTouched = false;
    m_dirty = false;
    ModalResult = 1;
    return true;
}

void dlgSysSet::cmdOK_Click()
{
    if (!cmdApply_Click())
        return;
    // Must be set before close(), which runs closeEvent before it returns.
    m_closing = true;
    close();
}

void dlgSysSet::cmdCancel_Click() { close(); }

void dlgSysSet::closeEvent(QCloseEvent *e)
{
    // The one close path: OK has applied; otherwise changes not applied are asked about.
    if (!m_closing) {
        // A window without changes is treated like the answer No.
        int answer = MsgService::No;
        if (m_dirty)
            answer = MsgBox(QStringLiteral("系统选项已经修改，是否保存修改？"), MsgService::YesNoCancel,
                            MsgService::Question);
        // Yes runs the apply inside this condition; when that fails, the window stays open with
        // its edits.
        if (answer == MsgService::Cancel || (answer == MsgService::Yes && !cmdApply_Click())) {
            e->ignore();
            return;
        }
        if (answer == MsgService::No)
            ModalResult = 2;
    }
    // A window that is only hidden on close can be shown again, and its next close must ask once
    // more.
    m_closing = false;
    SaveFormPos(this);
    e->accept();
}

// ---------------------------------------------------------------------------------------
// Opening

dlgSysSet *dlgSysSet::ShowShared(QWidget *owner, const QString &key)
{
    if (!g_shared) {
        auto *dlg = new dlgSysSet(owner);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        if (!key.isEmpty())
            dlg->Init(key);
        if (!dlg->Form_Load()) {
            delete dlg;
            return nullptr;
        }
        // Assigned only after a successful load, so a refused window never becomes the shared one.
        g_shared = dlg;
    } else if (!key.isEmpty()) {
        // An open window is not loaded again, which keeps edits not yet applied; only the page
        // changes.
        g_shared->Init(key);
        for (QTreeWidgetItemIterator it(g_shared->treeNavigate); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                g_shared->treeNavigate->setCurrentItem(*it);
                g_shared->treeNavigate_NodeClick(*it);
            }
    }
    g_shared->show();
    g_shared->raise();
    g_shared->activateWindow();
    return g_shared;
}

void dlgSysSet::Register()
{
    gOpeners().config.SystemOptions = [](const QString &key) {
        // A refused operator has had the warning: the window counts as closed at once.
        return dlgSysSet::ShowShared(MainWindow::DialogParent(), key) ? OpenResult() : OpenResult{OpenResult::Opened, 2, QString()};
    };
}
