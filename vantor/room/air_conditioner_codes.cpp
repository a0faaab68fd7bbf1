/*
 * Converts between wire codes, list indexes and display texts. Codes of one kind are consecutive,
 * so an index is the distance from the first code, and the text lists have to keep the order of
 * the codes. The index lookups double as validity tests, while the reverse conversions check
 * nothing and rely on the caller's range.
 */
#include "vantor/room/air_conditioner_codes.h"

namespace air_conditioner_codes {

int modeIndex(std::uint8_t code)
{
    return code >= kCooling && code < kCooling + kModeCount ? code - kCooling : -1;
}

std::uint8_t modeCode(int index)
{
    // Index 2 gives 0x6A + 2 = 0x6C, fan only.
    return std::uint8_t(kCooling + index);
}

QStringList modeTexts()
{
    return {QStringLiteral("制冷"), QStringLiteral("制热"), QStringLiteral("送风")};
}

int fanSpeedIndex(std::uint8_t code)
{
    // 0x8A to 0x8E become 0 to 4; 0x8F is already -1.
    return code >= kFirstFanSpeed && code < kFirstFanSpeed + kFanSpeedCount ? code - kFirstFanSpeed : -1;
}

std::uint8_t fanSpeedCode(int index)
{
    return std::uint8_t(kFirstFanSpeed + index);
}

QStringList fanSpeedTexts()
{
    return {QStringLiteral("1档"), QStringLiteral("2档"), QStringLiteral("3档"), QStringLiteral("自动"),
            QStringLiteral("关机")};
}

bool isTemperature(int degrees)
{
    return degrees >= kLowestTemperature && degrees <= kHighestTemperature;
}

QStringList temperatureTexts()
{
    return numberTexts(kLowestTemperature, kHighestTemperature);
}

QStringList fanTypeTexts()
{
    return {QStringLiteral("单线阀"), QStringLiteral("双线阀"), QStringLiteral("双水管")};
}

QStringList centralModeTexts()
{
    QStringList texts{
        QStringLiteral("1(格力Z4835)"),
        QStringLiteral("2(美的红外)"),
        QStringLiteral("3(奥克斯红外)"),
        QStringLiteral("4(大金转换器 TYC-VRV)"),
        QStringLiteral("5(格力红外)"),
        QStringLiteral("6(海尔红外)"),
        QStringLiteral("7(约克红外)"),
        QStringLiteral("8(格力XK27)"),
        QStringLiteral("9(格力Z4535)"),
        QStringLiteral("10(LG红外6711A20091M)"),
        QStringLiteral("11(美的红外RN02H-BG)"),
        QStringLiteral("12(志高红外ZH/JT-01)"),
        QStringLiteral("13(海尔红外)"),
        QStringLiteral("14(海信红外HYC_Q01)"),
        QStringLiteral("15(海信红外Y_H1_02C)"),
        QStringLiteral("16(YAIR红外-TY_DQ_10045)"),
        QStringLiteral("17(CHEBLO红外-KK28A-1)"),
        QStringLiteral("18(麦克维尔红外-MCGS01)"),
        QStringLiteral("19(春兰红外)"),
        QStringLiteral("20(大金红外-BRC4C158)"),
        QStringLiteral("21(格力红外-YAPOF)"),
        QStringLiteral("22(长虹红外-KK22A)"),
        QStringLiteral("23(日立红外-PC_LH6Q)"),
        QStringLiteral("24(海信485-集控盒B541)"),
    };
    // Bare numbers 25 to 255 follow the 24 named entries, so the item at index i starts with i +
    // 1. The page selects by number - 1 and depends on that.
    texts += numberTexts(int(texts.size()) + 1, kCentralModeCount);
    return texts;
}

int leadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        // isDigit() also accepts digits of other scripts, which minus '0' would give wrong values,
        // so the second test ends the number there.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        value = value * 10 + (c.unicode() - '0');
        // Tested after each digit, long before the int could overflow.
        if (value > 0xFFFF)
            return 0;
    }
    return value;
}

QStringList numberTexts(int first, int last)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts.append(QString::number(n));
    return texts;
}

}  // namespace air_conditioner_codes
