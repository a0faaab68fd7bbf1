/*
 * Builds the list of code texts once and hands it out by index. The position of a text is its code
 * number, so the blocks in build() must keep their order and length: inserting or removing one
 * entry would shift every code after it.
 */
#include "vantor/central/central_codes.h"

namespace central_codes {
namespace {

// Two of these lack their closing bracket on the controller's own panels too; kept as they are.
const char* const kNamedFrom111[] = {
    "中控41(服务灯闪烁)", "中控42(取消服务灯闪烁)", "中控43(服务灯常亮)", "中控44(取消服务灯常亮)",
    "中控45(电脑音乐+)", "中控46(电脑音乐-)", "中控47(功放音乐+)", "中控48(功放音乐-)",
    "中控49(麦克风+)", "中控50(麦克风-)", "中控51(升调)", "中控52(标准调)", "中控53(降调)",
    "中控54(混响+)", "中控55(混响中)", "中控56(混响-)", "中控57(切歌)", "中控58(重唱)",
    "中控59(原/伴唱)", "中控60(静音)", "中控61(暂停)", "中控62(喝彩)", "中控63(献花)",
    "中控64(倒彩)", "中控65(口哨)", "中控66(导唱)", "中控67(原唱)", "中控68(伴唱)",
    "中控69(幻影 切屏)", "中控70(标准/业余 音效1)", "中控71(流行/剧场 音效2)", "中控72(专业 音效3",
    "中控73(抒情 音效4)", "中控74(唱将 音效5)", "中控75(搞怪 音效6)", "中控76(和声 音效7)",
    "中控77(整蛊 音效8)", "中控78(摇滚 音效9)", "中控79(电视)", "中控80(频道+)", "中控81(频道-)",
    "中控82(录音)", "中控83(停止录音)", "中控84(录音回放)", "中控85(快进)", "中控86(快退)",
    "中控87(欣赏)",
};

const char* const kNamedFrom178[] = {
    "中控A8(测试1)", "中控A9(测试2)", "中控B0(预留)", "中控B1(门牌灯熄灭)", "中控B2(门牌灯红色常亮)",
    "中控B3(门牌灯红色闪烁)", "中控B4(门牌灯绿色常亮)", "中控B5(门牌灯绿色闪烁)",
    "中控B6(门牌灯蓝色常亮)", "中控B7(门牌灯蓝色闪烁)", "中控B8(门牌灯黄色常亮)",
    "中控B9(门牌灯黄色闪烁)", "中控C0(门牌灯紫色常亮", "中控C1(门牌灯紫色闪烁)",
    "中控C2(门牌灯青色常亮)", "中控C3(门牌灯青色闪烁)", "中控C4(门牌灯白色常亮)",
    "中控C5(门牌灯白色闪烁)",
};

// Blocks by index: lights 0 to 110, the first named table 111 to 157, numbers 88 to 99 at 158 to
// 169, A0 to A7 at 170 to 177, the second table 178 to 195, C6 to C9 at 196 to 199, D0 and D1 at
// 200 and 201. That makes the 202 of kCount.
QStringList build()
{
    QStringList list;
    // Three entries per light, so light k starts at 3 * k: light 05 has 15, 16 and 17. The number
    // is padded to two digits.
    for (int k = 0; k <= 36; ++k) {
        const QString light = QStringLiteral("灯光%1").arg(k, 2, 10, QLatin1Char('0'));
        list << light << light + QStringLiteral("亮度加") << light + QStringLiteral("亮度减");
    }
    for (const char* named : kNamedFrom111)
        list << QString::fromUtf8(named);
    for (int n = 88; n <= 99; ++n)
        list << QStringLiteral("中控%1").arg(n);
    for (int d = 0; d <= 7; ++d)
        list << QStringLiteral("中控A%1").arg(d);
    for (const char* named : kNamedFrom178)
        list << QString::fromUtf8(named);
    for (int d = 6; d <= 9; ++d)
        list << QStringLiteral("中控C%1").arg(d);
    for (int d = 0; d <= 1; ++d)
        list << QStringLiteral("中控D%1").arg(d);
    return list;
}

}  // namespace

const QStringList& texts()
{
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program's static objects are destroyed.
    static const QStringList list = build();
    return list;
}

QString text(int index)
{
    return index >= 0 && index < texts().size() ? texts().at(index) : QString();
}

}  // namespace central_codes
