#pragma once
// The stock advice notice of one livestock job (Tls_SANRecs): the notice row on the General page with its stock or
// brands details, its transport lines and other charges in grids, Save and Cancel. The notice is made when the
// dialog opens (outside any job transaction); Cancel deletes a notice it made and puts an edited one back.

#include "platform/rtl/SysUtils.h"
#include "vek/advices/SANRecs.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TDBGrid;
class TDataSource;
class TovQuery;
class TwwDBComboBox;

class Tls_SANRecs : public T_KeyForm {
    Q_OBJECT
public:
    explicit Tls_SANRecs(QWidget *Parent = nullptr);
    ~Tls_SANRecs() override;

    // Opening, steps 1 to 14: the lists, the notice (made when the job has none), the rows and snapshots.
    void Prepare(int JobNo, int SANType, TDateTime JobDate);
    void FillLists();
    // Save and Close: True when the dialog may close (the notice and the statistics written).
    bool SaveClick();
    void CancelClick();
    void ShowSANNumber();
    // The herd of the job's stock (client-company mode, types 6 and 7), empty otherwise.
    QString GetCurrentHerdID();
    // Types 6 and 7: the herd may be changed only while the wizard runs, with write right, on a live notice.
    void SetConsigneesEnabled();
    // Re-use of a cancelled notice's number (client-company mode).
    void ReUseClick();
    // Cancel: an edited notice put back from its snapshots, a new one deleted.
    void reject() override;

    int JobNo = 0;
    int SANType = 0;
    TDateTime JobDate = 0;
    int SANID = 0;
    bool Existing = false;
    bool Loading = false;
    bool Modified = false;
    bool ViewMode = false;
    bool ClientCompany = false;
    bool WizardRunning = false;
    int PrevWizardSANID = -1;
    QString NationalLivestockNumber; // the box's text after a save

    QLabel *lblTitle = nullptr;
    QLabel *lblSANNo = nullptr;
    QLabel *lblCancelled = nullptr;
    QTabWidget *pcSAN = nullptr;
    QComboBox *cbStation = nullptr;
    QLineEdit *edStation = nullptr;
    QLabel *lblDate = nullptr;
    QLineEdit *edTime = nullptr;
    QLabel *lblConsignee = nullptr;
    TwwDBComboBox *cbConsignee = nullptr;
    QLabel *lblAgent = nullptr;
    TwwDBComboBox *cbAgent = nullptr;
    QLineEdit *edWaybill = nullptr;
    QLineEdit *edVendorDEC = nullptr;
    QLabel *lblNLN = nullptr;
    QLineEdit *edNLN = nullptr;
    QLabel *lblOtherSMA = nullptr;
    QLineEdit *edOtherSMA = nullptr;
    QLabel *lblTotalDOA = nullptr;
    QLineEdit *edTotalDOA = nullptr;
    QCheckBox *chkTravelledWell = nullptr;
    QLabel *lblNotes = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    QStackedWidget *nbDetails = nullptr;
    QLineEdit *edPregTested = nullptr, *edSpeyed = nullptr, *edHorned = nullptr, *edEntires = nullptr;
    QLineEdit *edBrands = nullptr, *edOtherBrands = nullptr, *edStrangers = nullptr;
    TDBGrid *grdTransport = nullptr;
    TDBGrid *grdCharges = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btUpdateLists = nullptr;
    QPushButton *btReUse = nullptr;
    QMenu *pmUpdateLists = nullptr;

    std::unique_ptr<TovQuery> Transport, Charges, Decl;

private:
    void LoadNotice();
    void PostNotice();
    void SetupGrids();
    void UpdateListsClick(int Item);
    void ConsigneeChanged();
    int StationID() const;
    std::unique_ptr<TDataSource> FTransportSource, FChargesSource;
    SANRecs::TNoticeSnapshots FSnapshots;
    TDateTime FEmailDate = 0;
    bool FDone = false;
};

namespace LSSANRecs {

// The dialog for the job; True when closed with Save (or Close View Mode).
bool ShowSANForJob(int JobNo, int SANType, TDateTime JobDate);
// The same, handing back the National Livestock Number box's trimmed text after a save.
bool ShowSANForJobEx(int JobNo, int SANType, QString &NationalLivestockNumber, TDateTime JobDate);

} // namespace LSSANRecs
