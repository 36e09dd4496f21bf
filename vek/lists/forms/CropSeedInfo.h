#pragma once
// "Seed Details": the seed-production details of one sowing line (codes, contract, payments, pollination, the
// paddock's planting splits), edited in the work row of SeedRecsWork that the sowing entry copies into SeedRecs.
// The code checks only warn; OK insists on the key fields and a non-zero area.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <QMap>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TovQuery;
namespace dbDirect {
struct TListItem;
}

namespace CropSeedInfo {

// ---- The rules, apart from the form
// The note for a code field left with Text (empty when it passes): Field is "VarietyCode", "RawSeedLotNo" or
// "Cycle". An empty text is not checked (OK insists on it).
QString CodeNote(const QString &Field, const QString &Text);
// The note for the contract number (empty when it passes); Refocus when the focus goes back to the field.
QString ContractNote(const QString &Text, bool &Refocus);
// The area is refused (with a warning) when a largest area is set and the area is filled and not below it.
bool AreaTooLarge(double Area, double Largest);
// The note of OK (empty when the row may be stored). Values by field name.
QString OKNote(const QMap<QString, QString> &Values);

} // namespace CropSeedInfo

class TfmCropSeedInfo : public T_KeyDlgForm {
    Q_OBJECT
public:
    // Work is the open work table on the row being edited (appended or existing); JobDate the activity's date;
    // EditingJob while an existing job is edited; NewLine shows the area (with its limit Largest, 0 for none).
    TfmCropSeedInfo(TovQuery *Work, TDateTime JobDate, bool EditingJob, bool NewLine, double Largest,
                    QWidget *Parent = nullptr);
    ~TfmCropSeedInfo() override;

    QTabWidget *Pages() const { return FPages; }
    // The control of a field ("VarietyCode", "AnticHarvestDate", "HiveConfigID" ...), nullptr for none.
    QWidget *Control(const QString &Field) const { return FControls.value(Field); }
    QLineEdit *Edit(const QString &Field) const;
    QComboBox *Combo(const QString &Field) const;
    QCheckBox *Check(const QString &Field) const;
    QPushButton *NewPaymentTypeButton() const { return FNewPaymentType; }

    // Leaving a field: the checks and the date arithmetic of that field.
    void FieldExit(const QString &Field);
    // OK: the checks, then the row posted and the dialog closed.
    void btOKClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QLineEdit *AddEdit(QWidget *Page, int Row, const QString &Field, const QString &Caption);
    QComboBox *AddCombo(QWidget *Page, int Row, const QString &Field, const QString &Caption);
    QCheckBox *AddCheck(QWidget *Page, int Row, const QString &Field, const QString &Caption);
    void FillCombos();
    void RefillCombo(const QString &Field, const QString &SQL);
    void RefillCombo(const QString &Field, const QList<dbDirect::TListItem> &Items);
    // The payment types (Base: the base payment types) offered now.
    void RefillPaymentCombo(const QString &Field, bool Base);
    void NewListItem(const QString &Field);
    void LoadControls();
    void CopyControls();
    QMap<QString, QString> Values() const;
    void Note(const QString &Text);

    TovQuery *FWork;
    TDateTime FJobDate;
    bool FEditingJob, FNewLine;
    double FLargest;
    QTabWidget *FPages;
    QMap<QString, QWidget *> FControls;
    QPushButton *FNewPaymentType = nullptr;
};

namespace CropSeedInfo {

// From the sowing entry panel: the work row of the line (a new one when the table is empty), for the crop and
// variety of the sowing.
void ShowSeedDetails(int CropID, int VarietyID);
// From the diary's "Create New Line...": the current work row with the area shown; Area in is the largest allowed
// (0 no limit), out the row's area. False only after Cancel.
bool ShowSeedDetailsForNewLine(int PdkID, int CropID, double &Area);
// The earlier name of the new-line form.
inline bool ShowCropSeedInfo(int PdkID, int CropID, double &Area)
{
    return ShowSeedDetailsForNewLine(PdkID, CropID, Area);
}

} // namespace CropSeedInfo
