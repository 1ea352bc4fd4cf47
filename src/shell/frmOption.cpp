/*
 * Lets the user pick a skin, its colour scheme and font size, and a toolbar look. Opening the form
 * restores the choices from gRun(); the chosen source fills the skin list, and the selected row of
 * that list fills the colour and font boxes. The confirm and apply buttons load the chosen skin
 * first, then write the settings and read them back. List rows and the entries of Descriptions
 * share one index, so both have to be refilled together.
 */
#include "frmOption.h"

#include "AppInfo.h"
#include "CmdBars.h"
#include "RunValues.h"
#include "frmMain.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlSystem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Kept outside the form because the form is deleted on close, while the theme number has to stay
// readable for the rest of the run.
int g_colorTheme = 0;
QPointer<frmOption> g_shared;

// Each of the four values is converted from twips by itself. The position is relative to the
// parent widget, so controls in a group box count from the box's corner, not the form's.
QRect tw(int l, int t, int w, int h)
{
    return QRect(TwipsToPixels(l), TwipsToPixels(t), TwipsToPixels(w), TwipsToPixels(h));
}
}  // namespace

int frmOption::ApplyOptions() { return SkinApplyOptions(); }
int frmOption::ColorSystemTheme() { return g_colorTheme; }

void frmOption::ResetSkinControl()
{
    ResetCurrentSkin();
    g_colorTheme = 0;
}

frmOption *frmOption::ShowShared(QWidget *owner)
{
    // Closing destroys the form and the QPointer then reads null, so a later call builds a fresh
    // one. While the form exists, it is only brought to the front and the owner passed in is
    // ignored.
    if (!g_shared) {
        g_shared = new frmOption(owner);
        g_shared->setAttribute(Qt::WA_DeleteOnClose);
        // Not a QDialog, so nothing centres it: without this it opens wherever the window
        // system puts a new window, often the screen's top-left corner.
        if (owner)
            g_shared->move(owner->window()->geometry().center() - g_shared->rect().center());
    }
    g_shared->show();
    g_shared->raise();
    g_shared->activateWindow();
    return g_shared;
}

