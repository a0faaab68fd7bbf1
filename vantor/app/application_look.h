#pragma once
#include <QPalette>
#include <QRgb>
#include <QString>

class QSettings;

// The visual looks 205 to 219 of the framework's state, drawn with Qt styles and palettes.
// The chosen look is kept under "ApplicationLook" in the framework-state settings. Like the
// frame's visual manager it dresses the frame (ribbon, status bar); pages keep the plain colours.
namespace application_look {

inline constexpr int kDefaultLook = 210;
inline constexpr char kSettingsKey[] = "ApplicationLook";

struct Look {
    int id;              // the canonical look this identifier shows
    const char* style;   // Qt style name
    QRgb window;
    QRgb button;
    QRgb highlight;
    QRgb base;
    QRgb text;
};

// Any identifier outside the known ones shows the blue office look (215).
Look lookFor(int id);
QPalette paletteOf(const Look& look);

int storedLook(const QSettings& settings);
void storeLook(QSettings& settings, int id);

// Sets the application's widget style for the look; the caller gives its palette to the frame.
void applyStyle(int id);

}  // namespace application_look
