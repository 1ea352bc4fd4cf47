#pragma once
// Files attached to records: the attachment rows (ID, ObjID, FileName, FilePath, FileExt,
// FileLength, ContB), the copies in the photo folder, the thumbnails of a list view, the
// thumbnail page of files kept on a web server, opening an attachment with the desktop, and
// the one picture of a record. Every operation gets its controls, connection and table from
// the caller. Typed names reach SQL as bound values; table and column names pass
// SqlCheckedName.

#include <QByteArray>
#include <QString>

class DbAdo;
class FlexGrid;
class QLabel;
class QListWidget;
class QTextBrowser;
class Recordset;

// The picture file scaled (not keeping its aspect) to width × height on the label; a file
// that is missing or not a picture leaves the label as it was. False then.
bool ShowPicture(QLabel *box, const QString &path, int width, int height);

// The bytes of a file for a byte column; false (and "<path> 无内容或不存在 !") for an
// empty or missing file.
bool FileToField(QByteArray &field, const QString &path);
// Writes the field's bytes to a new file at path (an existing file is not overwritten).
bool FieldToFile(const Recordset &rs, const QString &field, const QString &path);

// Where a file picked for attaching is copied in the photo folder: its own name, or
// name_1.ext, name_2.ext ... when taken.
QString PhotoCopyPath(const QString &source);

// The thumbnail key of a row: its ID, "K" and the list view's tag (the page id).
QString ThumbKey(int id, const QString &tag);

// Fills the list view with a thumbnail item per row (ID, FilePath, FileName) of rs; empty
// without a recordset.
void LoadListViewPic(QListWidget *lv, Recordset *rs);
// The multi-select picture dialog, each chosen file through ListViewAddPic. The number of
// files added.
int ListViewAddPics(QListWidget *lv, DbAdo &db, const QString &table, const QString &byteCol,
                    const QString &ownerCol, int ownerId);
// Copies one file to the photo folder, asks its name, writes its row and adds its item.
bool ListViewAddPic(const QString &path, QListWidget *lv, DbAdo &db, const QString &table,
                    const QString &byteCol, const QString &ownerCol, int ownerId);
// After "确实要删除选定的图片信息？" deletes the selected item's row and removes the item.
bool ListViewDelPic(QListWidget *lv, DbAdo &db, const QString &table);
// Asks a new name for the selected item and writes it to FileName.
bool ListViewRenamePic(QListWidget *lv, DbAdo &db, const QString &table);
// Opens the selected item's file with the desktop (re-created from ContB on a server
// account set when it is missing here). The path opened, or "".
QString ListViewOpenPic(QListWidget *lv, DbAdo &db, const QString &table);

// The one picture of a record: picks a picture, copies it to the photo folder and stores it
// as the owner's row; the owner's earlier picture rows go only once the new row is stored
// (one transaction). Shows it in the box. False when cancelled or not stored (the old
// picture stays).
bool SetObjPicture(QLabel *box, DbAdo &db, const QString &table, const QString &byteCol, const QString &ownerCol,
                   int ownerId);

// Opens the file of the grid's current row (columns FilePath, RelPath, ID); dfltRelPath is
// the folder under the shared folder when the row names none. The path opened, or "".
QString OpenAttachFile(const FlexGrid &grid, const QString &dfltRelPath, const QString &table, DbAdo *db);

// Loads the rows into the grid, writes the thumbnail page "index.html" into the program
// folder and shows it in the browser. Nothing without a recordset. Returns the page.
QString LoadHttpPic(QTextBrowser *browser, FlexGrid &grid, Recordset *rs);
// The web page of thumbnails for the rows (from the first), addresses under serverHttp.
QString HttpPicPage(Recordset &rs, const QString &serverHttp);

// The server folder of a record's files: rule 0 the category, 1 name "/" category, 2 name
// "_" second part; "" for other rules.
QString GetFileUrlName(const QString &name, const QString &second, const QString &category, int rule);

// Server-mode commands: files on the web server are only shown; these tell the user so and
// change nothing.
bool FtpAddFile(FlexGrid &grid);
bool FtpEditFile(FlexGrid &grid);
bool FtpDelFile(FlexGrid &grid);

// Drops the thumbnails drawn in this run (tests).
void ResetThumbnails();
