#pragma once
#include "vantor/figure/figure_geometry.h"
#include "vantor/figure/figure_numbers.h"
#include "vantor/model/table_records.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include "common/scheduler.h"

#include <QString>

#include <map>
#include <optional>

class CDlgPageShowGraph;
class CMyNumericEdit;
class QComboBox;
class QLabel;
class QPushButton;

// The figure dialog: shows a motion or gradient figure the controller holds, lets the installer
// reshape, zoom and turn it, and saves it to the PC and to the controller.
class CDlgShowGraph : public CDlgBase {
    Q_OBJECT
public:
    CDlgShowGraph(PageContext& context, FigureTable table, int mode, int number, QWidget* parent = nullptr);
    ~CDlgShowGraph() override;

    // "保存".
    void save();

    FigureTable table() const { return table_; }
    int number() const { return number_; }
    const figure_geometry::Shape& shape() const { return shape_; }
    QString name() const { return name_; }
    CDlgPageShowGraph* canvas() const { return canvas_; }
    QPushButton* zoomInButton() const { return zoomIn_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QPushButton* rotateButton() const { return rotate_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* saveButton() const { return save_; }
    CMyNumericEdit* angleEdit() const { return angle_; }
    QComboBox* sampleCountCombo() const { return samples_; }

protected:
    // Each showing asks the controller for the figure.
    void showEvent(QShowEvent* event) override;

private:
    void receiveFigure(const QByteArray& frame);
    void changed();
    int sampleCount() const;
    // The number to save under; nothing when the names it needs could not be read.
    std::optional<int> chooseNumber();
    figure_numbers::Choice currentChoice() const;
    void lookUpNext();
    void stopLookUp();

    PageContext& context_;
    FigureTable table_;
    int mode_;
    int number_;
    figure_geometry::Shape shape_;
    QString name_;
    CDlgPageShowGraph* canvas_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* rotate_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* save_ = nullptr;
    CMyNumericEdit* angle_ = nullptr;
    QComboBox* samples_ = nullptr;
    QLabel* nameLabel_ = nullptr;

    // The name look-up before a free number is chosen.
    struct LookUp {
        bool running = false;
        std::optional<int> awaited;
        std::optional<int> found;
        Scheduler::TimerId timer = 0;
        std::map<int, QString> learned;
    } lookUp_;
};

// What the motion tab's "动作图形" and the RGB tabs' "渐变类型" call: opens the figure dialog for
// `number` of `table` in program mode `mode`, modally.
void openFigureDialog(PageContext& context, FigureTable table, int mode, int number, QWidget* parent);
