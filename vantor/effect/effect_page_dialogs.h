#pragma once
#include "vantor/page/page_context.h"

#include <QString>

#include <functional>
#include <vector>

class EffectTimeLine;
class QWidget;

// The dialogs the effect page opens for its current mode, one entry each: "DMX录制" (the time
// line's left button) and "雾机控制". A dialog to come is an entry with no opener: its button is
// there, disabled, and says why.
enum class EffectPageDialog { Recording, Fog };

struct EffectDialogCall {
    PageContext& context;
    // The recording dialog reads the recording length here and has the segments read again
    // after the recording changed.
    EffectTimeLine& timeLine;
    int mode;
    QWidget* parent;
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
