#pragma once
// The per-user options of the bill window, kept as settings named after the window, the
// option and the id the window was opened for ("dlgOrderPrintDirect12"); the size-input flag
// "GCLInPutType" is shared by every bill window.

#include <QString>

struct OrderWindowOptions
{
    int showTMInput = 0;     // 辅助输入
    int printDirect = 0;     // 直接到打印机
    int printMergeCode = 0;  // 编码相同打印合并
    int barCodeMode = 0;     // 带防伪码混合输入
    int inputMode = 0;       // 0 bar-code scanning, 1 manual entry
    int printGroup = 0;      // 按照商品类别打印
    int bCard = 0;           // 开单时制作门卡
    int gclInputType = 1;    // 显示尺码 (shared)
    int showCode = 1;        // 显示编码
    int printOrder = 0;      // 确定后打印

    static QString SettingName(const QString &option, int id);
    void Load(int id);
    // Every option is written again, also those the user did not touch; an input mode other
    // than 0 and 1 writes nothing.
    void Save(int id) const;
    // The anti-counterfeit code lines are kept only with both bar-code options on.
    bool KeepsAntiCodes() const { return barCodeMode == 1 && showTMInput == 1; }
};
