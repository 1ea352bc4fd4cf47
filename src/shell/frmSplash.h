#pragma once
// The splash window shown while the program starts: the application title (in two lines
// when it is long), the version and "系统正在初始化，请稍候...". Double-clicking it closes it.

#include <QWidget>

class QLabel;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *lblTilte = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblStatus = nullptr;

    // The title text for a title: one line, or the company name and the product words on
    // two lines when the title is wider than widthLimit pixels of the label's font.
    static QString TitleText(const QString &title, const QString &company, int titleWidth, int companyWidth,
                             int productWidth, int widthLimit, int blankWidth);

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// The version text "major.minor.revision".
QString VersionText();
