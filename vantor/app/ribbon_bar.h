#pragma once
#include "vantor/app/command_rules.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class RibbonBar;

// A group of items under a caption. Large buttons stand side by side; small items (small
// buttons, labelled combo and edit boxes) fill columns of three rows.
class RibbonPanel : public QFrame {
    Q_OBJECT
public:
    RibbonPanel(const QString& caption, RibbonBar* bar, QWidget* parent);

    QString caption() const { return caption_; }

    QToolButton* addLargeButton(int commandId, const QString& text, const QIcon& icon);
    QToolButton* addSmallButton(int commandId, const QString& text);
    QComboBox* addComboBox(int commandId, const QString& label, int width, bool editable);
    QLineEdit* addEditBox(int commandId, const QString& label, int width);

private:
    QVBoxLayout* smallColumn();
    QWidget* labelled(const QString& label, QWidget* field);

    QString caption_;
    RibbonBar* bar_;
    QHBoxLayout* items_;
    QVBoxLayout* currentColumn_ = nullptr;
    int rowsInColumn_ = 0;
    QList<QLabel*> labels_;
};

// One tab of the ribbon.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    RibbonCategory(const QString& name, RibbonBar* bar);
    QString name() const { return name_; }
    RibbonPanel* addPanel(const QString& caption);
    QList<RibbonPanel*> panels() const { return panels_; }

private:
    QString name_;
    RibbonBar* bar_;
    QHBoxLayout* layout_;
    QList<RibbonPanel*> panels_;
};

// Our own ribbon: an application button that does nothing, category tabs, panels of command
// items. Every item has a command number; clicks, keys and accessibility actions come out as
// commandTriggered. Enabled and
// checked states come from one state function, re-read after each command and on request.
class RibbonBar : public QWidget {
    Q_OBJECT
public:
    using StateSource = std::function<command_rules::CommandState(int commandId)>;

    explicit RibbonBar(QWidget* parent = nullptr);

    RibbonCategory* addCategory(const QString& name);
    QList<RibbonCategory*> categories() const { return categories_; }
    QTabBar* tabBar() const { return tabs_; }
    QWidget* applicationButton() const { return applicationButton_; }

    QWidget* item(int commandId) const { return items_.value(commandId); }
    QAbstractButton* button(int commandId) const;
    QComboBox* comboBox(int commandId) const;
    QLineEdit* editBox(int commandId) const;
    // In the order they were added.
    QList<int> commandIds() const { return order_; }

    void setStateSource(StateSource source);
    // Applies the state source to every item.
    void refreshStates();

signals:
    void commandTriggered(int commandId);

private:
    friend class RibbonPanel;
    void registerItem(int commandId, QWidget* item);
    void registerButton(int commandId, QAbstractButton* button);
    void trigger(int commandId);

    QWidget* applicationButton_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QList<RibbonCategory*> categories_;
    QHash<int, QWidget*> items_;
    QList<int> order_;
    StateSource stateSource_;
    bool applyingStates_ = false;
};
