/*
 * Lets the user edit one figure of the motion or colour table and save it to files and to the
 * controller. Showing the dialog requests the figure's record, and receiveFigure puts the answer
 * on the canvas. Saving may first need a number chosen by names not yet read: chooseNumber then
 * holds a wait open while lookUpNext and receiveFigure take turns, one request and one answer at a
 * time, sharing lookUp_. The look-up ends through stopLookUp, whether it found a number, timed
 * out, lost the link or was closed by the user.
 */
#include "vantor/figure/dlg_show_graph.h"

#include "common/program_folder.h"
#include "controls/my_numeric_edit.h"
#include "controls/spin_buttons.h"
#include "controls/wheel_policy.h"
#include "vantor/figure/dlg_page_show_graph.h"
#include "vantor/figure/figure_files.h"
#include "vantor/figure/figure_numbers.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"
#include "vantor/model/figure_record.h"
#include "vantor/model/table_writes.h"
#include "vantor/page/user_prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kReadDelayMs = 100;
// As long as a record read is given before it counts as lost.
constexpr int kNameAnswerWindowMs = 3000;
const QString kCaption = QStringLiteral("提示");
const QString kFilter = QStringLiteral("文件 (*.dat)|*.dat");

// The sample count keeps its choice from one opening to the next.
int& lastSampleCount()
{
    static int count = figure_geometry::kDefaultSamples;
    return count;
}
}  // namespace

CDlgShowGraph::CDlgShowGraph(PageContext& context, FigureTable table, int mode, int number, QWidget* parent)
    : CDlgBase(parent), context_(context), table_(table), mode_(mode), number_(number)
{
    setWindowTitle(table == FigureTable::Motion ? QStringLiteral("动作图形") : QStringLiteral("渐变类型"));
    // The canvas edits this dialog's shape_ in place, so the buttons below change the same points
    // and need only a repaint.
    canvas_ = new CDlgPageShowGraph(shape_, table == FigureTable::Colour, this);
    nameLabel_ = new QLabel(this);

    zoomIn_ = new QPushButton(QStringLiteral("放大"), this);
    zoomOut_ = new QPushButton(QStringLiteral("缩小"), this);
    rotate_ = new QPushButton(QStringLiteral("旋转"), this);
    reset_ = new QPushButton(QStringLiteral("重置"), this);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    angle_ = new CMyNumericEdit(QStringLiteral("90"), figure_geometry::kMinAngle, figure_geometry::kMaxAngle, this);
    angle_->setMaximumWidth(60);
    auto* angleSteps = new SpinButtons(this);
    samples_ = new QComboBox(this);
    for (int n = figure_geometry::kMinSamples; n <= figure_geometry::kMaxSamples; ++n)
        samples_->addItem(QString::number(n));
    // Entry 0 stands for kMinSamples, so a count becomes an index by subtracting it; sampleCount()
    // adds it back.
    samples_->setCurrentIndex(lastSampleCount() - figure_geometry::kMinSamples);

    auto* controls = new QGridLayout;
    controls->addWidget(zoomIn_, 0, 0);
    controls->addWidget(zoomOut_, 0, 1);
    controls->addWidget(reset_, 0, 2);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(angle_);
    angleRow->addWidget(angleSteps);
    angleRow->addWidget(new QLabel(QStringLiteral("度"), this));
    controls->addLayout(angleRow, 1, 0, 1, 2);
    controls->addWidget(rotate_, 1, 2);
    auto* sampleRow = new QHBoxLayout;
    sampleRow->addWidget(new QLabel(QStringLiteral("采样点数"), this));
    sampleRow->addWidget(samples_);
    controls->addLayout(sampleRow, 2, 0, 1, 2);
    controls->addWidget(save_, 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(canvas_, 0, Qt::AlignHCenter);
    layout->addWidget(nameLabel_);
    layout->addLayout(controls);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(zoomIn_, &QPushButton::clicked, this, [this] {
        shape_.zoom(figure_geometry::kZoomIn);
        changed();
    });
    connect(zoomOut_, &QPushButton::clicked, this, [this] {
        shape_.zoom(figure_geometry::kZoomOut);
        changed();
    });
    connect(rotate_, &QPushButton::clicked, this, [this] {
        // Text that is no number converts to 0 and is then clamped; the result is written back so
        // that the field shows the angle really applied.
        const int degrees = figure_geometry::clampAngle(angle_->text().trimmed().toInt());
        angle_->setText(QString::number(degrees));
        shape_.rotate(degrees);
        changed();
    });
    connect(angleSteps, &SpinButtons::stepped, this, [this](int delta) {
        angle_->setText(QString::number(figure_geometry::clampAngle(angle_->text().trimmed().toInt() + delta)));
    });
    connect(reset_, &QPushButton::clicked, this, [this] {
        shape_.reset();
        changed();
    });
    connect(save_, &QPushButton::clicked, this, &CDlgShowGraph::save);
    connect(samples_, &QComboBox::currentIndexChanged, this, [this] { lastSampleCount() = sampleCount(); });
    // Otherwise Enter in the angle field could press one of the dialog's auto-default buttons. The
    // loop finds only buttons that already exist, so it follows their creation.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    context.dispatcher.addHandler(ReceiveRoute::EffectWideTabRecord, this,
                                  [this](const QByteArray& frame) { receiveFigure(frame); });
    // No answer can come once the link is gone: ending the look-up closes the wait, and save()
    // reports that nothing was saved.
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected && lookUp_.running)
            stopLookUp();
    });
    wheel_policy::applyTo(this);
}

