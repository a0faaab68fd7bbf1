/*
 * Lets the user compose one function entry of a channel and writes it back on confirmation. The
 * three value lists form a chain: a new first value refills the last list, and a change in either
 * refills the default list, so later lists are built from the earlier choices. The chosen kind
 * decides whether the index list and the rate sliders take part. The channel is not changed until
 * onOk has passed its checks, so cancelling leaves it as it was.
 */
#include "tessary/app/dlg_new.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/gbk_text.h"
#include "controls/focused_wheel_only.h"
#include "tessary/app/storable_text_guard.h"
#include "tessary/app/tessary_prompts.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary/rules/header_text_formats.h"

namespace cr = channel_rules;
namespace fv = fixture_vocabulary;

namespace {

QComboBox* valueList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setMaxVisibleItems(16);
    acceptWheelOnlyWhenFocused(list);
    return list;
}

// Pads to two digits, so 5 becomes "05%" and 100 becomes "100%".
QString rateText(int value)
{
    return QString::asprintf("%02d%%", value);
}

// Callers check that something is selected first, since without a selection the text is empty and
// there is no number to read.
int listNumber(const QComboBox* list)
{
    return header_text_formats::atoiText(list->currentText());
}

}  // namespace

// Builds the controls, connects them and fills them last, so the handlers are already live while
// the starting values go in. The channel and the prompts are held by reference and must outlive
// the dialog. An editEntry beyond the list is filled in and stored as an addition.
CDlgNew::CDlgNew(ChannelDefinition& channel, int editEntry, TessaryPrompts& prompts, QWidget* parent)
    : CDlgBase(parent), channel_(channel), editEntry_(editEntry), prompts_(prompts)
{
    setWindowTitle(editEntry < 0 ? QStringLiteral("新建") : QStringLiteral("编辑"));
    const FunctionEntry* edited = editEntry >= 0 && editEntry < channel.functions.size() ? &channel.functions[editEntry] : nullptr;
    free_ = cr::freeRanges(channel, edited ? editEntry : -1);

    auto* kindGroup = new QGroupBox(QStringLiteral("效果类型"), this);
    kind_ = new QComboBox(kindGroup);
    kind_->setObjectName(QStringLiteral("c1004"));
    acceptWheelOnlyWhenFocused(kind_);
    kinds_ = fv::kindsOfChannelType(channel.type);
    for (int kind : kinds_)
        kind_->addItem(fv::functionKindLabel(kind));
    index_ = new QComboBox(kindGroup);
    index_->setObjectName(QStringLiteral("c1228"));
    acceptWheelOnlyWhenFocused(index_);
    // For other roles the list stays empty, which kindChanged reads as "this channel has no
    // index".
    if (fv::channelTypeIndexRole(channel.type) == fv::IndexRole::EntryIndex) {
        for (int i = 1; i <= fv::channelTypeMaxIndex(channel.type); ++i)
            index_->addItem(QString::number(i));
    }
    indexLabel_ = new QLabel(QStringLiteral("系数："), kindGroup);
    indexLabel_->setBuddy(index_);
    auto* kindRow = new QHBoxLayout(kindGroup);
    kindRow->addWidget(kind_, 2);
    kindRow->addWidget(indexLabel_);
    kindRow->addWidget(index_, 1);

    auto* valueGroup = new QGroupBox(QStringLiteral("DMX水平值"), this);
    auto* grid = new QGridLayout(valueGroup);
    name_ = new QLineEdit(valueGroup);
    name_->setObjectName(QStringLiteral("c1223"));
    guardStorableText(name_, fixture_text_rules::TextPlace::SectionName, prompts);
    first_ = valueList(valueGroup, "c1008");
    last_ = valueList(valueGroup, "c1011");
    default_ = valueList(valueGroup, "c1012");
    auto addRow = [&](int row, const QString& text, QWidget* control) {
        auto* label = new QLabel(text, valueGroup);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    addRow(0, QStringLiteral("设定名称"), name_);
    addRow(1, QStringLiteral("第一个DMX水平值"), first_);
    addRow(2, QStringLiteral("最后一个DMX水平值"), last_);
    addRow(3, QStringLiteral("默认DMX水平值"), default_);

    rateBox_ = new QWidget(valueGroup);
    auto* rates = new QGridLayout(rateBox_);
    rates->setContentsMargins(0, 0, 0, 0);
    // Both captions share one cell, aligned to opposite sides, so they sit above the two ends of
    // the sliders.
    rates->addWidget(new QLabel(QStringLiteral("慢"), rateBox_), 0, 0, Qt::AlignLeft);
    rates->addWidget(new QLabel(QStringLiteral("快"), rateBox_), 0, 0, Qt::AlignRight);
    auto slider = [&](const char* name, QLabel*& text, int row, const QString& tip) {
        auto* s = new QSlider(Qt::Horizontal, rateBox_);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 100);
        s->setMinimumWidth(120);
        s->setToolTip(tip);
        acceptWheelOnlyWhenFocused(s);
        text = new QLabel(QStringLiteral("0%"), rateBox_);
        text->setMinimumWidth(36);
        rates->addWidget(s, row, 0);
        rates->addWidget(text, row, 1);
        // The handler keeps its own copy of the label pointer because it runs long after this
        // lambda has returned.
        QLabel* shown = text;
        connect(s, &QSlider::valueChanged, shown, [shown](int v) { shown->setText(rateText(v)); });
        return s;
    };
    minRate_ = slider("c1217", minRateText_, 1, QStringLiteral("第一个DMX水平值的速率"));
    maxRate_ = slider("c1218", maxRateText_, 2, QStringLiteral("最后一个DMX水平值的速率"));
    minRateText_->setObjectName(QStringLiteral("c1220"));
    maxRateText_->setObjectName(QStringLiteral("c1221"));
    grid->addWidget(rateBox_, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);

    isDefault_ = new QCheckBox(QStringLiteral("默认设定"), valueGroup);
    isDefault_->setObjectName(QStringLiteral("c1015"));
    isDefault_->setEnabled(false);
    grid->addWidget(isDefault_, 4, 1);

    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kindGroup);
    layout->addWidget(valueGroup);
    layout->addLayout(buttons);

    connect(kind_, &QComboBox::currentIndexChanged, this, &CDlgNew::kindChanged);
    // The old last value is read before fillLast clears the list. With 10 to 20 chosen and the
    // first value moved to 12, 20 is passed on and stays selected if it is still offered.
    connect(first_, &QComboBox::currentIndexChanged, this, [this] { fillLast(last_->currentIndex() >= 0 ? listNumber(last_) : -1); });
    connect(last_, &QComboBox::currentIndexChanged, this, [this] { fillDefault(-1); });
    connect(ok_, &QPushButton::clicked, this, &CDlgNew::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (edited) {
        // A kind that this channel type does not offer gives -1, so nothing is selected and onOk
        // asks for a kind.
        kind_->setCurrentIndex(static_cast<int>(kinds_.indexOf(edited->kind)));
        // Indexes count from 1 and list positions from 0: index 3 selects position 2. Anything
        // outside the list selects nothing.
        index_->setCurrentIndex(edited->index >= 1 && edited->index <= index_->count() ? edited->index - 1 : -1);
        name_->setText(gbk::decode(edited->name));
        minRate_->setValue(edited->minRate);
        maxRate_->setValue(edited->maxRate);
        isDefault_->setChecked(edited->isDefault);
        // The order matters: fillFirst empties the choice of last value, choosing the last value
        // resets the default to the middle, and only then can the stored default be put back.
        fillFirst(edited->min);
        chooseValue(last_, edited->max);
        fillDefault(edited->defaultValue);
    } else {
        kind_->setCurrentIndex(kinds_.isEmpty() ? -1 : 0);
        index_->setCurrentIndex(index_->count() > 0 ? 0 : -1);
        // Adding starts at the beginning of the first free range. With nothing free, -1 matches no
        // item and the first value stays unselected.
        fillFirst(free_.isEmpty() ? -1 : free_.front().first);
    }
    // Needed even after the selection above: a combo box selects its first item when it is added,
    // so choosing position 0 again emits no signal.
    kindChanged();
}

