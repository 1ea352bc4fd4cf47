#pragma once
// The fixed-row header and the cell delegate of FlexGridView, and the painting helpers they
// share; nothing outside the grid view includes this header.

#include "FlexGridView.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>

namespace FlexGridPaint
{
constexpr int OutlineIndent = 14;  // pixels per outline level
constexpr int OutlineButton = 9;

Qt::Alignment qtAlignment(int a);
QString cellLines(QString text);
}

// The header: the grid's fixed rows, merged cells painted once.

class FlexGridHeader : public QHeaderView
{
public:
    explicit FlexGridHeader(FlexGridView *view);
    QSize sizeHint() const override;
    int fixedHeight() const;

    // Top of each fixed row in pixels, and the bottom after the last.
    QList<int> rowTops() const;
    int fixedRowAt(int y) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    FlexGridView *v;
    int m_sortCol = -1;
    bool m_sortAscending = true;
    bool m_pressedNearEdge = false;
    int m_resizing = -1;
};

// The cells' painting and editors.

class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGridView *view) : QStyledItemDelegate(view), v(view) {}

    QPointer<QWidget> editor;

    static bool dateWithTime(const QString &format);
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override;
    static QString editorText(QWidget *w);
    void pushText(QWidget *w) const;
    void loadText(QWidget *w) const;
    void setEditorData(QWidget *w, const QModelIndex &) const override { loadText(w); }
    void setModelData(QWidget *w, QAbstractItemModel *, const QModelIndex &) const override;
    void updateEditorGeometry(QWidget *w, const QStyleOptionViewItem &option, const QModelIndex &) const override;

private:
    FlexGridView *v;
    mutable bool m_loading = false;
};
