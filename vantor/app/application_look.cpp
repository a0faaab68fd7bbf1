/*
 * Turns a look id into a widget style and a palette, and keeps the chosen id in the settings. An
 * id passes through lookFor, which settles on a row of the table even for unknown ids; paletteOf
 * and applyStyle then use that row's colours and style name. Setting the palette on the
 * application is left to the caller, as applyStyle changes the style alone.
 */
#include "vantor/app/application_look.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include <array>

namespace application_look {
namespace {

// Row 216 is the dark one: it pairs a dark base with light text, so text and base have to be
// changed together.
constexpr std::array<Look, 11> kLooks{{
    {205, "Fusion", qRgb(239, 239, 239), qRgb(239, 239, 239), qRgb(48, 140, 198), qRgb(255, 255, 255), qRgb(0, 0, 0)},   // default
    {206, "Windows", qRgb(236, 233, 216), qRgb(236, 233, 216), qRgb(49, 106, 197), qRgb(255, 255, 255), qRgb(0, 0, 0)},  // office xp
    {207, "Windows", qRgb(240, 240, 240), qRgb(240, 240, 240), qRgb(0, 120, 215), qRgb(255, 255, 255), qRgb(0, 0, 0)},   // windows
    {208, "Fusion", qRgb(227, 239, 255), qRgb(214, 232, 255), qRgb(255, 192, 111), qRgb(255, 255, 255), qRgb(0, 0, 0)},  // office 2003
    {209, "Fusion", qRgb(238, 237, 229), qRgb(238, 237, 229), qRgb(49, 106, 197), qRgb(255, 255, 255), qRgb(0, 0, 0)},   // studio 2005
    {210, "Fusion", qRgb(233, 236, 238), qRgb(225, 230, 234), qRgb(51, 153, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)},   // studio 2008
    {215, "Fusion", qRgb(219, 232, 247), qRgb(208, 224, 244), qRgb(255, 213, 140), qRgb(255, 255, 255), qRgb(21, 66, 139)},  // 2007 blue
    {216, "Fusion", qRgb(83, 83, 83), qRgb(104, 104, 104), qRgb(255, 213, 140), qRgb(64, 64, 64), qRgb(240, 240, 240)},  // 2007 black
    {217, "Fusion", qRgb(232, 235, 240), qRgb(221, 225, 232), qRgb(255, 213, 140), qRgb(255, 255, 255), qRgb(0, 0, 0)},  // 2007 silver
    {218, "Fusion", qRgb(217, 235, 238), qRgb(198, 226, 232), qRgb(255, 213, 140), qRgb(255, 255, 255), qRgb(0, 0, 0)},  // 2007 aqua
    {219, "Fusion", qRgb(245, 246, 247), qRgb(235, 238, 242), qRgb(51, 153, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)},   // windows 7
}};

// Must be an id in kLooks, or lookFor would call itself without end.
constexpr int kFallbackLook = 215;

}  // namespace

// The ids have gaps: 211 is not in the table and gives the row of 215.
Look lookFor(int id)
{
    for (const Look& look : kLooks) {
        if (look.id == id)
            return look;
    }
    return lookFor(kFallbackLook);
}

QPalette paletteOf(const Look& look)
{
    QPalette palette;
    const QColor text = QColor::fromRgb(look.text);
    palette.setColor(QPalette::Window, QColor::fromRgb(look.window));
    palette.setColor(QPalette::Button, QColor::fromRgb(look.button));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(look.highlight));
    palette.setColor(QPalette::Base, QColor::fromRgb(look.base));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgb(look.window));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // The calls above without a group set the colour for all groups, so the disabled greys have to
    // come after them.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    return palette;
}

// A missing entry or one that is not a number gives the default. A number without a row is
// returned as it is and left to lookFor.
int storedLook(const QSettings& settings)
{
    bool ok = false;
    const int id = settings.value(QLatin1String(kSettingsKey), kDefaultLook).toInt(&ok);
    return ok ? id : kDefaultLook;
}

void storeLook(QSettings& settings, int id)
{
    settings.setValue(QLatin1String(kSettingsKey), id);
}

void applyStyle(int id)
{
    const Look look = lookFor(id);
    // Setting a style makes Qt polish every widget again, so a change between looks of one style,
    // such as 205 to 219, stops here. Case is ignored because Qt may report the name in lower
    // case.
    if (QApplication::style() && QApplication::style()->name().compare(QLatin1String(look.style), Qt::CaseInsensitive) == 0)
        return;
    // An unavailable style gives null and the current one stays. The application takes ownership
    // of the new style.
    if (QStyle* style = QStyleFactory::create(QLatin1String(look.style)))
        QApplication::setStyle(style);
}

}  // namespace application_look
