/*
 * Keeps named settings, combo-box histories and window placements in the registry, with an INI
 * file as the alternative for settings and a database table as the alternative for placements. One
 * RegState holds the key paths and both mode switches, so InitRegPath must run before anything
 * that uses the position or setting path. General values pass through GetRegValue and SetRegValue,
 * which choose the store; histories force the registry. A placement load starts from defaults,
 * overlays what is stored, fits the result to the screens and then calls the language hook. Store
 * exceptions trapped here are logged and the default stands.
 */
#include "mdlReg.h"

#include "DbAdo.h"
#include "Registry.h"
#include "SqlDialect.h"
#include "Twips.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "clsIniFile.h"
#include "mdlFile.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <memory>

namespace
{
// State shared by all functions of this module. There is no locking, so it is meant for use from
// one thread.
struct RegState
{
    QString base;
    QString position;
    QString setting;
    bool iniMode = false;
    std::unique_ptr<clsIniFile> ini;
    // Window placement: the table flag and its connection.
    bool positionDbMode = false;
    // Borrowed, never deleted here: the connection must outlive its use or be replaced through
    // SetPositionDb or ResetRegState.
    DbAdo *positionDb = nullptr;
};

// Writes the error-log line of the exception being handled; call only inside a catch block.
// Settings and window placement never fail their caller: the default stands.
void logCaught(const QString &proc, const QString &param)
{
    QString what;
    try {
        // Rethrows the exception in flight to learn its type. With no exception being handled, a
        // bare throw ends the program.
        throw;
    } catch (const std::exception &e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        what = QStringLiteral("未知异常");
    }
    WriteErrLog(QStringLiteral("mdlReg"), proc, param, what);
}

RegState &state()
{
    // Built at the first call, so it exists whenever a function here needs it, whatever the order
    // of static initialisation.
    static RegState s;
    return s;
}

// Tags that carry the value kind inside the stored text: "dword:5" is the number 5, while untagged
// text is a string.
const QLatin1String kDword("dword:");
const QLatin1String kSz("sz:");

bool isNullValue(const QVariant &v)
{
    // Tells an explicit null (a QVariant holding nullptr) from an invalid QVariant; valueText
    // treats the two differently.
    return v.metaType().id() == QMetaType::Nullptr;
}

bool isWholeNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The text of a value as the settings store writes it; false when it has none (a null, a
// list, an object).
bool valueText(const QVariant &v, QString &text)
{
    // An unset QVariant counts as empty text, while an explicit null has no text at all and makes
    // the function return false.
    if (!v.isValid()) {
        text.clear();
        return true;
    }
    if (isNullValue(v))
        return false;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        text = Vb::NumToText(v.toDouble());
        return true;
    case QMetaType::QDateTime:
        text = Vb::DateText(v.toDateTime());
        return true;
    case QMetaType::QDate:
        text = v.toDate().toString(QLatin1String(Vb::DateFormat));
        return true;
    case QMetaType::QString:
        text = v.toString();
        return true;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QObjectStar:
        return false;
    default:
        break;
    }
    // Comes after the switch, so Bool has already become "True" or "False" and is not written as a
    // number.
    if (isWholeNumber(v)) {
        text = QString::number(v.toLongLong());
        return true;
    }
    if (v.canConvert<QString>()) {
        text = v.toString();
        return true;
    }
    return false;
}

QString joinKey(const QString &a, const QString &b)
{
    return a + QLatin1Char('\\') + b;
}

// Registry reads and writes with the value kinds the stand-in cannot keep itself.
bool readRegistry(const QString &key, const QString &name, QVariant &out)
{
    // Missing values and unreadable numbers both return false with out untouched, so the caller's
    // default applies.
    if (!Registry::Exists(key, name))
        return false;
    const QString raw = Registry::Read(key, name);
    if (raw.startsWith(kDword)) {
        bool ok = false;
        const qint64 n = raw.mid(kDword.size()).toLongLong(&ok);
        if (!ok)
            return false;
        // Narrowed to 32 bits with sign: "dword:4294967295" and "dword:-1" both read as -1. The
        // result is always an int, which QueryRegDword relies on.
        out = static_cast<int>(static_cast<qint32>(n));
        return true;
    }
    // Removes one tag at most, the counterpart of writeSz.
    QString text = raw.startsWith(kSz) ? raw.mid(kSz.size()) : raw;
    // Text ends at the first NUL: "abc", NUL, "def" reads as "abc".
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    out = text;
    return true;
}

void writeDword(const QString &key, const QString &name, qint32 value)
{
    Registry::Write(key, name, kDword + QString::number(value));
}

void writeSz(const QString &key, const QString &name, const QString &text)
{
    // Text that itself looks tagged gets an extra "sz:". The string "dword:5" is stored as
    // "sz:dword:5" and reads back as text instead of the number 5; "sz:x" becomes "sz:sz:x" and
    // reads back as "sz:x".
    const bool tagged = text.startsWith(kDword) || text.startsWith(kSz);
    Registry::Write(key, name, tagged ? kSz + text : text);
}

// A key counts as existing only when it holds a value or a subkey, so an empty key is treated as
// absent.
bool keyExists(const QString &key)
{
    return !Registry::ValueNames(key).isEmpty() || !Registry::SubKeys(key).isEmpty();
}
}

