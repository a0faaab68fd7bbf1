#pragma once
#include "controls/dlg_base.h"
#include "tessary/fixture/fixture_definition.h"

class CMyEdit;
class CMyNumericEdit;
class QComboBox;
class QGridLayout;
class QLineEdit;
class TessaryPrompts;

// The fixture's header values. The controls hold them; they go into the record only when
// saving and come from it after New and Open.
class CDlgLightConfiguration : public CDlgBase {
    Q_OBJECT
public:
    CDlgLightConfiguration(FixtureDefinition* record, TessaryPrompts& prompts, QWidget* parent = nullptr);

    void loadFromRecord();
    void storeToRecord();
    // The header values as the controls hold them, into any record.
    void storeInto(FixtureDefinition& record) const;

    // The controls, by their dialog numbers, for the editors' tests and keyboard order.
    QLineEdit* modelBox() const { return model_; }
    CMyNumericEdit* versionBox() const { return version_; }
    QLineEdit* manufacturerBox() const { return manufacturer_; }
    QComboBox* lampTypeList() const { return lampType_; }
    CMyNumericEdit* channelCountBox() const { return channelCount_; }
    QComboBox* speedStyleList() const { return speedStyle_; }
    CMyNumericEdit* panAngleBox() const { return panAngle_; }
    CMyEdit* panSpeedBox() const { return panSpeed_; }
    CMyNumericEdit* tiltAngleBox() const { return tiltAngle_; }
    CMyEdit* tiltSpeedBox() const { return tiltSpeed_; }
    QComboBox* beamCountList() const { return beamCount_; }
    CMyNumericEdit* beamAngleBox(int beam) const { return beamAngle_[beam - 1]; }
    QComboBox* beamTypeList(int beam) const { return beamType_[beam - 1]; }

signals:
    // A valid channel count (1..50) that the channel page should show.
    void channelCountChosen(int count);

private:
    CMyNumericEdit* numberBox(int id, float minimum, float maximum);
    QWidget* withSpin(CMyNumericEdit* box, int spinId);
    QComboBox* list(int id, const QStringList& items);
    void enableBeamRows();
    void reportChannelCount();

    FixtureDefinition* record_;
    QLineEdit* model_;
    CMyNumericEdit* version_;
    QLineEdit* manufacturer_;
    QComboBox* lampType_;
    CMyNumericEdit* channelCount_;
    QComboBox* speedStyle_;
    CMyNumericEdit* panAngle_;
    CMyEdit* panSpeed_;
    CMyNumericEdit* tiltAngle_;
    CMyEdit* tiltSpeed_;
    QComboBox* beamCount_;
    CMyNumericEdit* beamAngle_[3];
    QComboBox* beamType_[3];
    QWidget* beamRow_[3][2];
};
