#pragma once
#include <QList>
#include <QString>

#include <initializer_list>

class QWidget;

// Controls that write to the controller are usable only while it is connected, and say why not.
namespace connection_controls {

// A control that stays readable while the controller is away (a grid still scrolls and
// selects) but opens no editor, and tells why when asked.
class WriteLockable {
public:
    virtual void setWritesLocked(bool locked, const QString& reason) = 0;

protected:
    ~WriteLockable() = default;
};

// A line that says the controller is needed, shown only while it is away; hand it to
// enableWhenConnected with the page's other controls.
QWidget* makeOfflineNote(QWidget* parent);

// The one rule for every page: buttons and other plain controls are disabled with the reason as
// their tooltip (their own tooltip comes back once connected); a WriteLockable control (an edit
// grid) is locked instead, so what it shows stays readable.
void enableWhenConnected(std::initializer_list<QWidget*> controls, bool connected);
void enableWhenConnected(const QList<QWidget*>& controls, bool connected);

}  // namespace connection_controls
