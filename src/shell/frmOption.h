#pragma once
// The appearance options window "界面方案": the skin (a skin file of the program's "Skin"
// folder, or one of the installation's styles, with a colour scheme and font size, or no
// skin), three skin options, the command bars' visual theme and whether the toolbar
// customisation is stored. Skin choices take effect on "应用(&A)" and "确  定"; theme and
// skin-option clicks at once. The choices are stored as named settings and read back into
// the run's values.

#include "mdlSkin.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmOption : public QWidget
{
    Q_OBJECT
public:
    // The skin list of the last enumeration of this window.
    QList<SkinFile> Descriptions;

    explicit frmOption(QWidget *parent = nullptr);
    ~frmOption() override;

    // The one shared instance, shown without blocking (created and loaded when needed).
    static frmOption *ShowShared(QWidget *owner);

    void SetColorSystemTheme(int clr);
    void ApplyTheme(int iIndex);
    void ApplySkin();
    void ApplySkinEx();
    void SaveSysSetting();
    void AddIniFile(const SkinScheme &scheme);
    // The window's load (run when it is constructed).
    void LoadWindow();

    // What the skin control holds: its option bits (1 metrics, 2 frame, 4 colours) and the
    // colour system theme of the command bars.
    static int ApplyOptions();
    static int ColorSystemTheme();
    // Back to the skin control of a fresh process (tests).
    static void ResetSkinControl();

    QRadioButton *optLocalSkins;
    QRadioButton *optSystemSkins;
    QRadioButton *optSkinType;
    QListWidget *lstSkins;
    QComboBox *cboColorScheme;
    QComboBox *cboFontSize;
    QCheckBox *chkApplyFrameSkin;
    QCheckBox *chkApplyMetrics;
    QCheckBox *chkApplyColors;
    QCheckBox *chkSaveToolBar;
    QRadioButton *optCommandBarTheme[5];
    QPushButton *cmdApply;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void fillSkins(int source);
    void skinClicked();
    void setOption(int bit, bool on);
    QWidget *m_main = nullptr;
};
