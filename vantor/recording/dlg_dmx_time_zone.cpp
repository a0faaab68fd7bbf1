/*
 * Edits the start and end second of one segment of the recording. The constructor decides once
 * whether the segment is new and fills the fields to match; onOk() checks the typed range, then
 * has the time line add or replace the segment. The dialog changes nothing itself and stays open,
 * with the text as typed, until a range is taken.
 */
#include "vantor/recording/dlg_dmx_time_zone.h"

#include "vantor/effect/effect_menu_items.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/page/page_context.h"
#include "vantor/page/user_prompts.h"
#include "vantor/recording/segment_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Refusal = EffectTimeLine::Refusal;

// With 3 segments in row 0, segment 4 is new and segment 3 is edited.
CDlgDmxTimeZone::CDlgDmxTimeZone(PageContext& context, EffectTimeLine& timeLine, int segment, QWidget* parent)
    : CDlgBase(parent), context_(context), timeLine_(timeLine), segment_(segment),
      isNew_(segment > timeLine.model().row(0).count)
{
    setWindowTitle(segment_input::caption(isNew_, segment));
    const TimeLineModel& model = timeLine.model();
    const int length = model.recordingLength();

    start_ = new QLineEdit(this);
    start_->setObjectName(QStringLiteral("1627"));
    end_ = new QLineEdit(this);
    end_->setObjectName(QStringLiteral("1628"));
    if (isNew_) {
        // A new segment is offered the whole recording.
        start_->setText(QStringLiteral("0"));
        end_->setText(QString::number(length));
    } else {
        // Segments count from 1 and blocks from 0, so segment 2 is read from blocks[1].
        const TimeBlock& s = model.row(0).blocks[size_t(segment - 1)];
        start_->setText(QString::number(s.start));
        end_->setText(QString::number(s.end));
    }

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("1629"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("1148"));
    connect(ok, &QPushButton::clicked, this, &CDlgDmxTimeZone::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("播放区间:"), this), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), this), 0, 2);
    grid->addWidget(end_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("秒"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("录制长度：%1秒").arg(length), this), 1, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CDlgDmxTimeZone::onOk()
{
    const QString prompt = QStringLiteral("提示");
    // The length is read again here, as the model may have received another one since the dialog
    // opened.
    const auto range = segment_input::check(start_->text(), end_->text(), timeLine_.model().recordingLength());
    if (!range) {
        context_.prompts.tell(effectRefusalText(Refusal::OutOfRange), prompt);
        return;
    }
    // A number outside the time line's segments closes the dialog without touching the time line.
    if (segment_ < 1 || segment_ > time_line::kMaxSegments) {
        accept();
        return;
    }
    const Refusal refusal = isNew_ ? timeLine_.addSegment(range->start, range->end)
                                   : timeLine_.replaceSegment(segment_, range->start, range->end);
    // A range within the recording can still be refused by the time line, which gives its own
    // reason.
    if (refusal != Refusal::None) {
        context_.prompts.tell(effectRefusalText(refusal), prompt);
        return;
    }
    accept();
}