// ---- key paths and store mode ----

void InitRegPath(const QString &strBase, const QString &strPosition, const QString &strSetting)
{
    // The two other paths are derived from the base at this moment: base "A" with position "B"
    // gives "A\B". To change the base, call this again with all three parts.
    state().base = strBase;
    state().position = joinKey(strBase, strPosition);
    state().setting = joinKey(strBase, strSetting);
}

QString RegBasePath() { return state().base; }
QString RegPositionPath() { return state().position; }
QString RegSettingPath() { return state().setting; }

void SetIniFile(const QString &strFile)
{
    // From here on, settings not forced to the registry go to the INI file, and only ResetRegState
    // switches back. A second call replaces the previous clsIniFile object.
    state().iniMode = true;
    state().ini = std::make_unique<clsIniFile>();
    state().ini->SpecifyIni(strFile, true);
}

bool IsSettingIniMode() { return state().iniMode; }

void ResetRegState()
{
    // Returns to the state before any set-up. The paths are empty afterwards, so InitRegPath is
    // needed again. Nothing stored is deleted.
    state().base.clear();
    state().position.clear();
    state().setting.clear();
    state().iniMode = false;
    state().ini.reset();
    state().positionDbMode = false;
    state().positionDb = nullptr;
}

// ---- named settings ----

QVariant ReadSetting(const QString &strName, const QVariant &vDefault)
{
    return GetRegValue(HKEY_CURRENT_USER, state().setting, strName, vDefault, false);
}

void WriteSetting(const QString &strName, const QVariant &vValue)
{
    SetRegValue(HKEY_CURRENT_USER, state().setting, strName, vValue, false);
}

// ---- general registry values ----

QVariant GetRegValue(RegRoot, const QString &strSubKey, const QString &strValueName,
                     const QVariant &vDefault, bool bForceReg)
{
    try {
        // Both the flag and the object are tested, because the flag is set before the object is
        // created in SetIniFile.
        if (!bForceReg && state().iniMode && state().ini) {
            // INI mode works in text: a default of 5 goes in as "5" and the result is a string,
            // where the registry branch returns an int for a stored number. Callers that support
            // both modes must convert the result instead of testing its type.
            QString defText;
            if (!valueText(vDefault, defText))
                return vDefault;  // a null default comes back as it is
            return state().ini->ReadStringEx(strSubKey, strValueName, defText).toString();
        }
        QVariant v;
        if (readRegistry(strSubKey, strValueName, v))
            return v;
    } catch (...) {
        logCaught(QStringLiteral("GetRegValue"), joinKey(strSubKey, strValueName));
    }
    return vDefault;
}

