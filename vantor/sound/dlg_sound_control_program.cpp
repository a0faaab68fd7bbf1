/*
 * Puts a column of program buttons beside a stack of two sub-pages and routes a pressed button to
 * the page it belongs to. An effect button writes the program into selection_, which the effect
 * page holds by reference, and then calls its refresh(), so the write must come first. An ambient
 * button stores its program in ambientProgram_ and passes it to the ambient page's callback or,
 * without one, sends a select frame. onShownByRibbon() repeats the current choice, starting from
 * program 1 when there is none.
 */
#include "vantor/sound/dlg_sound_control_program.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/sound/dlg_sound_control_effect_light.h"
#include "vantor/sound/sound_frames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSelectDelayMs = 50;

// Modes 1 to 8 have one number range per column: program 3 is 20453 for effect and 20463 for
// ambient. Programs 9 and 10 use neighbouring pairs, 1044 and 1045, then 1046 and 1047. A program
// above 9 is numbered as 10.
int buttonId(CDlgSoundControlProgram::Column column, int program)
{
    const bool effect = column == CDlgSoundControlProgram::Column::Effect;
    if (program <= 8)
        return (effect ? 20450 : 20460) + program;
    return (program == 9 ? 1044 : 1046) + (effect ? 0 : 1);
}

}  // namespace

CDlgSoundControlProgram::CDlgSoundControlProgram(PageContext& context, QWidget* parent, SoundPageParts parts)
    : CDlgBase(parent), context_(context), parts_(std::move(parts))
{
    // -1 is no program; onShownByRibbon() sees this and picks program 1.
    selection_.mode = -1;

    // Each button goes into its column's map under the program number, which is how
    // colourButtons() and programButton() find it later. The click handlers capture the program by
    // value, as the local is gone when they run.
    auto makePair = [this](QGroupBox* box, int program) {
        auto* row = new QHBoxLayout(box);
        // Ten pairs stacked: kept tight so the column fits the start-up window without scrolling.
        row->setContentsMargins(4, 0, 4, 1);
        for (Column column : {Column::Effect, Column::Ambient}) {
            auto* button = new CMyColorButton(column == Column::Effect ? QStringLiteral("效果灯") : QStringLiteral("环境灯"), box);
            button->setObjectName(QString::number(buttonId(column, program)));
            button->setFaceColor(QColor(CMyColorButton::kUnselectedFace));
            button->setMinimumSize(64, 22);
            button->setMaximumHeight(22);
            row->addWidget(button);
            if (column == Column::Effect) {
                effectButtons_.insert(program, button);
                connect(button, &QPushButton::clicked, this, [this, program] { chooseEffectProgram(program); });
            } else {
                ambientButtons_.insert(program, button);
                connect(button, &QPushButton::clicked, this, [this, program] { chooseAmbientProgram(program); });
            }
        }
    };

    auto* modes = new QGroupBox(QStringLiteral("声控模式"), this);
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->setSpacing(0);
    for (int m = 1; m <= 8; ++m) {
        auto* box = new QGroupBox(QStringLiteral("模式%1").arg(m), modes);
        makePair(box, m);
        modeColumn->addWidget(box);
    }
    auto* crowd = new QGroupBox(QStringLiteral("喝彩/倒彩"), this);
    auto* crowdColumn = new QVBoxLayout(crowd);
    crowdColumn->setSpacing(0);
    for (int program : {9, 10}) {
        auto* box = new QGroupBox(sound_frames::programName(program), crowd);
        makePair(box, program);
        crowdColumn->addWidget(box);
    }
    auto* left = new QVBoxLayout;
    left->addWidget(modes);
    left->addWidget(crowd);
    left->addStretch(1);

    frame_ = new QStackedWidget(this);
    frame_->setObjectName(QStringLiteral("1015"));
    effectPage_ = new CDlgSoundControlEffectLight(context, selection_, parts_, frame_);
    // The parts argument was moved from in the initializer list, so the body reads parts_. Without
    // a factory a centred label takes the ambient page's place, which keeps ambientPage_ non-null
    // for the stack.
    if (parts_.makeAmbientPage) {
        ambientPage_ = parts_.makeAmbientPage(context, frame_);
    } else {
        auto* notYet = new QLabel(parts_.notYetText, frame_);
        notYet->setAlignment(Qt::AlignCenter);
        ambientPage_ = notYet;
    }
    frame_->addWidget(effectPage_);
    frame_->addWidget(ambientPage_);
    frame_->setCurrentWidget(effectPage_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(frame_, 1);
    wheel_policy::applyTo(this);
}

bool CDlgSoundControlProgram::effectPageShown() const
{
    return frame_->currentWidget() == effectPage_;
}

// A program without a button gives null, the default of QMap::value().
CMyColorButton* CDlgSoundControlProgram::programButton(Column column, int program) const
{
    return (column == Column::Effect ? effectButtons_ : ambientButtons_).value(program);
}

// Goes through both columns, so at most one of the buttons looks selected, whichever column the
// previous one was in. A null pointer matches no button and clears the highlight.
void CDlgSoundControlProgram::colourButtons(CMyColorButton* pressed)
{
    for (const auto* buttons : {&effectButtons_, &ambientButtons_}) {
        for (CMyColorButton* button : *buttons) {
            button->setFaceColor(QColor(button == pressed ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
            button->update();
        }
    }
}

// A number that is not a program changes nothing, neither page nor highlight. ambientProgram_ is
// left alone.
void CDlgSoundControlProgram::chooseEffectProgram(int program)
{
    if (!sound_frames::isProgram(program))
        return;
    frame_->setCurrentWidget(effectPage_);
    selection_.mode = program;
    colourButtons(effectButtons_.value(program));
    // Last, because the page reads the program from the shared selection_.
    effectPage_->refresh();
}

void CDlgSoundControlProgram::chooseAmbientProgram(int program)
{
    if (!sound_frames::isProgram(program))
        return;
    frame_->setCurrentWidget(ambientPage_);
    colourButtons(ambientButtons_.value(program));
    // Remembered so that onShownByRibbon() can select the same program again; selection_.mode
    // keeps the effect page's choice meanwhile.
    ambientProgram_ = program;
    selectAmbient(program);
}

void CDlgSoundControlProgram::selectAmbient(int program)
{
    // The sub-page's read of step 1 is the selection itself; send it only without a sub-page.
    if (parts_.showAmbientProgram) {
        parts_.showAmbientProgram(ambientPage_, program);
        return;
    }
    context_.sender.send(sound_frames::selectAmbientFrame(context_.link.modelCode(), program), kSelectDelayMs);
}

// Runs on each showing and refreshes or selects again even if the program is unchanged. After
// construction the effect page is on top and mode is -1, so the first showing sets mode to 1,
// highlights that button and refreshes the page.
void CDlgSoundControlProgram::onShownByRibbon()
{
    if (effectPageShown()) {
        if (!sound_frames::isProgram(selection_.mode)) {
            selection_.mode = 1;
            colourButtons(effectButtons_.value(1));
        }
        effectPage_->refresh();
        return;
    }
    if (!sound_frames::isProgram(ambientProgram_)) {
        ambientProgram_ = 1;
        colourButtons(ambientButtons_.value(1));
    }
    selectAmbient(ambientProgram_);
}

CDlgBase* makeSoundControlProgramPage(PageContext& context, QWidget* parent)
{
    return new CDlgSoundControlProgram(context, parent);
}
