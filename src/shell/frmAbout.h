#pragma once
// The about box: title, version with the data version, the home-page link and the support
// line. Shown modally over the main window.

#include <QDialog>

class QLabel;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblVersion = nullptr;
    QLabel *lblUrl = nullptr;
    QLabel *lblTelePhone = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLinkHot(bool hot);
};