// The root argument is unnamed and has no effect: the subkey alone selects the place, here as in
// GetRegValue and DeleteRegKeyTree.
void SetRegValue(RegRoot, const QString &strSubKey, const QString &strValueName,
                 const QVariant &vValue, bool bForceReg)
{
    try {
        if (!bForceReg && state().iniMode && state().ini) {
            QString text;
            // A value without a text form, such as a null or a list, is skipped and the old entry
            // stays.
            if (valueText(vValue, text))
                state().ini->WriteString(strSubKey, strValueName, text);
            return;
        }
        // An unset value leaves the registry as it is, whereas in INI mode it is written as empty
        // text.
        if (!vValue.isValid() || isNullValue(vValue))
            return;
        if (vValue.metaType().id() == QMetaType::Bool) {
            // True is stored as -1, so a reader must test for non-zero and not for 1. Bool is
            // handled before the whole numbers because isWholeNumber does not include it.
            writeDword(strSubKey, strValueName, vValue.toBool() ? -1 : 0);
            return;
        }
        if (isWholeNumber(vValue)) {
            writeDword(strSubKey, strValueName, static_cast<qint32>(vValue.toLongLong()));
            return;
        }
        QString text;
        // Doubles, dates and strings end up here as text and are read back as strings.
        if (valueText(vValue, text))
            writeSz(strSubKey, strValueName, text);
    } catch (...) {
        logCaught(QStringLiteral("SetRegValue"), joinKey(strSubKey, strValueName));
    }
}

void DeleteSettingKey()
{
    const QString key = state().setting;
    // Before InitRegPath the path is empty, and an empty key must not be passed on for deletion.
    if (key.isEmpty())
        return;
    // Removes the values directly under the setting key; its subkeys stay, unlike with
    // DeletePositionKey, which drops the whole tree.
    for (const QString &name : Registry::ValueNames(key))
        Registry::DeleteValue(key, name);
}

void DeletePositionKey()
{
    if (!state().position.isEmpty())
        DeleteRegKeyTree(HKEY_CURRENT_USER, state().position);
}

bool DeleteRegKeyTree(RegRoot, const QString &strSubKey)
{
    // False means that nothing was deleted, either because the path was empty or because the key
    // held nothing.
    if (strSubKey.isEmpty() || !keyExists(strSubKey))
        return false;
    Registry::DeleteKey(strSubKey);
    // Success is judged by looking again, so a key that still holds something gives false.
    return !keyExists(strSubKey);
}

int QueryRegDword(const QString &strKeyPath, const QString &strValueName, int lDefault)
{
    QVariant v;
    // Only a tagged number is accepted. A value stored as plain text "5" reads as a string and
    // gives lDefault. This goes straight to the registry, whatever the INI mode.
    if (readRegistry(strKeyPath, strValueName, v) && v.metaType().id() == QMetaType::Int)
        return v.toInt();
    return lDefault;
}

// ---- combo-box histories ----

QString FormName(const QWidget *frm)
{
    if (!frm)
        return QString();
    // The object name comes first, so two windows of one class can keep separate places. Renaming
    // the object or the class leaves the stored entries behind under the old name.
    return frm->objectName().isEmpty() ? QString::fromLatin1(frm->metaObject()->className())
                                       : frm->objectName();
}

void SaveComboList(const QWidget *frm, const QComboBox *cmb)
{
    if (!frm || !cmb)
        return;
    QString text;
    // Each item is closed by a CR, the last one included: "a" and "b" are stored as "a", CR, "b",
    // CR. An empty item therefore survives as a lone CR.
    for (int i = 0; i < cmb->count(); ++i)
        text += cmb->itemText(i) + QLatin1Char('\r');
    // The final true forces the registry even in INI mode; LoadComboList passes the same, and the
    // two must agree. The value name is the combo's object name, which has to be unique within the
    // window.
    SetRegValue(HKEY_CURRENT_USER, joinKey(state().position, FormName(frm)), cmb->objectName(), text, true);
}

