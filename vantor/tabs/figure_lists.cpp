/*
 * Builds the combo texts for motion figures and gradient types, and converts between a motion
 * entry and the byte that stands for it. Each number gets a built-in name, a name from the map
 * passed in, or just its digits. Texts are added in strict number order because the position in
 * the list is what identifies the figure.
 */
#include "vantor/tabs/figure_lists.h"

namespace figure_lists {

namespace {

const char* const kMotionNames[] = {
    "8字", "Z型(大)", "Z型(中)", "Z型(小)", "工字型(大)", "工字型(中)", "工字型(小)", "横8字双圆(大)",
    "横8字双圆(中)", "横8字双圆(小)", "弧形", "花", "画圆前", "矩形", "矩形前", "来回走圆型", "梅花型(大)",
    "梅花型(小)", "扭曲", "前后走动", "前后走动(大)", "前后走动(中)", "前后走动(小)", "双半圆型(大)",
    "双半圆型(小)", "水平横向移动(0度)", "水平横向移动(30度)", "水平横向移动(45度)", "小八字", "旋涡",
    "漩涡(大)", "漩涡(中)", "漩涡(小)", "雪人", "圆", "圆形(大)", "圆形(中)", "圆形(小)", "走8字型",
    "走梅花型", "左右", "左右走动1", "左右走动2", "左右走动(大)", "左右走动(中)", "左右走动(小)"};
// Taken from the array's size, so adding or removing a name shifts the bound; 47 to 50 are listed
// as bare numbers.
constexpr int kBuiltInMotion = int(std::size(kMotionNames));  // figures 1-46
constexpr int kFirstControllerMotion = 51;

const char* const kGradientNames[] = {
    "8字", "Z型(大)", "Z型(中)", "Z型(小)", "工字型(大)", "工字型(中)", "工字型(小)", "横8字双圆(大)",
    "横8字双圆(中)", "横8字双圆(小)", "弧形", "花", "矩形", "来回走圆型", "梅花型(大)", "梅花型(小)", "扭曲",
    "前后走动", "前后走动(大)", "前后走动(中)", "前后走动(小)", "双半圆型(大)", "双半圆型(小)",
    "水平横向移动(0度)", "水平横向移动(30度)", "水平横向移动(45度)", "旋涡", "漩涡(大)", "漩涡(中)",
    "漩涡(小)", "圆", "圆形(大)", "圆形(中)", "圆形(小)", "走8字型", "走梅花型", "左右走动1", "左右走动2",
    "左右走动(大)", "左右走动(中)", "左右走动(小)"};
// The name of type t is at index t - 11, so type 11 takes the first name and type 51 the last of
// the 41.
constexpr int kFirstNamedGradient = 11;  // to 51
constexpr int kFirstControllerGradient = 61;

QString named(int number, const QString& name)
{
    return name.isEmpty() ? QString::number(number) : QStringLiteral("%1(%2)").arg(number).arg(name);
}

// A number without an entry gives an empty name, which named() turns into bare digits.
QString nameIn(const std::map<int, QString>& names, int number)
{
    const auto found = names.find(number);
    return found == names.end() ? QString() : found->second;
}

}  // namespace

QStringList motionEntries(const std::map<int, QString>& motionNames)
{
    QStringList entries{QStringLiteral("动作默认"), QStringLiteral("自定义")};
    for (int figure = 1; figure <= 254; ++figure) {
        if (figure <= kBuiltInMotion)
            entries << named(figure, QString::fromUtf8(kMotionNames[figure - 1]));
        else if (figure < kFirstControllerMotion)
            entries << QString::number(figure);
        else
            entries << named(figure, nameIn(motionNames, figure));
    }
    return entries;
}

// Entry 1 stands for 255, so figures start at entry 2: entry 5 gives 4, and the last entry, 255,
// gives 254.
int motionByte(int entry)
{
    if (entry <= 0)
        return 0;
    return entry == 1 ? 255 : entry - 1;
}

int motionEntry(int figureByte)
{
    if (figureByte == 0)
        return 0;
    return figureByte == 255 ? 1 : figureByte + 1;
}

QStringList gradientEntries(const std::map<int, QString>& colourNames)
{
    QStringList entries{QStringLiteral("无")};
    for (int type = 1; type <= 255; ++type) {
        if (type <= kLastSystemGradient)
            entries << QStringLiteral("%1(特定模式%1)").arg(type);
        else if (type < kFirstNamedGradient + int(std::size(kGradientNames)))
            entries << named(type, QString::fromUtf8(kGradientNames[type - kFirstNamedGradient]));
        else if (type < kFirstControllerGradient)
            entries << QString::number(type);
        else
            entries << named(type, nameIn(colourNames, type));
    }
    return entries;
}

}  // namespace figure_lists