// The window flag gives the form its own top-level window even with a parent; without it the form
// would be drawn inside the owner.
frmOption::frmOption(QWidget *parent) : QWidget(parent, Qt::Window | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("界面方案"));
    setFixedSize(TwipsToPixels(7410), TwipsToPixels(5295));

    optLocalSkins = new QRadioButton(QStringLiteral("本地皮肤"), this);
    optLocalSkins->setGeometry(tw(240, 120, 1335, 255));
    optSystemSkins = new QRadioButton(QStringLiteral("系统皮肤"), this);
    optSystemSkins->setGeometry(tw(1680, 120, 1335, 255));
    lstSkins = new QListWidget(this);
    lstSkins->setGeometry(tw(360, 480, 2895, 2040));
    auto *lblColor = new QLabel(QStringLiteral("颜色设置:"), this);
    lblColor->setGeometry(tw(360, 2640, 2775, 240));
    cboColorScheme = new QComboBox(this);
    cboColorScheme->setGeometry(tw(360, 2880, 2775, 315));
    auto *lblFont = new QLabel(QStringLiteral("字体:"), this);
    lblFont->setGeometry(tw(360, 3360, 2775, 240));
    cboFontSize = new QComboBox(this);
    cboFontSize->setGeometry(tw(360, 3600, 2775, 315));
    optSkinType = new QRadioButton(QStringLiteral("无皮肤"), this);
    optSkinType->setGeometry(tw(360, 4200, 2775, 255));
    chkSaveToolBar = new QCheckBox(QStringLiteral("允许工具栏自定义保存"), this);
    chkSaveToolBar->setGeometry(tw(360, 4560, 2600, 255));
    // The ids 0, 1 and 2 follow the same coding as the stored SkinType.
    auto *sources = new QButtonGroup(this);
    sources->addButton(optLocalSkins, 0);
    sources->addButton(optSystemSkins, 1);
    sources->addButton(optSkinType, 2);

    auto *frmSkin = new QGroupBox(QStringLiteral("皮肤选项"), this);
    frmSkin->setGeometry(tw(3720, 120, 3615, 1455));
    chkApplyFrameSkin = new QCheckBox(QStringLiteral("应用窗口风格"), frmSkin);
    chkApplyFrameSkin->setGeometry(tw(240, 360, 3200, 255));
    chkApplyMetrics = new QCheckBox(QStringLiteral("应用字体大小"), frmSkin);
    chkApplyMetrics->setGeometry(tw(240, 720, 3200, 255));
    chkApplyColors = new QCheckBox(QStringLiteral("应用颜色"), frmSkin);
    chkApplyColors->setGeometry(tw(240, 1080, 3200, 255));
    for (QCheckBox *c : {chkApplyFrameSkin, chkApplyMetrics, chkApplyColors})
        c->setChecked(true);

    auto *frmTheme = new QGroupBox(QStringLiteral("工具栏外观"), this);
    frmTheme->setGeometry(tw(3720, 1680, 3615, 2415));
    // The position in this array is the theme number: it becomes the button id, the value of
    // VisualTheme and the index LoadWindow uses. Reordering the entries would change the meaning
    // of settings already stored.
    const char *const themes[] = {"经典", "XP 风格", "2003 风格", "系统风格", "新式风格"};
    const int tops[] = {480, 720, 960, 1560, 1800};
    auto *themeGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optCommandBarTheme[i] = new QRadioButton(QString::fromUtf8(themes[i]), frmTheme);
        optCommandBarTheme[i]->setGeometry(tw(360, tops[i], 3000, 255));
        themeGroup->addButton(optCommandBarTheme[i], i);
    }

    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdOK->setGeometry(tw(3000, 4560, 1215, 375));
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdCancel->setGeometry(tw(4320, 4560, 1215, 375));
    cmdApply = new QPushButton(QStringLiteral("应用(&A)"), this);
    cmdApply->setGeometry(tw(5640, 4560, 1215, 375));

    // The signals used from here on fire on user action only, not when code sets a state.
    // LoadWindow can therefore check buttons without side effects, but must call fillSkins and
    // skinClicked itself.
    connect(optLocalSkins, &QRadioButton::clicked, this, [this] { fillSkins(0); });
    connect(optSystemSkins, &QRadioButton::clicked, this, [this] { fillSkins(1); });
    connect(lstSkins, &QListWidget::itemClicked, this, [this] { skinClicked(); });
    connect(cboColorScheme, &QComboBox::activated, this, [this] { ApplySkin(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { ApplySkin(); });
    connect(chkApplyColors, &QCheckBox::clicked, this, [this](bool on) { setOption(4, on); });
    connect(chkApplyFrameSkin, &QCheckBox::clicked, this, [this](bool on) { setOption(2, on); });
    connect(chkApplyMetrics, &QCheckBox::clicked, this, [this](bool on) {
        setOption(1, on);
        cboFontSize->setEnabled(on);
    });
    // The run value changes at the click, since ApplySkinEx reads the theme from there and not
    // from the buttons. The stored setting changes only in SaveSysSetting.
    connect(themeGroup, &QButtonGroup::idClicked, this, [this](int i) {
        gRun().VisualTheme = i;
        ApplyTheme(i);
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] { SaveSysSetting(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveSysSetting();
        close();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });

    // Has to stay last: it uses the buttons and lists created above.
    LoadWindow();
}

frmOption::~frmOption() = default;

void frmOption::LoadWindow()
{
    m_main = MainForm();
    const int theme = gRun().VisualTheme;
    if (theme >= 0 && theme < 5) {
        optCommandBarTheme[theme]->setChecked(true);
        ApplyTheme(theme);
    }
    LoadFormPos(this);
    const int type = gRun().SkinType;
    if (type == 0) {
        optLocalSkins->setChecked(true);
        fillSkins(0);
    } else if (type == 1) {
        optSystemSkins->setChecked(true);
        fillSkins(1);
    } else {
        optSkinType->setChecked(true);
    }
    // The stored number is a row, so the list must be filled before this check. With three skins,
    // rows 0 to 2 are accepted; a stored 3, or the -1 saved when nothing was selected, leaves no
    // skin selected.
    const int file = gRun().SkinFile;
    if (file >= 0 && file < lstSkins->count()) {
        lstSkins->setCurrentRow(file);
        skinClicked();
    }
    chkSaveToolBar->setChecked(gRun().SkinSaveToolBar == 1);
}

// Source 0 lists the skin folder followed by the style skins, source 1 the style skins alone. The
// colour and font boxes are emptied too, as their entries belonged to a skin of the old list.
void frmOption::fillSkins(int source)
{
    lstSkins->clear();
    cboColorScheme->clear();
    cboFontSize->clear();
    Descriptions = source == 0 ? EnumerateSkinDirectory(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Skin")))
                                     + EnumerateStyleSkins()
                               : EnumerateStyleSkins();
    for (const SkinFile &f : Descriptions) {
        // The prefix "style:" is six characters long, so "style:Fusion" is shown as "Fusion 风格". A
        // file is shown without its folder and last suffix.
        const QString name = f.path.startsWith(QLatin1String("style:")) ? f.path.mid(6) + QStringLiteral(" 风格")
                                                                        : QFileInfo(f.path).completeBaseName();
        lstSkins->addItem(name);
    }
}

void frmOption::skinClicked()
{
    const int row = lstSkins->currentRow();
    if (row < 0 || row >= Descriptions.size())
        return;
    cboColorScheme->clear();
    cboFontSize->clear();
    for (const SkinScheme &s : Descriptions.at(row).schemes)
        AddIniFile(s);
    if (cboColorScheme->count())
        cboColorScheme->setCurrentIndex(0);
    if (cboFontSize->count())
        cboFontSize->setCurrentIndex(0);
    ApplySkin();
}

// Adds one scheme's colour and font size, each only once. Schemes Blue/Normal and Blue/Large give
// one colour and two sizes. The boxes are independent, so they can offer a pair that no scheme
// has.
void frmOption::AddIniFile(const SkinScheme &scheme)
{
    if (cboColorScheme->findText(scheme.color, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboColorScheme->addItem(scheme.color);
    if (cboFontSize->findText(scheme.fontSize, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboFontSize->addItem(scheme.fontSize);
}

// A skin option takes effect on the skin the program shows at once, not at 应用.
void frmOption::setOption(int bit, bool on)
{
    // Changes one bit and keeps the others: 1 is font size, 2 window frame, 4 colours. With 7 set,
    // switching off bit 2 gives 5.
    const int options = ApplyOptions();
    SetSkinApplyOptions(on ? (options | bit) : (options & ~bit));
}

void frmOption::SetColorSystemTheme(int clr) { g_colorTheme = clr; }

void frmOption::ApplyTheme(int iIndex)
{
    if (iIndex < 0 || iIndex > 4)
        return;
    SetColorSystemTheme(6);
    if (auto *main = qobject_cast<frmMain *>(m_main ? m_main : MainForm()); main && main->Bars())
        main->Bars()->UpdateControls();
}

void frmOption::ApplySkin() {}

void frmOption::ApplySkinEx()
{
    QWidget *target = m_main ? m_main : MainForm();
    if (optSkinType->isChecked()) {
        LoadSkin(target, QString(), QString(), ApplyOptions());
        return;
    }
    // Without a selected skin, colour and size, the skin in use stays as it is.
    const int row = lstSkins->currentRow();
    if (row < 0 || row >= Descriptions.size() || cboColorScheme->currentIndex() < 0 || cboFontSize->currentIndex() < 0)
        return;
    const SkinFile &file = Descriptions.at(row);
    bool matched = false;
    for (const SkinScheme &s : file.schemes) {
        if (s.color == cboColorScheme->currentText() && s.fontSize == cboFontSize->currentText()) {
            LoadSkin(target, file.path, s.section, ApplyOptions());
            matched = true;
        }
    }
    // Reached when the chosen colour and size exist, but not together in one scheme.
    if (!matched)
        LoadSkin(target, QString(), QString());
    ApplyTheme(gRun().VisualTheme);
}

void frmOption::SaveSysSetting()
{
    ApplySkinEx();
    WriteSetting(QStringLiteral("SkinType"), optLocalSkins->isChecked() ? 0 : optSystemSkins->isChecked() ? 1 : 2);
    WriteSetting(QStringLiteral("SkinFile"), lstSkins->currentRow());
    WriteSetting(QStringLiteral("SkinColor"), cboColorScheme->currentText());
    WriteSetting(QStringLiteral("SkinFontSize"), cboFontSize->currentText());
    // These numbers follow the order of the check boxes on the form, not the option bits:
    // SkinOption0 is the frame (bit 2), SkinOption1 the font size (bit 1).
    WriteSetting(QStringLiteral("SkinOption0"), chkApplyFrameSkin->isChecked() ? 1 : 0);
    WriteSetting(QStringLiteral("SkinOption1"), chkApplyMetrics->isChecked() ? 1 : 0);
    WriteSetting(QStringLiteral("SkinOption2"), chkApplyColors->isChecked() ? 1 : 0);
    WriteSetting(QStringLiteral("SkinSaveToolBar"), chkSaveToolBar->isChecked() ? 1 : 0);
    // With no theme button checked, which happens when the loaded value was outside 0 to 4, the
    // stored theme is left alone.
    for (int i = 0; i < 5; ++i)
        if (optCommandBarTheme[i]->isChecked())
            WriteSetting(QStringLiteral("VisualTheme"), i);
    LoadSysSetting();
}

void frmOption::closeEvent(QCloseEvent *e)
{
    // Runs for the buttons and the title bar's close alike, so the position is kept even when the
    // choices are cancelled.
    SaveFormPos(this);
    e->accept();
}