void LoadComboList(const QWidget *frm, QComboBox *cmb)
{
    if (!frm || !cmb)
        return;
    const QVariant v = GetRegValue(HKEY_CURRENT_USER, joinKey(state().position, FormName(frm)),
                                   cmb->objectName(), 0, true);
    // The default passed above is the int 0, so a result that is not a string means that no
    // history is stored.
    if (v.metaType().id() != QMetaType::QString)
        return;
    const QString text = v.toString();
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        if (cr < 0)
            break;  // a last piece without its CR is not an item
        // Items are appended to whatever the combo already holds; clear it first if it may be
        // loaded twice.
        cmb->addItem(text.mid(from, cr - from));
        from = cr + 1;
    }
}

// ---- language hook ----

void ApplyFormLanguage(QWidget *frm, const QString &strName, const QString &strCaption)
{
    // The two switches are independent: with both set the hook runs twice, first with false and
    // then with true.
    if (gRun().LanDebug == 1)
        TranslateForm(frm, strName, strCaption, false);
    if (gRun().LanType == 1)
        TranslateForm(frm, strName, strCaption, true);
}

QVariant TranslateForm(QWidget *, const QString &, const QString &, bool)
{
    return QVariant();
}

// ---- window placement ----

namespace
{
int screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, or with a useless reading, 96 dpi is assumed, so the conversions never
    // work with a zero resolution.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? qRound(dpi) : 96;
}

int toState(Qt::WindowStates s)
{
    // Minimised is tested first, so a window flagged both minimised and maximised gives 1. The
    // codes are 0 normal, 1 minimised and 2 maximised; ApplyFormPlacement reads the same ones.
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

// Step 2 of every load: a 0 argument stands for the window's current value.
FormPlacement defaults(const QWidget *frm, int lLeft, int lTop, int lWidth, int lHeight, int lState)
{
    const FormPlacement cur = CurrentFormPlacement(frm);
    FormPlacement p;
    // As 0 means "not given", a caller cannot ask for position 0 or for the normal state through
    // these arguments.
    p.State = lState != 0 ? lState : cur.State;
    p.Left = lLeft != 0 ? lLeft : cur.Left;
    p.Top = lTop != 0 ? lTop : cur.Top;
    p.Width = lWidth != 0 ? lWidth : cur.Width;
    p.Height = lHeight != 0 ? lHeight : cur.Height;
    return p;
}

int fieldNumber(Recordset &rs, const char *name)
{
    const QVariant v = rs.Value(QLatin1String(name));
    // A field without a value reads as 0. A row whose four bounds are all empty thus becomes the
    // case ApplyFormPlacement recognises as having no bounds.
    if (!v.isValid() || v.isNull())
        return 0;
    return static_cast<int>(Vb::Val(v.toString()));
}

RecordsetPtr openPlacementRows(const QString &key)
{
    DbAdo *db = state().positionDb;
    // Table mode can be on with a null connection. The null result then makes a load use its
    // defaults and a save do nothing.
    if (!db)
        return nullptr;
    return db->OpenRecordset(QStringLiteral("Select * From RegPostion Where Name =") + SqlText(key));
}

QString placementKeyPath(const QWidget *frm, const QString &suffix)
{
    return joinKey(state().position, FormName(frm) + suffix);
}

void loadFromRegistry(QWidget *frm, const QString &suffix, const QString &hookName, bool bKeepPos,
                      int lLeft, int lTop, int lWidth, int lHeight, int lState)
{
    FormPlacement p = defaults(frm, lLeft, lTop, lWidth, lHeight, lState);
    const QString key = placementKeyPath(frm, suffix);
    // Each value falls back on its own: if only "Width" is stored, the width comes from the
    // registry and the other four from the defaults.
    p.State = QueryRegDword(key, QStringLiteral("State"), p.State);
    p.Left = QueryRegDword(key, QStringLiteral("Left"), p.Left);
    p.Top = QueryRegDword(key, QStringLiteral("Top"), p.Top);
    p.Width = QueryRegDword(key, QStringLiteral("Width"), p.Width);
    p.Height = QueryRegDword(key, QStringLiteral("Height"), p.Height);
    ApplyFormPlacement(frm, p, bKeepPos);
    ApplyFormLanguage(frm, hookName, frm->windowTitle());
}

void saveToRegistry(QWidget *frm, const QString &suffix)
{
    const FormPlacement p = CurrentFormPlacement(frm);
    const QString key = placementKeyPath(frm, suffix);
    // The state is written in every case, the bounds only for a normal window. A maximised
    // window's geometry fills the screen and would otherwise overwrite the size to return to.
    writeDword(key, QStringLiteral("State"), p.State);
    if (p.State != 0)
        return;  // the last normal bounds stay
    writeDword(key, QStringLiteral("Left"), p.Left);
    writeDword(key, QStringLiteral("Top"), p.Top);
    writeDword(key, QStringLiteral("Width"), p.Width);
    writeDword(key, QStringLiteral("Height"), p.Height);
}
}

