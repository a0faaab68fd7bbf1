#pragma once
#include "vantor/page/page_context.h"
#include "vantor/page/record_rule.h"
#include "vantor/sound/sound_frames.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QSlider;

// "设置": the return delay, skip acceleration and (hidden) frame count of one sound program,
// read when the dialog opens and written whole on every released trackbar or Enter in a box.
class CDlgSoundControlSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 100;

    CDlgSoundControlSetting(PageContext& context, QWidget* parent = nullptr);
    ~CDlgSoundControlSetting() override;

    // Caption and read for `program`, then modal until closed.
    void openFor(int program);
    // What openFor does before it runs modally (tests show the dialog themselves).
    void start(int program);

    QSlider* frameCountSlider() const { return frameCount_; }
    QSlider* delaySlider() const { return delay_; }
    QSlider* skipSlider() const { return skip_; }
    QLineEdit* frameCountBox() const { return frameCountBox_; }
    QLineEdit* delayBox() const { return delayBox_; }
    QLineEdit* skipBox() const { return skipBox_; }

protected:
    void done(int result) override;
    void hideEvent(QHideEvent* event) override;

private:
    void receive(const QByteArray& frame);
    void write();
    void showSettings(const sound_frames::Settings& settings);
    void bind(QSlider* slider, QLineEdit* box);

    PageContext& context_;
    int program_ = 0;
    RecordRule<int, sound_frames::Settings> record_;
    QSlider* frameCount_ = nullptr;
    QSlider* delay_ = nullptr;
    QSlider* skip_ = nullptr;
    QLineEdit* frameCountBox_ = nullptr;
    QLineEdit* delayBox_ = nullptr;
    QLineEdit* skipBox_ = nullptr;
};
