/*
 * Keeps pictures and other files attached to records: a chosen file is copied to the photo folder,
 * a table row records its name, path, size and owner, and a list widget shows it as a thumbnail.
 * List items carry a key made of the row's ID and the list's tag, which leads both to the image in
 * a shared cache and back to the row for deleting, renaming or opening. On a database of kind 1
 * the bytes are stored in the row too, and opening can restore a missing file from them. The rest
 * opens files named in a grid, writes an HTML page of files on the web server, and answers the
 * server file commands with a message.
 */
#include "mdlDraw.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "Launcher.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlAttach.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlParmSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTextBrowser>
#include <QUrl>

namespace
{
const QString kModule = QStringLiteral("mdlDraw");
// Side of the square thumbnails in pixels, used for drawing them and as the icon size of the list,
// so icons appear without further scaling.
constexpr int kThumb = 128;
constexpr int kTagRole = Qt::UserRole + 1;  // the item's file path
constexpr int kKeyRole = Qt::UserRole;       // the item's thumbnail key

// The thumbnails drawn in this run, by key; kept until the program ends, so each is drawn
// once. A new row stored under a key replaces its image.
QHash<QString, QIcon> &thumbs()
{
    // Created on first use and not at program start, because pixmaps need a running
    // QGuiApplication.
    static QHash<QString, QIcon> t;
    return t;
}

// Loads an image and stretches it to exactly the given size without keeping its proportions: a 400
// by 200 picture drawn at 128 by 128 loses half its relative width. An empty path or an unreadable
// file gives a null pixmap and sets ok to false.
QPixmap drawn(const QString &path, int width, int height, bool *ok = nullptr)
{
    QImage img;
    const bool loaded = !path.isEmpty() && img.load(path);
    if (ok)
        *ok = loaded;
    if (!loaded)
        return QPixmap();
    return QPixmap::fromImage(img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Draws over a white square, so transparent parts come out white. A file that is no readable image
// still gets an icon, a blank white one, and its item stays visible in the list.
QIcon thumbnail(const QString &path)
{
    QPixmap canvas(kThumb, kThumb);
    canvas.fill(Qt::white);
    bool ok = false;
    const QPixmap pic = drawn(path, kThumb, kThumb, &ok);
    if (ok) {
        QPainter p(&canvas);
        p.drawPixmap(0, 0, pic);
    }
    return QIcon(canvas);
}

// Backslashes are turned round first because QFileInfo splits at them only on Windows. Only the
// last extension is dropped: "D:\pics\a.b.jpg" gives "a.b".
QString baseName(const QString &path) { return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName(); }

// Turns a thumbnail key back into the row's ID. Val reads the leading number and stops at the K,
// so "12Kx" gives 12.
int keyId(const QString &key) { return int(Vb::Val(key)); }

void addItem(QListWidget *lv, const QString &key, const QString &name, const QString &path)
{
    // Passing the list to the constructor adds the item and makes the list its owner. The
    // thumbnail must be in the cache already; an unknown key gives an empty icon.
    auto *item = new QListWidgetItem(thumbs().value(key), name, lv);
    item->setData(kKeyRole, key);
    item->setData(kTagRole, path);
}

// The item a command works on: the first selected one, else the current one. Null when there is no
// list or no such item, which callers must check.
QListWidgetItem *selected(QListWidget *lv)
{
    if (!lv)
        return nullptr;
    const QList<QListWidgetItem *> sel = lv->selectedItems();
    return sel.isEmpty() ? lv->currentItem() : sel.first();
}

// The row of an attached file: its name, the copy's path, the source's extension and size,
// the owner and, on a server account set, the file's bytes.
QVariantMap attachmentRow(const DbAdo &db, const QString &source, const QString &copy, const QString &name,
                          const QString &byteCol, const QString &owner, int ownerId)
{
    const QFileInfo fi(source);
    QVariantMap row;
    row.insert(QStringLiteral("FileName"), name);
    row.insert(QStringLiteral("FilePath"), copy);
    row.insert(QStringLiteral("FileExt"), fi.suffix());
    row.insert(QStringLiteral("FileLength"), fi.size());
    row.insert(owner, ownerId);
    // Bytes are stored only when the database is of kind 1 and a column is named for them. If the
    // file cannot be read, FileToField tells the user and the row is made without the bytes.
    if (db.DbKind() == 1 && !byteCol.isEmpty()) {
        QByteArray bytes;
        if (FileToField(bytes, source))
            row.insert(byteCol, bytes);
    }
    return row;
}

bool copyToPhotoFolder(const QString &source, QString &copy)
{
    copy = PhotoCopyPath(source);
    // A file already in the photo folder is its own copy. It has to be caught before the remove
    // below, which would otherwise delete the source.
    if (QFileInfo(copy).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return true;
    // QFile::copy does not overwrite, so a file under the target name has to go first.
    QFile::remove(copy);
    return QFile::copy(source, copy);
}
}  // namespace

// Returns whether the image could be loaded. On failure the label keeps what it showed before, and
// without a label the call only tests the file.
bool ShowPicture(QLabel *box, const QString &path, int width, int height)
{
    bool ok = false;
    // A label that has not been laid out may report a size of 0, and scaling to 0 gives an empty
    // image; 1 is the smallest size asked for.
    const QPixmap pic = drawn(path, qMax(1, width), qMax(1, height), &ok);
    if (ok && box)
        box->setPixmap(pic);
    return ok;
}

// An empty file counts as a failure just like a missing one: the user gets a message and field is
// left as it was.
bool FileToField(QByteArray &field, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
        MsgBox(path + QStringLiteral(" 无内容或不存在 !"), MsgService::OKOnly);
        return false;
    }
    field = f.readAll();
    return true;
}

// Writes a stored file back to disk, but only where nothing exists yet, so a file the user has
// changed is not overwritten.
bool FieldToFile(const Recordset &rs, const QString &field, const QString &path)
{
    if (!rs.HasField(field) || QFileInfo::exists(path))
        return false;
    const QByteArray bytes = rs.Value(field).toByteArray();
    QFile out(path);
    // NewOnly makes the open fail if the file has appeared since the check above. The folder must
    // exist already, as QFile does not create it.
    if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        return false;
    // A short write, for instance on a full disk, gives false.
    return out.write(bytes) == bytes.size();
}

// Picks a name in the photo folder that does not clash. If a.jpg is taken it tries a_1.jpg, then
// a_2.jpg, and so on. The search also stops at a name that is the source file itself. Nothing is
// created here, so the name is free only until something else uses it.
QString PhotoCopyPath(const QString &source)
{
    const QFileInfo fi(QString(source).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString folder = gRun().DftPathPhoto;
    QString candidate = JoinPath(folder, fi.fileName());
    for (int n = 1; QFileInfo::exists(candidate) && QFileInfo(candidate).absoluteFilePath() != fi.absoluteFilePath(); ++n) {
        candidate = JoinPath(folder, fi.completeBaseName() + QLatin1Char('_') + QString::number(n)
                                         + (fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix()));
    }
    return candidate;
}

// ID 12 with tag "x" gives "12Kx". The tag keeps lists over different tables apart in the shared
// cache, where equal IDs would otherwise show each other's pictures.
QString ThumbKey(int id, const QString &tag) { return QString::number(id) + QLatin1Char('K') + tag; }

// Refills the list from a recordset with ID, FilePath and FileName. Without a recordset the list
// is just emptied. The list's tag property has to be set beforehand, since it becomes part of the
// keys.
void LoadListViewPic(QListWidget *lv, Recordset *rs)
{
    if (!lv)
        return;
    lv->setUpdatesEnabled(false);
    lv->clear();
    lv->setViewMode(QListView::IconMode);
    lv->setIconSize(QSize(kThumb, kThumb));
    const QString tag = lv->property("tag").toString();
    try {
        if (rs) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                const int id = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ID")))));
                const QString path = Vb::CStr(rs->Value(QStringLiteral("FilePath")));
                QString name = Vb::CStr(rs->Value(QStringLiteral("FileName")));
                if (name.isEmpty())
                    name = baseName(path);
                const QString key = ThumbKey(id, tag);
                // Only a key not yet in the cache costs reading the image file; filling the list
                // again reuses the icons.
                if (!thumbs().contains(key))
                    thumbs().insert(key, thumbnail(path));
                addItem(lv, key, name, path);
            }
        }
    } catch (...) {
        // The exception ends here so that updates are switched on again below; otherwise the list
        // would stay frozen. Items added before the error remain.
        WriteErrLog(kModule, QStringLiteral("LoadListViewPic"), QString(), QStringLiteral("error"));
    }
    lv->setUpdatesEnabled(true);
}

int ListViewAddPics(QListWidget *lv, DbAdo &db, const QString &table, const QString &byteCol, const QString &ownerCol,
                    int ownerId)
{
    const QString chosen = ShowOpenFileDialog(QString(), QStringLiteral("picex"), true);
    if (chosen.isEmpty())
        return 0;
    QStringList files;
    // One chosen file comes back as a full path. Several come as the folder followed by bare
    // names, separated by null characters: folder, a.jpg and b.jpg make three parts and two files.
    const QStringList parts = chosen.split(QChar(0), Qt::SkipEmptyParts);
    if (parts.size() == 1)
        files = parts;
    else
        for (int i = 1; i < parts.size(); ++i)
            files << JoinPath(parts.first(), parts[i]);
    int added = 0;
    // A file that fails is reported by ListViewAddPic and skipped; the others still go in, and the
    // count covers only those stored.
    for (const QString &f : files)
        if (ListViewAddPic(f, lv, db, table, byteCol, ownerCol, ownerId))
            ++added;
    return added;
}

bool ListViewAddPic(const QString &path, QListWidget *lv, DbAdo &db, const QString &table, const QString &byteCol,
                    const QString &ownerCol, int ownerId)
{
    // Table and column names cannot be bound as SQL parameters and end up in the statement text,
    // so they pass through SqlCheckedName. An empty result means the name was refused, and nothing
    // is done.
    const QString tbl = SqlCheckedName(table);
    const QString owner = SqlCheckedName(ownerCol);
    if (tbl.isEmpty() || owner.isEmpty() || !QFileInfo::exists(path)) {
        WriteErrLog(kModule, QStringLiteral("ListViewAddPic"), path, QStringLiteral("文件或表无效"));
        return false;
    }
    QString copy;
    if (!copyToPhotoFolder(path, copy)) {
        WriteErrLog(kModule, QStringLiteral("ListViewAddPic"), path, QStringLiteral("复制文件失败：") + copy);
        MsgBox(QStringLiteral("不能复制文件到图片目录：") + copy, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    QString name = baseName(path);
    QString typed = name;
    // Cancelling or leaving the name blank does not cancel the attachment; the file's base name is
    // used instead.
    if (MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), typed) && !typed.trimmed().isEmpty())
        name = typed;
    const QVariantMap row = attachmentRow(db, path, copy, name, byteCol, owner, ownerId);
    QString error;
    // An ID of 0 means the insert failed. The list is changed only after this point, so it shows
    // no picture that has no row.
    const int id = InsertNewIDRow(db, tbl, row, QString(), &error);
    if (id == 0) {
        WriteErrLog(kModule, QStringLiteral("ListViewAddPic"), path, error);
        MsgBox(QStringLiteral("附件没有保存。"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (lv) {
        const QString key = ThumbKey(id, lv->property("tag").toString());
        // Drawn from the source, while the item remembers the path of the copy. It is stored
        // before addItem, which takes the icon from the cache.
        thumbs().insert(key, thumbnail(path));
        addItem(lv, key, name, copy);
    }
    return true;
}

// Removes the row and then the list item; the copied file in the photo folder is left alone. If
// the delete fails, the item stays, so list and table still agree.
bool ListViewDelPic(QListWidget *lv, DbAdo &db, const QString &table)
{
    QListWidgetItem *item = selected(lv);
    const QString tbl = SqlCheckedName(table);
    if (!item || tbl.isEmpty())
        return false;
    if (MsgBox(QStringLiteral("确实要删除选定的图片信息？"), MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return false;
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From ") + tbl + QStringLiteral(" Where ID=?"),
                             {keyId(item->data(kKeyRole).toString())})) {
        WriteErrLog(kModule, QStringLiteral("ListViewDelPic"), QString(), db.LastError());
        MsgBox(QStringLiteral("附件没有删除。"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
    return true;
}

// Changes only the displayed FileName. The file on disk and its FilePath keep their names, so
// opening still works. An empty name is refused, and the item's text changes only once the update
// has succeeded.
bool ListViewRenamePic(QListWidget *lv, DbAdo &db, const QString &table)
{
    QListWidgetItem *item = selected(lv);
    const QString tbl = SqlCheckedName(table);
    if (!item || tbl.isEmpty())
        return false;
    QString name = item->text();
    if (!MsgService::Instance().Input(QStringLiteral("请输入图片名称"), QString(), name) || name.isEmpty())
        return false;
    if (!db.ExecuteSqlParams(QStringLiteral("Update  ") + tbl + QStringLiteral("  Set FileName =? Where ID=?"),
                             {name, keyId(item->data(kKeyRole).toString())})) {
        WriteErrLog(kModule, QStringLiteral("ListViewRenamePic"), QString(), db.LastError());
        return false;
    }
    item->setText(name);
    return true;
}

// Returns the path that was opened, or an empty string when there was nothing to open. The path
// comes from the item, then from the row, and a missing file may be restored from the row's bytes.
QString ListViewOpenPic(QListWidget *lv, DbAdo &db, const QString &table)
{
    QListWidgetItem *item = selected(lv);
    const QString tbl = SqlCheckedName(table);
    if (!item || tbl.isEmpty())
        return QString();
    const int id = keyId(item->data(kKeyRole).toString());
    QString path = item->data(kTagRole).toString();
    if (path.isEmpty()) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select FilePath From ") + tbl + QStringLiteral(" Where ID=?"), {id});
        if (rs && !rs->Eof())
            path = Vb::CStr(rs->Value(0));
    }
    if (db.DbKind() == 1 && !path.isEmpty() && !QFileInfo::exists(path)) {
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + tbl + QStringLiteral(" Where ID=?"), {id});
        if (rs && !rs->Eof()) {
            path = Vb::CStr(rs->Value(QStringLiteral("FilePath")));
            // The result can be ignored, because the check below asks whether the file is there
            // now, however the write went.
            FieldToFile(*rs, QStringLiteral("ContB"), path);
        }
    }
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    Launcher::ShellOpen(path);
    return path;
}

bool SetObjPicture(QLabel *box, DbAdo &db, const QString &table, const QString &byteCol, const QString &ownerCol,
                   int ownerId)
{
    const QString tbl = SqlCheckedName(table);
    const QString owner = SqlCheckedName(ownerCol);
    // An ID below 1 belongs to no stored record, so a picture saved under it would have no owner.
    if (tbl.isEmpty() || owner.isEmpty() || ownerId < 1)
        return false;
    const QString source = ShowOpenFileDialog(QString(), QStringLiteral("pic"), false);
    if (source.isEmpty())
        return false;
    QString copy = PhotoCopyPath(source);
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        MsgBox(QStringLiteral("不能复制文件到图片目录：") + copy, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const QVariantMap row = attachmentRow(db, source, copy, QFileInfo(copy).completeBaseName(), byteCol, owner, ownerId);
    // The owner keeps one picture: the new row first, then the earlier ones, or nothing.
    QString error;
    bool ok = false;
    {
        // The inner block ends the transaction before a message box appears, so no database locks
        // are held while the user reads it.
        DbTransaction tx(db);
        const int id = InsertNewIDRow(db, tbl, row, QString(), &error);
        // The condition on the ID spares the row just inserted while the owner's other rows go.
        ok = id != 0 && db.ExecuteSqlParams(QStringLiteral("Delete From ") + tbl + QStringLiteral(" Where ") + owner
                                                + QStringLiteral("=? And ID<>?"),
                                            {ownerId, id});
        if (ok && !tx.Commit())
            ok = false;
        // An insert error has already filled the text. For a failed delete or commit it is fetched
        // here, while the transaction object still exists and nothing later can replace it.
        if (!ok && error.isEmpty())
            error = db.LastError();
    }
    if (!ok) {
        WriteErrLog(kModule, QStringLiteral("SetObjPicture"), source, error);
        MsgBox(QStringLiteral("图片没有保存，原有图片保持不变。"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (box) {
        ShowPicture(box, source, box->width(), box->height());
        // The label's tag records the path of the picture it now shows, which is the chosen source
        // and not the copy.
        box->setProperty("tag", source);
    }
    return true;
}

QString OpenAttachFile(const FlexGrid &grid, const QString &dfltRelPath, const QString &table, DbAdo *db)
{
    const int row = grid.Row();
    // Row 0 is the heading, so only rows from 1 up name a file.
    if (row < 1 || row >= grid.Rows())
        return QString();
    const auto cell = [&grid, row](const char *key) {
        const int c = grid.ColIndex(QLatin1String(key));
        // A grid without the column gives an empty text. A missing ID therefore becomes 0, and a
        // missing RelPath falls back to the default passed in.
        return c < 0 ? QString() : grid.TextMatrix(row, c);
    };
    AttachedFile f;
    f.FilePath = cell("FilePath");
    f.RelPath = cell("RelPath");
    if (f.RelPath.isEmpty())
        f.RelPath = dfltRelPath;
    f.ID = int(Vb::Val(cell("ID")));
    f.FileName = cell("FileName");
    f.FileExt = cell("FileExt");
    // Without a table there is nothing to look up, so the database is held back as well.
    return OpenAttachFileEx(f, table, table.isEmpty() ? nullptr : db);
}

// Builds a table of two rows, pictures above and names below, in which each file is a linked cell.
// It starts with MoveFirst, so the recordset may have been read before; an empty one gives a table
// without cells.
QString HttpPicPage(Recordset &rs, const QString &serverHttp)
{
    static const QStringList pics = {QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("bmp"),
                                     QStringLiteral("ico"), QStringLiteral("png"), QStringLiteral("jpeg")};
    const QString base = serverHttp.left(4) == QLatin1String("http") ? serverHttp : QStringLiteral("http://") + serverHttp;
    QString picCells, nameCells;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString ext = Vb::CStr(rs.Value(QStringLiteral("FileExt")));
        const QString shown = Vb::CStr(rs.Value(QStringLiteral("FileName"))) + QLatin1Char('.') + ext;
        const QString address = base + QLatin1Char('/') + Vb::CStr(rs.Value(QStringLiteral("FilePath"))) + QLatin1Char('/') + shown;
        // The extension is compared in lower case, but the address keeps it as stored: "PNG"
        // counts as a picture. Other kinds of file show word.jpg from the server while the link
        // still leads to the file.
        const QString src = pics.contains(ext.toLower()) ? address : base + QStringLiteral("/word.jpg");
        picCells += QStringLiteral("<td><a href=") + address + QStringLiteral(" target=_blank><img width=100 height =100 src=")
                    + src + QStringLiteral(" border=0 alt=点击查看大图 ></a></td>");
        nameCells += QStringLiteral("<td>") + shown + QStringLiteral(" </td>");
    }
    return QStringLiteral("<table><tr>") + picCells + QStringLiteral("</tr><tr>") + nameCells + QStringLiteral("</tr></table>");
}

QString LoadHttpPic(QTextBrowser *browser, FlexGrid &grid, Recordset *rs)
{
    if (!rs)
        return QString();
    // The recordset is read twice, first into the grid and then for the page, so it must be one
    // that can move back to its start.
    LoadGridByRs(grid, *rs);
    const QString page = HttpPicPage(*rs, gParmSet().ServerHTTP);
    const QString file = JoinPath(AppInfo::ProgramFolder(), QStringLiteral("index.html"));
    QFile::remove(file);
    if (!WriteTextFile(page, file, false))
        WriteErrLog(kModule, QStringLiteral("LoadHttpPic"), file, QStringLiteral("写文件失败"));
    if (browser)
        browser->setSource(QUrl::fromLocalFile(file));
    return page;
}

// Joins the parts as the rule says. With name "A", second "B" and category "C", rule 0 gives "C",
// rule 1 "A/C" and rule 2 "A_B"; another rule gives an empty string.
QString GetFileUrlName(const QString &name, const QString &second, const QString &category, int rule)
{
    switch (rule) {
    case 0:
        return category;
    case 1:
        return name + QLatin1Char('/') + category;
    case 2:
        return name + QLatin1Char('_') + second;
    default:
        return QString();
    }
}

namespace
{
// Files on the web server are only shown: a command on them says so (after asking for a row
// where it needs one) and changes nothing.
bool serverOnly(const FlexGrid *grid, const QString &noRow, const QString &caption)
{
    // Without a grid there is no row to ask for, and the notice comes at once; that is how adding
    // a file calls it. The result is false either way, telling callers that nothing has changed.
    if (grid && grid->Row() < 1) {
        MsgBox(noRow, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    MsgBox(NotAvailableText(caption), MsgService::OKOnly, MsgService::Information);
    return false;
}
}  // namespace

bool FtpAddFile(FlexGrid &) { return serverOnly(nullptr, QString(), QStringLiteral("上传附件到服务器")); }

bool FtpEditFile(FlexGrid &grid)
{
    return serverOnly(&grid, QStringLiteral("请选定要修改的行！"), QStringLiteral("修改服务器上的附件"));
}

bool FtpDelFile(FlexGrid &grid)
{
    return serverOnly(&grid, QStringLiteral("请选定要删除的行！"), QStringLiteral("删除服务器上的附件"));
}

// Empties the cache so the next filling of a list reads the image files again. Items already on
// screen keep the icons they hold.
void ResetThumbnails() { thumbs().clear(); }