void SetPositionDb(DbAdo *conn)
{
    // Passing a null connection still turns the table mode on.
    state().positionDbMode = true;
    state().positionDb = conn;
}

bool IsPositionDbMode() { return state().positionDbMode; }
DbAdo *PositionDb() { return state().positionDb; }

// Placements are stored in twips, 1/1440 inch, so at 96 dpi a pixel is 15 twips and 1500 twips are
// 100 pixels. Rounding to whole numbers happens in both directions.
int TwipsToPixels(int twips) { return qRound(Twips::ToPixels(twips, screenDpi())); }
int PixelsToTwips(int pixels) { return qRound(Twips::FromPixels(pixels, screenDpi())); }

FormPlacement CurrentFormPlacement(const QWidget *frm)
{
    FormPlacement p;
    if (!frm)
        return p;
    // The inside of the window, without the frame the window manager draws: the rectangle
    // ApplyFormPlacement sets. A frame position saved and an inside position restored (or the
    // other way round) would move the window by its title bar at every open.
    const QRect inside = frm->geometry();
    p.State = toState(frm->windowState());
    p.Left = PixelsToTwips(inside.x());
    p.Top = PixelsToTwips(inside.y());
    p.Width = PixelsToTwips(inside.width());
    p.Height = PixelsToTwips(inside.height());
    return p;
}

QMargins FormFrameMargins(const QWidget *frm)
{
    // The window's own frame is used only once it is on screen and reports margins; before that
    // the search below supplies an estimate.
    if (frm && frm->isWindow()) {
        if (const QWindow *w = frm->windowHandle(); w && w->isVisible() && !w->frameMargins().isNull())
            return w->frameMargins();
    }
    // A window not shown yet has no frame to measure: the window manager draws the same
    // frame around the program's other windows.
    for (const QWindow *w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->type() != Qt::Popup && w->type() != Qt::ToolTip && !w->frameMargins().isNull())
            return w->frameMargins();
    // With no framed window visible the margins are zero, and the fit then covers the inside
    // rectangle alone.
    return {};
}

QRect FitFormToScreens(const QRect &inside, const QMargins &frame, const QList<QRect> &available)
{
    // The fit is done on the outer rectangle and the frame taken off again. With an inside top of
    // 0, a 30 pixel title bar and a screen starting at 0, the outer top is -30, is moved to 0, and
    // the inside comes back at 30.
    const QRect outside = FitRectToScreens(inside.marginsAdded(frame), available);
    return outside.marginsRemoved(frame);
}

