#include "vek/traits/forms/MissingInfoReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

const char *const kCaption = "Individual Animal with Missing Information";

TQRLabel *Heading(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, 3, Width);
    QFont bold = l->Font();
    bold.setBold(true);
    l->SetFont(bold);
    return l;
}

// Title, column heads, details and the page furniture; the three identity columns' heads.
void MissingBands(T_StdListingForm &Form)
{
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Form.Footer, Form.PdkFooter, Form.QRGroup2,
                                                                      Form.PdkGroup, Form.ProjectHeader,
                                                                      Form.ProjectFooter, Form.Summary})
        band->SetEnabled(false);
    Form.TradingName->SetCaption(MultiClient::GetCurrentClientName());
    Form.TradingName->SetEnabled(true);
    Form.QRTitle->SetCaption(Form.Caption());
    Heading(Form.ColHead, S("lblVisualID"), S("Visual ID"), 0, 120);
    Heading(Form.ColHead, S("lblElectronicID"), S("Electronic ID"), 124, 150);
    Heading(Form.ColHead, S("lblMobCode"), S("Mob Code"), 278, 150);
}

QPushButton *Button(QWidget *Parent, const char *Name, const char *Caption, int Tag)
{
    auto *b = new QPushButton(S(Caption), Parent);
    b->setObjectName(S(Name));
    b->setProperty("Tag", Tag);
    return b;
}

} // namespace

TfmMissingTraitsSelect::TfmMissingTraitsSelect(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmMissingTraitsSelect"));
    setWindowTitle(S("Individual Animals with Missing Information"));
    btnGenerateReport->setText(S("&Generate List"));
    gbReports->hide();
    gbDateSel->hide();
    gbAnimals->setTitle(S("Step &1 : Select Animals to include in the Report"));
    GroupBox3->setTitle(S(" Step &2 : Select Other Traits and Animal Details "));
    lbxFixedInfo = new QListWidget(GroupBox3);
    lbxFixedInfo->setObjectName(S("lbxFixedInfo"));
    lbxFixedInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnFixedSelectAll = Button(GroupBox3, "btnFixedSelectAll", "Select All", 0);
    btnFixedSelNone = Button(GroupBox3, "btnFixedSelNone", "De-Select All", 1);
    btnFixedInvert = Button(GroupBox3, "btnFixedInvert", "Invert Selections", 2);
    auto *style = new QGroupBox(S("Report Style "), GroupBox3);
    style->setObjectName(S("rgReportStyle"));
    rbGroupByVisualID = new QRadioButton(S("Group by Visual ID"), style);
    rbGroupByVisualID->setObjectName(S("rbGroupByVisualID"));
    rbGroupByTraitName = new QRadioButton(S("Group by Trait Name"), style);
    rbGroupByTraitName->setObjectName(S("rbGroupByTraitName"));
    rbGroupByVisualID->setChecked(true);
    auto *styleRow = new QHBoxLayout(style);
    styleRow->addWidget(rbGroupByVisualID);
    styleRow->addWidget(rbGroupByTraitName);
    auto *step = new QVBoxLayout(GroupBox3);
    step->addWidget(lbxFixedInfo, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnFixedSelectAll, btnFixedSelNone, btnFixedInvert}) {
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { SelectListItems(b->property("Tag").toInt(), lbxFixedInfo); });
    }
    step->addLayout(buttons);
    step->addWidget(style);
}

void TfmMissingTraitsSelect::FormCreate()
{
    TfmSARepSel::FormCreate();
    ReportTitle->setText(windowTitle());
    Offered = MissingInformation::OfferedDetails();
    lbxFixedInfo->clear();
    for (const MissingInformation::TDetail &d : Offered)
        lbxFixedInfo->addItem(d.Caption);
    lbxFixedInfo->clearSelection();
}

void TfmMissingTraitsSelect::cbReportListChange()
{
    // One report: the title is the window's.
    TfmSARepSel::cbReportListChange();
    ReportTitle->setText(windowTitle());
}

QList<MissingInformation::TDetail> TfmMissingTraitsSelect::ChosenDetails() const
{
    QList<MissingInformation::TDetail> chosen;
    for (int row = 0; row < lbxFixedInfo->count() && row < Offered.size(); ++row)
        if (lbxFixedInfo->item(row)->isSelected())
            chosen << Offered[row];
    return chosen;
}

