#pragma once
#include <QString>

class QWidget;
struct PageContext;

// The figure dialog opened by "动作图形" and "渐变类型". The program sets `open` once the dialog is
// there; while it is null those buttons stay disabled and say why.
namespace figure_dialog {

enum class Kind { Motion, Colour };
// `figure`: 0, 255 or the figure number for motion; the gradient type for colour.
using Open = void (*)(PageContext& context, Kind kind, int figure, QWidget* parent);
inline Open open = nullptr;

inline QString notThereYet()
{
    return QStringLiteral("图形窗口尚未提供");
}

}  // namespace figure_dialog