QRect FitRectToScreens(const QRect &rect, const QList<QRect> &available)
{
    if (available.isEmpty() || !rect.isValid())
        return rect;
    QRect area = available.first();
    // A screen must overlap by more than the best so far, so the earlier one wins a tie, and a
    // rectangle that touches no screen goes to the first in the list.
    qint64 best = 0;
    for (const QRect &a : available) {
        const QRect overlap = a.intersected(rect);
        // Widened to 64 bits before the multiplication, so a large overlap cannot overflow an int.
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > best) {
            best = size;
            area = a;
        }
    }
    QRect r = rect;
    // Shrinking comes before moving: once the rectangle is no larger than the area, the moves
    // below can bring all four edges inside.
    r.setWidth(qMin(r.width(), area.width()));
    r.setHeight(qMin(r.height(), area.height()));
    // QRect::right() is left + width - 1. On an area of 0 to 1919 a rectangle at 1800 with width
    // 400 has its right edge at 2199; it moves to 1919, which puts the left edge at 1520.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

void ApplyFormPlacement(QWidget *frm, const FormPlacement &p, bool bKeepPos)
{
    if (!frm)
        return;
    // A store that holds no bounds (a row added while the window was maximised) or a
    // broken size keeps the window's own.
    const bool noBounds = p.Width <= 0 && p.Height <= 0 && p.Left == 0 && p.Top == 0;
    QRect r = frm->geometry();
    // Width and height are checked one by one, so a single missing size keeps the window's current
    // one. bKeepPos leaves the position out but still applies the size.
    if (!noBounds) {
        if (!bKeepPos)
            r.moveTopLeft(QPoint(TwipsToPixels(p.Left), TwipsToPixels(p.Top)));
        if (p.Width > 0)
            r.setWidth(TwipsToPixels(p.Width));
        if (p.Height > 0)
            r.setHeight(TwipsToPixels(p.Height));
    }
    QList<QRect> available;
    for (const QScreen *screen : QGuiApplication::screens())
        available.append(screen->availableGeometry());
    // The whole window, title bar included, lies on a screen: the user can reach it to move it.
    r = FitFormToScreens(r, FormFrameMargins(frm), available);
    // A window that was never placed by the program and gets no place of its own (nothing
    // stored, no default) stays where the window system put it: a dialog centred over its
    // owner. Moving it here would pin it to the screen's top-left corner.
    const FormPlacement own = CurrentFormPlacement(frm);
    // WA_Moved tells whether the window has been given a position. Left and Top are compared in
    // twips, the unit of both placements, so unchanged defaults match exactly.
    const bool unplaced = !frm->testAttribute(Qt::WA_Moved) && p.Left == own.Left && p.Top == own.Top;
    // A window already where it belongs is left alone: setting its place again would turn a
    // position it was given with its frame into one without.
    if (unplaced || r.topLeft() == frm->geometry().topLeft()) {
        // Only the size is set in this branch, and only if it differs, so the position stays
        // untouched.
        if (r.size() != frm->size())
            frm->resize(r.size());
    } else {
        frm->setGeometry(r);
    }

    // A window saved while minimised opens as a normal one; otherwise the user would see nothing
    // but an icon.
    const int st = p.State == 1 ? 0 : p.State;
    // Only the two size states are replaced; other flags, such as full screen, are kept. The
    // bounds are set before this, so a window opened maximised has them to return to.
    Qt::WindowStates ws = frm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (st == 2)
        ws |= Qt::WindowMaximized;
    frm->setWindowState(ws);
}

void LoadFormPos(QWidget *frm, bool bKeepPos, int lLeft, int lTop, int lWidth, int lHeight, int lState)
{
    if (!frm)
        return;
    if (state().positionDbMode) {
        LoadFormPosDB(frm, QString(), false, 0, 0, 0, 0, 0);
        return;
    }
    loadFromRegistry(frm, QString(), FormName(frm), bKeepPos, lLeft, lTop, lWidth, lHeight, lState);
}

void LoadFormPosEx(QWidget *frm, const QString &strSuffix, bool bKeepPos, int lLeft, int lTop,
                   int lWidth, int lHeight, int lState)
{
    if (!frm)
        return;
    if (state().positionDbMode) {
        LoadFormPosDB(frm, strSuffix, false, 0, 0, 0, 0, 0);
        return;
    }
    loadFromRegistry(frm, strSuffix, strSuffix, bKeepPos, lLeft, lTop, lWidth, lHeight, lState);
}