// Matches the whole text, so 1 does not pick 10. A value that is not listed clears the selection
// and returns false. Change signals go out unless the caller has blocked them.
bool CDlgNew::chooseValue(QComboBox* list, int value)
{
    const int position = list->findText(QString::number(value));
    list->setCurrentIndex(position);
    return position >= 0;
}

void CDlgNew::kindChanged()
{
    const int kind = kind_->currentIndex() >= 0 ? kinds_[kind_->currentIndex()] : -1;
    // A shutter entry on a dimmer channel carries no index, although the channel type may offer
    // some.
    const bool hasIndex = index_->count() > 0 && !(channel_.type == ChannelType::Dimmer && kind == FunctionKind::Shutter);
    // Kept as flags because a child widget does not count as visible until the dialog itself is
    // shown; onOk relies on them.
    indexShown_ = hasIndex;
    ratesShown_ = kind >= 0 && fv::functionKindHasRates(kind);
    index_->setVisible(indexShown_);
    indexLabel_->setVisible(indexShown_);
    rateBox_->setVisible(ratesShown_);
}

// Signals are blocked during the refill, since clearing the list and adding its first item would
// each start the chain on a half-filled list. It is run once at the end instead, with no last
// value kept.
void CDlgNew::fillFirst(int chosen)
{
    const QSignalBlocker block(first_);
    first_->clear();
    for (int v : cr::firstValueChoices(free_))
        first_->addItem(QString::number(v));
    chooseValue(first_, chosen);
    fillLast(-1);
}

