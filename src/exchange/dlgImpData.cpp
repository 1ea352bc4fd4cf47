#include "dlgImpData.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "SecurityGrids.h"
#include "mdlImpData.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

dlgImpData::dlgImpData(QWidget *parent) : QDialog(parent), grdTbl(std::make_unique<FlexGrid>())
{
    setObjectName(QStringLiteral("dlgImpData"));
    setWindowTitle(QStringLiteral("导入数据"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("打开文件"), this, [this] { openFile(); })->setObjectName(QStringLiteral("open"));
    bar->addAction(QStringLiteral("导入"), this, [this] { Import(); })->setObjectName(QStringLiteral("import"));
    bar->addAction(QStringLiteral("退出"), this, &QDialog::close);
    layout->addWidget(bar);
    m_file = new QLabel(QStringLiteral("请打开要导入的文件，在第一行中下拉选择匹配的列，再导入。"), this);
    layout->addWidget(m_file);
    FillImportGrid(*grdTbl, {}, {});
    grdTbl->SetEditable(FlexGrid::edKbdMouse);
    grdTbl->SetSelectionMode(FlexGrid::smListBox);
    // Only the matching row takes input.
    connect(grdTbl.get(), &FlexGrid::BeforeEdit, this,
            [this](int row, int, bool &cancel) { cancel = row != grdTbl->FixedRows(); });
    m_view = new FlexGridView(grdTbl.get(), this);
    layout->addWidget(m_view, 1);
    resize(720, 480);
}

dlgImpData::~dlgImpData()
{
    // The view lets go of its grid first.
    delete m_view;
}

void dlgImpData::InitEx(const ImportWindowRequest &request) { m_request = request; }

bool dlgImpData::LoadFile(const QString &path)
{
    QList<QStringList> rows;
    QString error;
    if (!ReadImportFile(path, rows, &error)) {
        MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    QStringList targets;
    if (!m_request.fieldName.isEmpty()) {
        targets << m_request.fieldName;
    } else if (m_request.grid) {
        for (int c = 0; c < m_request.grid->Cols(); ++c)
            if (!m_request.grid->ColKey(c).isEmpty())
                targets << m_request.grid->ColKey(c);
    }
    FillImportGrid(*grdTbl, rows, targets);
    m_file->setText(path);
    m_view->Refresh();
    return true;
}

bool dlgImpData::Import()
{
    const QString refusal = PrepareImport(*grdTbl);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (m_request.importRows)
        m_request.importRows(*grdTbl);
    m_view->Refresh();
    return true;
}

void dlgImpData::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开文件"), QString(),
                                                      QStringLiteral("文本文件 (*.txt *.csv);;Excel 文件 (*.xls *.xlsx)"));
    if (!path.isEmpty())
        LoadFile(path);
}

void RegisterImportDataWindow()
{
    SetImportWindowOpener([](const ImportWindowRequest &request) {
        // One import window at a time: an open one takes the new target.
        auto *w = qobject_cast<dlgImpData *>(MainWindow::FindWindow(QStringLiteral("dlgImpData")));
        if (!w)
            w = new dlgImpData(request.owner ? request.owner : MainWindow::DialogParent());
        w->InitEx(request);
        w->show();
        w->raise();
        return true;
    });
    // The same window imports rows into the grids of other windows (a bill of materials).
    SetGridImporter([](QWidget *window, FlexGrid &grid, int gridType, std::function<void(FlexGrid &rows)> importRows) {
        ImportWindowRequest request;
        request.owner = window;
        request.grid = &grid;
        request.gridType = gridType;
        request.importRows = std::move(importRows);
        // A window of its own, owned by the window whose grid it fills: it closes with it,
        // so it never reads a grid that is gone.
        auto *w = new dlgImpData(window ? window : MainWindow::DialogParent());
        w->InitEx(request);
        w->show();
        w->raise();
        return true;
    });
}
