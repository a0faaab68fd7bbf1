/*
 * Shows a channel's function entries as a fixed set of buttons that are recaptioned and hidden as
 * needed, never recreated. Positions count from 0 throughout, and a click reports the position in
 * the list last passed to showEntries.
 */
#include "tessary/app/dlg_scroll_content.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/gbk_text.h"
#include "controls/my_color_button.h"
#include "tessary/rules/channel_rules.h"

CDlgScrollContent::CDlgScrollContent(QWidget* parent) : QScrollArea(parent)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(3);
    // Captions are padded into columns, so a fixed-pitch font keeps them aligned.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < kButtons; ++i) {
        buttons_[i] = new CMyColorButton(content);
        // Entry 0 is named "c20801" and entry 29 "c20830".
        buttons_[i]->setObjectName(QStringLiteral("c%1").arg(20801 + i));
        buttons_[i]->setFont(fixed);
        buttons_[i]->setFixedHeight(24);
        buttons_[i]->setFaceColor(QColor::fromRgb(CMyColorButton::kUnselectedFace));
        buttons_[i]->hide();
        column->addWidget(buttons_[i]);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { emit entryClicked(i); });
    }
    column->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(10);
}

// Entry names are stored as GBK bytes and decoded for the caption. Unused buttons are hidden with
// their old caption. The highlight belongs to the position, not to the entry, so it must be set
// again when entries move.
void CDlgScrollContent::showEntries(const QList<FunctionEntry>& entries)
{
    for (int i = 0; i < kButtons; ++i) {
        const bool shown = i < entries.size();
        if (shown)
            buttons_[i]->setCaption(channel_rules::entryCaption(entries[i], gbk::decode(entries[i].name)));
        buttons_[i]->setVisible(shown);
    }
}

// A position without a button, such as -1, leaves all of them unselected.
void CDlgScrollContent::highlight(int entry)
{
    for (int i = 0; i < kButtons; ++i) {
        buttons_[i]->setFaceColor(QColor::fromRgb(i == entry ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        buttons_[i]->update();
    }
}
