/*
 * Turns user actions on the central-control page into frames for the code on show, and controller
 * answers into signals that fill the page. Selecting a code or showing the page sends a read; the
 * answer arrives later in receiveCodeSequences(), which accepts it only for the code still on
 * show. The options take a separate path through a RecordRule, which is given the functions that
 * build its read and write frames. The cheer and boo flags are kept here because one frame carries
 * both.
 */
#include "vantor/central/central_control_editor.h"

#include "vantor/central/central_codes.h"

namespace {
// The record rule is keyed, but there is just one options record, so each call uses this key.
constexpr int kOptionsKey = 0;
}

// The lambdas call model() when a frame is built, so a model code that changes later is picked up.
// They capture this, which ties the rule to the lifetime of the editor.
CentralControlEditor::CentralControlEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                           QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      options_(sender, scheduler,
               {[this](const int&) { return central_frames::readOptions(model()); },
                [this](const int&, const central_frames::Options& options) {
                    return central_frames::writeOptions(model(), options);
                },
                [](const int&) { return QByteArrayLiteral("central-options"); }, kReadDelayMs, kOptionsWriteDelayMs})
{
}

CentralControlEditor::~CentralControlEditor() = default;

central_frames::Options CentralControlEditor::options() const
{
    const central_frames::Options* record = options_.record(kOptionsKey);
    // Without a record the initial options are returned, so callers need optionsArrived() to tell
    // defaults from real values.
    return record ? *record : kInitialOptions;
}

bool CentralControlEditor::optionsArrived() const
{
    return options_.arrived(kOptionsKey);
}

void CentralControlEditor::showPage()
{
    if (hasCode())
        sender_.send(central_frames::readCode(model(), code_), kReadDelayMs);
    options_.reload(kOptionsKey);
}

void CentralControlEditor::selectCode(int code)
{
    // Valid codes are 0 to 201. Selecting the current code again sends nothing; showPage() is the
    // way to read it anew.
    if (code < 0 || code >= central_codes::kCount || code == code_)
        return;
    // Stored before the signal and the read, because the answer is compared with code_.
    code_ = code;
    emit currentCodeChanged(code_);
    sender_.send(central_frames::readCode(model(), code_), kReadDelayMs);
}

bool CentralControlEditor::startLearning(code_rows::Medium medium)
{
    if (!hasCode())
        return false;
    sender_.send(central_frames::startLearning(model(), code_, medium), 0);
    return true;
}

// The medium is not used: the stop frame names only the code.
bool CentralControlEditor::stopLearning(code_rows::Medium)
{
    if (!hasCode())
        return false;
    sender_.send(central_frames::stopLearning(model(), code_), 0);
    return true;
}

bool CentralControlEditor::writeRow(code_rows::Medium medium, const QByteArray& bytes)
{
    if (!hasCode())
        return false;
    sender_.send(central_frames::writeSequence(model(), code_, medium, bytes), 0);
    return true;
}

bool CentralControlEditor::eraseRow(code_rows::Medium medium)
{
    if (!hasCode())
        return false;
    sender_.send(central_frames::eraseSequence(model(), code_, medium), 0);
    return true;
}

bool CentralControlEditor::setCheer(bool on)
{
    if (!hasCode())
        return false;
    cheer_ = on;
    // Turning one off leaves the other alone. With boo on, setCheer(true) sends cheer 1 and boo 0;
    // setCheer(false) then sends 0 and 0.
    if (on)
        boo_ = false;
    sendCheerAndBoo();
    return true;
}

bool CentralControlEditor::setBoo(bool on)
{
    if (!hasCode())
        return false;
    boo_ = on;
    if (on)
        cheer_ = false;
    sendCheerAndBoo();
    return true;
}

void CentralControlEditor::sendCheerAndBoo()
{
    emit cheerAndBooChanged(cheer_, boo_);
    sender_.send(central_frames::cheerAndBoo(model(), code_, cheer_, boo_), 0);
}

bool CentralControlEditor::testCode()
{
    if (!hasCode())
        return false;
    sender_.send(central_frames::testCode(code_), kTestDelayMs);
    return true;
}

void CentralControlEditor::setOption(Option option, std::uint8_t value)
{
    // Only the frequency is checked, 1 to 16; a value outside is dropped without a signal. The
    // other options are stored as given.
    if (option == Option::Frequency && (value < kLowestFrequency || value > kHighestFrequency))
        return;
    options_.edit(kOptionsKey, [option, value](central_frames::Options& options) {
        // The enum order is the byte order of the record: Frequency is entry 4 and travels in byte
        // 10 of the frame.
        options[std::size_t(option)] = value;
    });
    emit optionsChanged();
}

void CentralControlEditor::receiveCodeSequences(const QByteArray& frame)
{
    const std::optional<central_replies::CodeSequences> answer = central_replies::codeSequences(frame);
    // An answer of a code left behind would fill the rows of the code on show.
    if (!answer || answer->code != code_)
        return;
    for (const auto& [medium, bytes] : answer->rows)
        emit rowFilled(medium, bytes);
    if (answer->infraredNone)
        emit infraredCleared();
    // Assigned directly, not through setCheer() and setBoo(), which would send a frame back to the
    // controller.
    cheer_ = answer->cheer;
    boo_ = answer->boo;
    emit cheerAndBooChanged(cheer_, boo_);
}

void CentralControlEditor::receiveLearnedCode(const QByteArray& frame)
{
    if (const auto learned = central_replies::learnedCode(frame))
        emit rowFilled(learned->medium, learned->bytes);
}

void CentralControlEditor::receiveOptions(const QByteArray& frame)
{
    const std::optional<central_replies::OptionBytes> answer = central_replies::options(frame);
    if (!answer)
        return;
    // Before the first answer the controls show the initial options: a field the controller
    // leaves out (0xFF) keeps what is shown.
    const bool arrivedBefore = options_.arrived(kOptionsKey);
    // Starts from the initial options on a first answer and then overwrites only the fields that
    // carry a usable value. If the first answer has no frequency, or 20, the frequency stays 1; on
    // a later answer it keeps the value already in the record.
    const auto fill = [&answer, arrivedBefore](central_frames::Options& options) {
        if (!arrivedBefore)
            options = kInitialOptions;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const auto& value = (*answer)[i];
            const bool frequencyOutOfRange = i == std::size_t(Option::Frequency) && value &&
                                             (*value < kLowestFrequency || *value > kHighestFrequency);
            if (value && !frequencyOutOfRange)
                options[i] = *value;
        }
    };
    using Rule = RecordRule<int, central_frames::Options>;
    // Byte 5 is 1 in the frames writeOptions() builds, while readOptions() does not set it, so it
    // separates the echo of a write from the answer to a read.
    const Rule::Answer kind = quint8(frame.at(5)) == 1 ? Rule::Answer::WriteEcho : Rule::Answer::Read;
    if (options_.receive(kOptionsKey, fill, kind))
        emit optionsChanged();
}

void CentralControlEditor::linkLost()
{
    // Only the options record is told; the selected code and the cheer and boo flags stay as they
    // are.
    options_.linkLost();
}
