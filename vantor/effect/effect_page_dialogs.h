#pragma once
#include "vantor/page/page_context.h"

#include <QString>

#include <functional>
#include <vector>

class EffectTimeLine;
class QWidget;

// The dialogs the effect page opens for its current mode, one entry each: "DMX录制" (the time
// line's left button), "雾机控制", and the segment dialog of the master row's "新建" and "编辑".
// A dialog to come is an entry with no opener: its button or menu item is there, disabled, and
// says why.
enum class EffectPageDialog { Recording, Fog, Segment };

struct EffectDialogCall {
    PageContext& context;
    // The recording dialog reads the recording length here and has the segments read again
    // after the recording changed.
    EffectTimeLine& timeLine;
    int mode;
    QWidget* parent;
    // The segment dialog: the segment edited, or count + 1 for a new one (0 for the others).
    int segment = 0;
};

struct EffectPageDialogEntry {
    EffectPageDialog id;
    // Runs the dialog (modal) for the page's mode; null while the dialog is not built.
    std::function<void(const EffectDialogCall&)> open;
    // Shown while `open` is null.
    QString notYetText;
    // Told (title "提示") when the button is pressed with no mode chosen.
    QString noModeText;
};

// The program's dialogs of the effect page.
std::vector<EffectPageDialogEntry> effectPageDialogs();
