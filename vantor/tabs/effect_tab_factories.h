#pragma once

class QWidget;
struct EffectTabCall;

// The block editor's tabs built here, one factory per kind (the colour plate and pattern tabs
// come from elsewhere).
namespace effect_tab_factories {
QWidget* motion(const EffectTabCall& call);
QWidget* dimming(const EffectTabCall& call);
QWidget* rgb(const EffectTabCall& call);
QWidget* speed(const EffectTabCall& call);
QWidget* other(const EffectTabCall& call);
QWidget* manual(const EffectTabCall& call);
}  // namespace effect_tab_factories