void LoadFormPosDB(QWidget *frm, const QString &strSuffix, bool bKeepPos, int lLeft, int lTop,
                   int lWidth, int lHeight, int lState)
{
    if (!frm)
        return;
    // Taken before the query, so a complete placement is ready if the table cannot be read.
    FormPlacement p = defaults(frm, lLeft, lTop, lWidth, lHeight, lState);
    const QString key = FormName(frm) + strSuffix;
    try {
        if (RecordsetPtr rs = openPlacementRows(key)) {
            if (!rs->Eof()) {
                // A row that exists replaces all five values, and its empty fields count as 0.
                // Unlike in the registry, there is no fallback to the default field by field.
                p.State = fieldNumber(*rs, "State");
                p.Left = fieldNumber(*rs, "Left");
                p.Top = fieldNumber(*rs, "Top");
                p.Width = fieldNumber(*rs, "Width");
                p.Height = fieldNumber(*rs, "Height");
            } else {
                rs->AddNew();  // the ID counter numbers the row
                // The first load of a window stores its defaults, so the next load finds a row.
                // Name holds the window name plus the suffix, the same key SaveFormPosDB looks up.
                rs->SetValue(QStringLiteral("Name"), key);
                rs->SetValue(QStringLiteral("State"), p.State);
                rs->SetValue(QStringLiteral("Left"), p.Left);
                rs->SetValue(QStringLiteral("Top"), p.Top);
                rs->SetValue(QStringLiteral("Width"), p.Width);
                rs->SetValue(QStringLiteral("Height"), p.Height);
                rs->Update();
            }
        }
    } catch (...) {
        logCaught(QStringLiteral("LoadFormPosDB"), key);
    }
    // Outside the try block, so the window is placed even after a database error, with whatever p
    // holds by then.
    ApplyFormPlacement(frm, p, bKeepPos);
    ApplyFormLanguage(frm, key, frm->windowTitle());
}

void SaveFormPos(QWidget *frm) { SaveFormPosEx(frm, QString()); }

void SaveFormPosEx(QWidget *frm, const QString &strSuffix)
{
    if (!frm)
        return;
    try {
        // The mode is read at save time, so switching to the table between load and save moves the
        // placement there.
        if (state().positionDbMode)
            SaveFormPosDB(frm, strSuffix);
        else
            saveToRegistry(frm, strSuffix);
    } catch (...) {
        logCaught(QStringLiteral("SaveFormPosEx"), FormName(frm) + strSuffix);
    }
}

void SaveFormPosDB(QWidget *frm, const QString &strSuffix)
{
    if (!frm)
        return;
    try {
        // The window is measured before the query, so the values written belong to one moment.
        const FormPlacement p = CurrentFormPlacement(frm);
        const QString key = FormName(frm) + strSuffix;
        RecordsetPtr rs = openPlacementRows(key);
        if (!rs)
            return;
        // Without a row a new one is started; otherwise the values go into the first row found.
        // Name is set in both cases, which a new row needs to be found again.
        if (rs->Eof())
            rs->AddNew();  // the ID counter numbers the row
        rs->SetValue(QStringLiteral("Name"), key);
        rs->SetValue(QStringLiteral("State"), p.State);
        // A window that is not normal changes only its state, and the bounds already in the row
        // stay. A new row then has no bounds, which the next load reads as zeros and answers by
        // keeping the window's own.
        if (p.State == 0) {
            rs->SetValue(QStringLiteral("Left"), p.Left);
            rs->SetValue(QStringLiteral("Top"), p.Top);
            rs->SetValue(QStringLiteral("Width"), p.Width);
            rs->SetValue(QStringLiteral("Height"), p.Height);
        }
        rs->Update();
    } catch (...) {
        logCaught(QStringLiteral("SaveFormPosDB"), FormName(frm) + strSuffix);
    }
}
