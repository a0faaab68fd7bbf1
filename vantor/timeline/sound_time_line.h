#pragma once
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QObject>

#include <array>
#include <optional>
#include <vector>

// Where the sound page puts the sound family's frames; the time line only says what changed.
class SoundTimeLineSender {
public:
    virtual ~SoundTimeLineSender() = default;
    // The master row's slices, after any change to them.
    virtual void sendSlices(int mode, const TimeLineRow& master) = 0;
    // Every group's slice flags, after a flag changed.
    virtual void sendSliceFlags(int mode, const std::array<TimeLineRow, time_line::kRows>& rows) = 0;
};

// The time line in sound mode: consecutive slices on the master row, mirrored on every group
// row; each group says per slice whether it plays the scene effect (flag 1) or its edited one.
class SoundTimeLine : public QObject, public TimeLineInput {
    Q_OBJECT
public:
    static constexpr int kMaxSlices = 20;

    SoundTimeLine(TimeLineModel& model, SoundTimeLineSender& sender, QObject* parent = nullptr);

    const TimeLineModel& model() const { return model_; }
    int mode() const { return mode_; }
    // A new mode empties every row at once.
    void setMode(int mode);

    // Answers, decoded by the sound page: the first slice's start and each slice's length;
    // the flags per slice and group (true = scene effect).
    void receiveSlices(int firstStart, const std::vector<int>& lengths);
    void receiveSliceFlags(const std::array<std::array<bool, kMaxSlices>, time_line::kGroupRows>& sceneEffect);

    drag_rules::Hit hitAt(int row, int x) const override;
    void press(int row, int x) override;
    void dragTo(int x) override;
    void release() override;

    // Unread: the mode's slices (or, for what sends them, its flags) have not been answered; a
    // write then would replace the whole program with what little is shown.
    enum class Refusal { None, NoMode, Full, AtLatest, NotLast, NoSlice, Unread };
    bool slicesKnown() const { return slicesKnown_; }
    bool flagsKnown() const { return flagsKnown_; }
    // Master menu.
    Refusal addSlice();
    Refusal deleteSlice(int slice);
    Refusal deleteAllSlices();
    // Group menu: the group's slice plays the edited effect (false) or the scene effect (true).
    Refusal setSceneEffect(int group, int slice, bool sceneEffect);

    // The slice (1-based) of the master row at pixel x, 0 if none.
    int sliceAt(int x) const;
    // Selects a slice in a row and in the master row, as a click or a group menu does.
    void selectSlice(int row, int slice);
    // The slice (1-based, 0 if none) a right click at x on `row` opens its menu for; on a group
    // row that is the master row's slice there, which becomes selected.
    int menuSlice(int row, int x);

signals:
    void editFinished(int row);

private:
    struct Drag {
        int slice = 0;  // 0-based
        int anchorX = 0;
        bool changed = false;
    };

    void mirrorToGroups(std::optional<int> newSliceFlag = std::nullopt);
    void sendSlices();

    TimeLineModel& model_;
    SoundTimeLineSender& sender_;
    int mode_ = 0;
    bool slicesKnown_ = false;
    bool flagsKnown_ = false;
    std::optional<Drag> drag_;
};
