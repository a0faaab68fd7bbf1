/*
 * Each factory news one tab widget on the call it is handed and returns it as a plain QWidget, so
 * a caller can build a tab without including its class. None of them keeps the pointer.
 */
#include "vantor/tabs/effect_tab_factories.h"

#include "vantor/tabs/dlg_tab1.h"
#include "vantor/tabs/dlg_tab2.h"
#include "vantor/tabs/dlg_tab4.h"
#include "vantor/tabs/dlg_tab6.h"
#include "vantor/tabs/dlg_tab7.h"
#include "vantor/tabs/dlg_tab8.h"

namespace effect_tab_factories {
QWidget* motion(const EffectTabCall& call) { return new CDlgTab1(call); }
QWidget* dimming(const EffectTabCall& call) { return new CDlgTab2(call); }
QWidget* rgb(const EffectTabCall& call) { return new CDlgTab4(call); }
QWidget* speed(const EffectTabCall& call) { return new CDlgTab6(call); }
QWidget* other(const EffectTabCall& call) { return new CDlgTab7(call); }
QWidget* manual(const EffectTabCall& call) { return new CDlgTab8(call); }
}  // namespace effect_tab_factories