// The pending timer's callback uses this dialog, so it must not outlive it.
CDlgShowGraph::~CDlgShowGraph()
{
    if (lookUp_.timer)
        context_.scheduler.stop(lookUp_.timer);
}

void CDlgShowGraph::showEvent(QShowEvent* event)
{
    CDlgBase::showEvent(event);
    context_.sender.send(figure_record::readRequest(context_.link.modelCode(), table_, mode_, number_), kReadDelayMs);
}

void CDlgShowGraph::changed()
{
    canvas_->update();
}

int CDlgShowGraph::sampleCount() const
{
    return samples_->currentIndex() + figure_geometry::kMinSamples;
}

void CDlgShowGraph::receiveFigure(const QByteArray& frame)
{
    const std::optional<figure_record::Figure> figure = figure_record::decode(frame);
    if (!figure || figure->table != table_)
        return;
    // Only the awaited number moves the look-up on; other records of the table leave it waiting.
    if (lookUp_.running && lookUp_.awaited == figure->number) {
        // The name has to be stored before lookUpNext(), which chooses again from the known names
        // and would otherwise ask for the same number.
        lookUp_.learned[figure->number] = figure->name;
        lookUpNext();
    }
    if (figure->number != number_)
        return;
    shape_.setPoints(figure->points);
    name_ = figure->name;
    nameLabel_->setText(name_);
    changed();
}

// Chooses from the model's names overlaid with those learned in this look-up. The result is either
// the number to save under or, for any other kind, the number whose name has to be read first.
figure_numbers::Choice CDlgShowGraph::currentChoice() const
{
    const CDataModel& model = context_.model;
    const figure_numbers::NameTable names{
        [this, &model](int n) {
            const auto learned = lookUp_.learned.find(n);
            return learned != lookUp_.learned.end() ? learned->second : model.figureNames(table_).at(n);
        },
        [this, &model](int n) { return lookUp_.learned.count(n) > 0 || model.figureNameKnown(table_, n); }};
    return figure_numbers::choose(table_, number_, names);
}

// One step of the look-up. If the choice needs the name of 12, it requests 12 and returns; the
// answer puts 12 among the learned names and calls this again, which then settles on a number or
// requests the next name.
void CDlgShowGraph::lookUpNext()
{
    if (lookUp_.timer) {
        context_.scheduler.stop(lookUp_.timer);
        lookUp_.timer = 0;
    }
    const figure_numbers::Choice choice = currentChoice();
    if (choice.kind == figure_numbers::Choice::Kind::Number) {
        // Set before stopLookUp(), since closing the wait lets chooseNumber() go on and read it.
        lookUp_.found = choice.number;
        stopLookUp();
        return;
    }
    lookUp_.awaited = choice.number;
    context_.sender.send(figure_record::readRequest(context_.link.modelCode(), table_, mode_, choice.number),
                         kReadDelayMs);
    // The window starts anew for each name, so a look-up over several names may last longer than
    // 3000 ms in all.
    lookUp_.timer = context_.scheduler.startSingleShot(kNameAnswerWindowMs, [this] {
        // The timer has fired, so its id is cleared first and stopLookUp() does not try to stop
        // it. With found still empty, chooseNumber() returns nothing.
        lookUp_.timer = 0;
        stopLookUp();
    });
}

