#pragma once
#include "vantor/effect/effect_tabs.h"
#include "vantor/page/page_context.h"

#include <QString>

#include <functional>
#include <vector>

class EffectBlockEditor;
class QWidget;

// The block a tab edits, as the block editor holds it.
struct EffectBlockKey {
    int mode = 0;
    int group = 0;
    int block = 0;
    bool operator==(const EffectBlockKey&) const = default;
};

// What a tab of the block editor is built with. The tab is built again each time the editor
// opens, so the key is that of the block being edited.
struct EffectTabCall {
    PageContext& context;
    EffectBlockKey key;
    // Kind, instance number ("调光效果2": 2), caption and the reads of this tab; valid during
    // the call only (copy what the tab keeps).
    const effect_tabs::Tab& tab;
    // The graphic/manual state and the header; the manual tab keeps its current step itself.
    EffectBlockEditor& editor;
    QWidget* parent;
};

// The block editor's tab pages, one entry per kind. A kind to come has no factory: its tab is
// there with a page that says so.
struct EffectTabPage {
    effect_tabs::TabKind kind;
    std::function<QWidget*(const EffectTabCall&)> make;
    // Shown on the tab while `make` is null.
    QString notYetText;
};

// The program's tab pages.
std::vector<EffectTabPage> effectTabPages();
