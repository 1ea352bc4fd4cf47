#pragma once
// The about box: title, version with the data version, the home-page link, the support
// line and the program's licence. Shown modally over the main window.

#include <QDialog>

class QLabel;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The licence the program is given under, as the box states it.
    static QString LicenceNotice();
    // The version of the sources the program was built from, or that it knows none.
    static QString BuildText();

    QLabel *lblVersion = nullptr;
    QLabel *lblUrl = nullptr;
    QLabel *lblTelePhone = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLinkHot(bool hot);
};