// May be called again after the look-up has ended: without a timer and with running false it does
// nothing.
void CDlgShowGraph::stopLookUp()
{
    if (lookUp_.timer) {
        context_.scheduler.stop(lookUp_.timer);
        lookUp_.timer = 0;
    }
    if (!lookUp_.running)
        return;
    // Cleared before the wait is closed, so a call made from within closeWait() returns early
    // instead of closing it twice.
    lookUp_.running = false;
    lookUp_.awaited.reset();
    context_.prompts.closeWait();
}

std::optional<int> CDlgShowGraph::chooseNumber()
{
    // Names learned for an earlier save are dropped, so each save chooses afresh from the model's
    // names.
    lookUp_ = LookUp{};
    const figure_numbers::Choice first = currentChoice();
    if (first.kind == figure_numbers::Choice::Kind::Number)
        return first.number;
    // Names past those read at connection are asked for one by one.
    lookUp_.running = true;
    context_.prompts.runWait(kCaption, QStringLiteral("正在读取图形名称，请稍候……"), [this] { lookUpNext(); });
    // The user may have closed the wait before the names came.
    const std::optional<int> found = lookUp_.found;
    // Needed when the user closed the wait: it stops the timer and makes later answers count no
    // more for the look-up.
    stopLookUp();
    return found;
}

// Goes from checks to number, confirmation, point file and finally the controller. Each earlier
// step can end the save, so a refused question, a cancelled file choice or a failed point file
// leaves the controller's figure unwritten.
void CDlgShowGraph::save()
{
    if (!figure_geometry::onPlane(shape_.points())) {
        context_.prompts.tell(QStringLiteral("点的坐标不能小于0或者大于255，请修正。"), kCaption);
        return;
    }
    std::optional<int> number;
    // Such a figure keeps its number and needs no names, so the look-up is skipped.
    if (figure_numbers::savesUnderOwnNumber(table_, number_))
        number = number_;
    else
        number = chooseNumber();
    if (!number) {
        context_.prompts.tell(QStringLiteral("未能读取控制器中的图形名称，图形没有保存。"), kCaption);
        return;
    }
    const QString question = table_ == FigureTable::Colour
                                 ? QStringLiteral("图形数据将保存在渐变类型%1中，是否继续?").arg(*number)
                                 : QStringLiteral("图形数据将保存在动作图形%1中，是否继续?").arg(*number);
    if (!context_.prompts.ask(question, kCaption))
        return;

    const QString folder = figure_files::folderPath(table_, program_folder::path());
    const QString path = context_.prompts.chooseSaveFile(kFilter, folder + QLatin1Char('/') + name_ + QStringLiteral(".dat"));
    if (path.isEmpty())
        return;
    if (const std::optional<QString> error = figure_files::writeFile(path, figure_files::pointFileText(shape_.points()))) {
        context_.prompts.tell(*error, kCaption);
        return;
    }
    // The sampled curve is a by-product: a failure to write it does not stop the save.
    figure_files::writeFile(figure_files::samplePath(path),
                            figure_files::sampleFileText(figure_geometry::samples(shape_.points(), sampleCount())));
    // The figure takes its name from the file the user chose, and that name goes to the controller
    // with the points. It is set only after the point file was written, so a failed save keeps the
    // old name.
    name_ = figure_files::figureName(path);
    nameLabel_->setText(name_);
    // Uses the chosen number, which can differ from the number_ the dialog was opened for.
    context_.tableWrites.writeFigure({table_, *number, shape_.points(), name_}, mode_);
}

// Blocks until the dialog is closed; the dialog lives on the stack, so its destructor then stops
// any timer left. The context is held by reference and must last that long.
void openFigureDialog(PageContext& context, FigureTable table, int mode, int number, QWidget* parent)
{
    CDlgShowGraph dialog(context, table, mode, number, parent);
    dialog.exec();
}