// Rebuilds the last values from the free ranges and the chosen first value. Without a first value
// the list stays empty.
void CDlgNew::fillLast(int keep)
{
    {
        const QSignalBlocker block(last_);
        last_->clear();
        if (first_->currentIndex() >= 0) {
            for (int v : cr::lastValueChoices(free_, listNumber(first_)))
                last_->addItem(QString::number(v));
        }
        // The last value stays when still possible; otherwise there is none until chosen.
        chooseValue(last_, keep);
    }
    fillDefault(-1);
}

// Passing -1 asks for the middle default, because no DMX value matches it. While either end of the
// range is missing, the list is left empty and disabled.
void CDlgNew::fillDefault(int chosen)
{
    const QSignalBlocker block(default_);
    default_->clear();
    const bool ready = first_->currentIndex() >= 0 && last_->currentIndex() >= 0;
    default_->setEnabled(ready);
    if (!ready)
        return;
    const int first = listNumber(first_);
    const int last = listNumber(last_);
    for (int v : cr::defaultValueChoices(first, last))
        default_->addItem(QString::number(v));
    if (!chooseValue(default_, chosen))
        chooseValue(default_, cr::middleDefault(first, last));
}

// Checks in the order in which the choices depend on each other, and returns at the first gap with
// the dialog still open and the channel unchanged.
void CDlgNew::onOk()
{
    if (kind_->currentIndex() < 0) {
        prompts_.tell(QStringLiteral("请选择效果类型。"), kPromptCaption);
        kind_->setFocus();
        return;
    }
    if (indexShown_ && index_->currentIndex() < 0) {
        prompts_.tell(QStringLiteral("请选择效果类型系数"), kPromptCaption);
        return;
    }
    // Without these the entry would get a range nobody chose.
    if (first_->currentIndex() < 0) {
        prompts_.tell(QStringLiteral("请选择第一个DMX水平值。"), kPromptCaption);
        first_->setFocus();
        return;
    }
    if (last_->currentIndex() < 0) {
        prompts_.tell(QStringLiteral("请选择最后一个DMX水平值。"), kPromptCaption);
        last_->setFocus();
        return;
    }
    if (default_->currentIndex() < 0) {
        prompts_.tell(QStringLiteral("请选择默认DMX水平值。"), kPromptCaption);
        default_->setFocus();
        return;
    }
    FunctionEntry entry;
    entry.kind = kinds_[kind_->currentIndex()];
    // Position 2 is stored as index 3; an entry without an index gets -1.
    entry.index = indexShown_ ? index_->currentIndex() + 1 : -1;
    entry.name = gbk::encode(name_->text().trimmed());
    entry.min = listNumber(first_);
    entry.max = listNumber(last_);
    entry.defaultValue = listNumber(default_);
    const bool rates = ratesShown_;
    // Hidden sliders keep their positions, so these must not reach an entry whose kind has no
    // rates.
    entry.minRate = rates ? minRate_->value() : 0;
    entry.maxRate = rates ? maxRate_->value() : 0;
    entry.isDefault = false;
    // The old entry goes first, so that the insert position is worked out against the remaining
    // entries and stays valid for the shortened list.
    if (editEntry_ >= 0 && editEntry_ < channel_.functions.size())
        channel_.functions.removeAt(editEntry_);
    channel_.functions.insert(cr::insertPosition(channel_.functions, entry), entry);
    accept();
}
