#pragma once
#include <QString>

// How the configuration page shows and steps its header values: model and version inside the
// type text, speeds as "SSsHH", versions as "W.HH".
namespace header_text_formats {

// The C library's atoi of a text.
int atoiText(const QString& text);

// Speeds are hundredths of a second.
QString speedText(int hundredths);
int speedValue(const QString& text);  // split at the first "s"
QString stepSpeed(const QString& text, int secondsDelta, int hundredthsDelta);

QString versionText(int whole, int hundredths);
QString stepVersion(const QString& text, int wholeDelta, int hundredthsDelta);
inline constexpr int kMaxVersionWhole = 99;

struct TypeTextParts {
    QString model;
    QString version;
};
// The page writes model + "-V" + version; reading splits at the last "V".
TypeTextParts splitTypeText(const QString& typeText);
QString joinTypeText(const QString& model, const QString& version);

}  // namespace header_text_formats
