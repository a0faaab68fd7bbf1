#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/page/record_rule.h"
#include "vantor/rdm/rdm_parameters.h"

#include <QDialog>

#include <optional>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "RDM配置": one fixture's device information, start address, device status and, behind
// "高级设置>>", its display orientation, pan/tilt motor mode and channel mode. Every value comes
// from the fixture's answer to a read and is written only once it has come; answers count only
// for the fixture and parameter on show.
class CDlgRdmConfiguration : public QDialog {
    Q_OBJECT
public:
    CDlgRdmConfiguration(PageContext& context, QWidget* parent = nullptr);
    ~CDlgRdmConfiguration() override;

    // The fixture to show; the one shown before it is switched off once this one is on.
    void prepare(const RdmUid& uid, const QString& model);
    // Opens it modal (without a nested loop; the page's event loop keeps going).
    void openFor(const RdmUid& uid, const QString& model);

    bool expanded() const;
    void setExpanded(bool on);
    const RdmUid& uid() const { return uid_; }

    QLineEdit* startAddressBox() const { return address_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* expandButton() const { return expand_; }
    QPushButton* factoryResetButton() const { return factoryReset_; }
    QComboBox* statusCombo() const { return status_; }
    QComboBox* orientationCombo() const { return orientation_; }
    QComboBox* panDirectionCombo() const { return panDirection_; }
    QComboBox* panRangeCombo() const { return panRange_; }
    QComboBox* tiltDirectionCombo() const { return tiltDirection_; }
    QComboBox* tiltRangeCombo() const { return tiltRange_; }
    QComboBox* channelModeCombo() const { return channelMode_; }
    // The read-only information boxes, top to bottom.
    QString informationText(int row) const;

    // "编辑" / "写入".
    void editOrWriteAddress();

signals:
    // A start address the installer wrote (the page remembers it for the controller's answer).
    void startAddressWritten(const RdmUid& uid, int address);

private:
    using Key = std::pair<RdmUid, std::uint8_t>;
    using Rule = RecordRule<Key, QByteArray>;

    Key key(RdmParameter code) const { return {uid_, std::uint8_t(code)}; }
    void answered(const QByteArray& frame);
    void showInformation(const QByteArray& data);
    void showMotor(const QByteArray& data);
    void sendStatus(const RdmUid& uid, bool on);
    void statusChosen(int index);
    void motorChosen();
    void writeOne(RdmParameter code, int value);
    void factoryReset();
    void readAdvanced();
    void setAnswerControlsWaiting();

    PageContext& context_;
    Rule rule_;
    RdmUid uid_{};
    std::optional<RdmUid> previous_;
    bool statusOn_ = false;
    bool filling_ = false;

    QGroupBox* left_;
    QGroupBox* right_;
    QLabel* uidText_;
    QLabel* modelText_;
    QLineEdit* info_[8];
    QLineEdit* address_;
    QComboBox* status_;
    QPushButton* edit_;
    QPushButton* refresh_;
    QPushButton* expand_;
    QComboBox* workMode_;
    QComboBox* orientation_;
    QComboBox* resetForm_;
    QPushButton* factoryReset_;
    QComboBox* panDirection_;
    QComboBox* panRange_;
    QComboBox* tiltDirection_;
    QComboBox* tiltRange_;
    QComboBox* channelMode_;
    QPushButton* rightRefresh_;
};
