#pragma once
#include "vantor/page/page_context.h"

#include <QString>

#include <functional>
#include <vector>

class CDlgBase;
class QWidget;

// The child pages of "灯库配置", one entry each, in button order. A page to come is an entry
// with no factory yet: its button is there, disabled, and says why.
enum class PatchChild { LibraryManager, LampConfiguration, LampGroups, Rdm };

struct PatchChildPage {
    PatchChild id;
    QString caption;
    // Builds the child from the same context as every page; null while the page is not built.
    std::function<CDlgBase*(PageContext&, QWidget* parent)> make;
    // Shown when `make` is null.
    QString notYetText;
    // The controller in RDM mode answers nothing else; only the RDM child stays usable then.
    bool usableInRdmMode = false;
    // Runs each time the child is brought to the front.
    std::function<void(CDlgBase& child)> shown;
};

// The program's children of "灯库配置".
std::vector<PatchChildPage> patchChildPages();