void TfmMissingTraitsSelect::btnGenerateReportClick()
{
    if (lbxAnimals->count() == 0) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("Please select at least one Animal before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::ResetBusyCursor(); });
    const QList<MissingInformation::TDetail> chosen = ChosenDetails();
    const QString sql = MissingInformation::AnimalsSQL(GetSelectedAnimalIDs(true));
    if (rbGroupByVisualID->isChecked())
        MissingInfoReports::ShowMissingByAnimalReport(sql, chosen);
    else
        MissingInfoReports::ShowMissingByDetailReport(sql, chosen);
}

TfmMissingByAnimalReport::TfmMissingByAnimalReport() : T_StdListingForm(S(kCaption))
{
    MissingBands(*this);
    Heading(ColHead, S("lblMissing"), S("Missing Traits"), 432, 300);
    AddDBText(Details, S("txtVisualID"), S("VisualID"), 0, 1, 120);
    AddDBText(Details, S("txtElectronicID"), S("ElectronicID"), 124, 1, 150);
    AddDBText(Details, S("txtMobCode"), S("MobCode"), 278, 1, 150);
    memMissing = new TQRMemo(Details, S("memMissing"));
    memMissing->SetBounds(432, 1, 300, 17);
    memMissing->SetAutoStretch(true);
    memMissing->SetWordWrap(true);
    // An animal prints only when it lacks one of the chosen details.
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        memMissing->SetLines(MissingInformation::MissingCaptions(Qry, Chosen));
        Print = !memMissing->Lines().isEmpty();
    };
}

TfmMissingByDetailReport::TfmMissingByDetailReport() : T_StdListingForm(S(kCaption))
{
    MissingBands(*this);
    // No dataset of the report's own: the writer opens the query once per detail.
    QR.SetDataSet(nullptr);
    Details->SetEnabled(false);
    DetailHeader = new TQRBand(&QR, rbSubDetail, S("DetailHeader"));
    DetailHeader->SetHeight(24);
    lblDetail = AddLabel(DetailHeader, S("lblDetail"), QString(), 0, 4, 400);
    QFont bold = lblDetail->Font();
    bold.setBold(true);
    lblDetail->SetFont(bold);
    ListBand = new TQRBand(&QR, rbSubDetail, S("ListBand"));
    ListBand->SetHeight(19);
    lblVisualID = AddLabel(ListBand, S("lblListVisualID"), QString(), 0, 1, 120);
    lblElectronicID = AddLabel(ListBand, S("lblListElectronicID"), QString(), 124, 1, 150);
    lblMobCode = AddLabel(ListBand, S("lblListMobCode"), QString(), 278, 1, 150);
    QR.BandWriter = [this](TQuickRep *) {
        for (qsizetype at = Chosen.size() - 1; at >= 0; --at) {
            const MissingInformation::TDetail &d = Chosen[at];
            Qry->Close();
            Qry->SetSQL(MissingInformation::LackingSQL(SQL, d));
            dbUtil::SafeOpenDataset(Qry);
            if (!Qry->Active() || Qry->Eof())
                continue;
            lblDetail->SetCaption(d.Caption + S(" Missing"));
            QR.PrintBand(DetailHeader);
            for (; !Qry->Eof(); Qry->Next()) {
                lblVisualID->SetCaption(Qry->FieldByName(S("VisualID"))->AsString());
                lblElectronicID->SetCaption(Qry->FieldByName(S("ElectronicID"))->AsString());
                lblMobCode->SetCaption(Qry->FieldByName(S("MobCode"))->AsString());
                QR.PrintBand(ListBand);
            }
        }
        Global::ResetBusyCursor();
    };
}

namespace MissingInfoReports {

void ShowMissingInformationReports(int ShowTag)
{
    const std::unique_ptr<TfmMissingTraitsSelect> form = TfmSARepSel::Create<TfmMissingTraitsSelect>();
    form->ShowAnimalsItem = form->ShowItem(ShowTag);
    KeyForms::ShowModal(form.get());
}

void ShowMissingByAnimalReport(const QString &SQL, const QList<MissingInformation::TDetail> &Details)
{
    auto form = T_StdListingForm::Create<TfmMissingByAnimalReport>();
    form->Chosen = Details;
    form->Qry->SetSQL(SQL + S("ORDER BY VisualID"));
    dbUtil::SafeOpenDataset(form->Qry);
    if (!form->Qry->Active())
        return;
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    Global::ResetBusyCursor();
    form->QR.Preview();
}

void ShowMissingByDetailReport(const QString &SQL, const QList<MissingInformation::TDetail> &Details)
{
    auto form = T_StdListingForm::Create<TfmMissingByDetailReport>();
    form->SQL = SQL;
    form->Chosen = Details;
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::ResetBusyCursor(); });
    form->QR.Preview();
}

} // namespace MissingInfoReports
