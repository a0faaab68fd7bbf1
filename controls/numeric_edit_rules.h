#pragma once
#include <QChar>
#include <QString>

#include <optional>

// What a numeric edit box accepts, as pure functions so the box itself only wires events.
namespace numeric_edit_rules {

// Which bounds are inclusive.
enum RangeMode : int { OpenOpen = 0, OpenClosed = 1, ClosedOpen = 2, ClosedClosed = 3 };
// Decimal mode 0 allows one decimal point, 1 forbids it.
enum DecimalMode : int { AllowPoint = 0, WholeNumbers = 1 };

inline constexpr char kPlainPattern[] = R"([+-]?\d+(\.\d+)?)";
inline constexpr char kScientificPattern[] = R"([+-]?(?!0\d)\d+(\.\d+)?([eE][+-]?\d+)?)";

struct Settings {
    float minimum = 0;
    float maximum = 0;
    int rangeMode = ClosedClosed;
    int decimalMode = AllowPoint;
    bool allowEmpty = false;
    QString valuePattern = QString::fromLatin1(kPlainPattern);
    // Shown when the text is a number but not of the form valuePattern asks for.
    QString patternMessage = QStringLiteral("请按要求的格式输入数值。");
};

// Whether typing c with `before` left of the selection and `after` right of it is allowed.
bool acceptsTyped(QChar c, const QString& before, const QString& after, int decimalMode);

// The clipboard text reduced to the characters a number may hold.
QString filterPaste(const QString& clipboard, int decimalMode);

struct PasteResult {
    QString text;
    int caret = 0;
};
// nullopt when the paste is refused as a whole (it would exceed maxLength).
std::optional<PasteResult> paste(const QString& clipboard, const QString& before, const QString& after,
                                 int decimalMode, int maxLength);

enum class Failure { None, Empty, NotANumber, OutOfRange, Pattern };

struct Validation {
    Failure failure = Failure::None;
    float value = 0;
    QString message;
    bool valid() const { return failure == Failure::None; }
};

// `editable` is false for a disabled or read-only box, which is always valid.
Validation validate(const QString& text, const Settings& settings, bool editable = true);

QString emptyMessage();
QString notANumberMessage();
QString rangeMessage(const Settings& settings);
bool inRange(double value, const Settings& settings);

}  // namespace numeric_edit_rules
