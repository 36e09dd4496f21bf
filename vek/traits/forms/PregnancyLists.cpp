#include "vek/traits/forms/PregnancyLists.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/PregnancyReports.h"
#include "vek/traits/forms/AnimalListReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The listings' bands: title, column heads, details and the page furniture.
void ListingBands(T_StdListingForm &Form)
{
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Form.Footer, Form.PdkFooter, Form.QRGroup2,
                                                                      Form.PdkGroup, Form.ProjectHeader,
                                                                      Form.ProjectFooter, Form.Summary})
        band->SetEnabled(false);
    Form.TradingName->SetCaption(MultiClient::GetCurrentClientName());
    Form.TradingName->SetEnabled(true);
}

struct TColumn {
    const char *Name, *Caption, *Field; // no field: a label filled before the row prints
    int Width;
};

// The heads and cells of the columns from the left; the labels of the computed ones by name.
QMap<QString, TQRLabel *> AddColumns(T_StdListingForm &Form, std::initializer_list<TColumn> Columns)
{
    QMap<QString, TQRLabel *> labels;
    int left = 0;
    for (const TColumn &c : Columns) {
        TQRLabel *head = T_StdListingForm::AddLabel(Form.ColHead, S("lbl") + S(c.Name), S(c.Caption), left, 3, c.Width);
        QFont bold = head->Font();
        bold.setBold(true);
        head->SetFont(bold);
        if (c.Field)
            T_StdListingForm::AddDBText(Form.Details, S("txt") + S(c.Name), S(c.Field), left, 1, c.Width);
        else
            labels.insert(S(c.Name), T_StdListingForm::AddLabel(Form.Details, S(c.Name), QString(), left, 1, c.Width));
        left += c.Width + 4;
    }
    return labels;
}

bool IsNull(TDataSet *D, const char *Name)
{
    const TField *f = D->FindField(S(Name));
    return !f || f->IsNull();
}

// Previews the listing once its query is open, or shows the note when no row passes its filter.
void PreviewOrNote(T_StdListingForm &Form)
{
    const auto close = qScopeGuard([&] { Form.Qry->Close(); });
    if (Form.Qry->IsEmpty()) {
        VekMessage::ShowMessageBox(Form.Caption(), S("Please Note"), AnimalListReports::NoRecordsText, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    Form.QR.Preview();
}

} // namespace

// ---- The selector

TfmSAPregListSelect::TfmSAPregListSelect(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmSAPregListSelect"));
    setWindowTitle(S("Pregnancy Reports"));
    cbReportList->clear();
    cbReportList->addItems({S("Pregnant Animals List"), S("Pregnancy Test Results")});
    GroupBox3->setTitle(S(" Step &3 : Select Report Date "));
    gbDateSel->hide();
    nbReportDate = new QStackedWidget(GroupBox3);
    nbReportDate->setObjectName(S("nbReportDate"));
    auto *datePage = new QWidget(nbReportDate);
    auto *datePageLayout = new QVBoxLayout(datePage);
    auto *dateRow = new QHBoxLayout;
    datePageLayout->addLayout(dateRow);
    datePageLayout->addStretch();
    auto *dateLabel = new QLabel(S("&Date :"), datePage);
    edReportDate = TraitValueEditors::NewDateEdit(datePage);
    edReportDate->setObjectName(S("edReportDate"));
    dateLabel->setBuddy(edReportDate);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(edReportDate);
    dateRow->addStretch();
    nbReportDate->addWidget(datePage);
    // The period of the test results: the base's date panel moves into the step.
    auto *rangePage = new QWidget(nbReportDate);
    DatePanel1->setParent(rangePage);
    auto *rangeLayout = new QVBoxLayout(rangePage);
    rangeLayout->addWidget(DatePanel1);
    rangeLayout->addStretch();
    nbReportDate->addWidget(rangePage);
    auto *options = new QVBoxLayout(GroupBox3);
    options->addWidget(nbReportDate);
    options->addStretch();
}

void TfmSAPregListSelect::FormCreate()
{
    TfmSARepSel::FormCreate();
    ReportDate = SysUtils::DateOf(dbUtil::GetCurrentDateTime());
    edReportDate->setDate(SysUtils::DateTimeToQDate(ReportDate));
    ReportTitle->setText(windowTitle());
}

void TfmSAPregListSelect::cbReportListChange()
{
    const bool first = cbReportList->currentIndex() <= 0;
    TheStory->setText(first ? S("This report shows which animals are pregnant at the date you have selected.")
                            : S("This report will list pregnancy test results between the dates you have selected."));
    nbReportDate->setCurrentIndex(first ? 0 : 1);
    TfmSARepSel::cbReportListChange();
}

void TfmSAPregListSelect::btnGenerateReportClick()
{
    TfmSARepSel::btnGenerateReportClick();
    QStringList ids;
    for (const TSelectedAnimal &a : SelectedAnimals)
        ids << a.AnimalID;
    if (cbReportList->currentIndex() <= 0) {
        ReportDate = SysUtils::DateOf(SysUtils::QDateToDateTime(edReportDate->date()));
        PregnancyLists::PreviewPregnantAnimalsList(ids, ReportDate);
    } else
        PregnancyLists::PreviewPregnancyTestResults(ids, DatePanel1->FromDate(), DatePanel1->ToDate());
}

// ---- Pregnant animals at a date

TfmSAPregList::TfmSAPregList() : T_StdListingForm(S("Pregnant Animals List"))
{
    ListingBands(*this);
    QR.SetOrientation(poLandscape);
    const QMap<QString, TQRLabel *> labels =
        AddColumns(*this, {{"VisualID", "Dam Ear Tag", "VisualID", 110},
                           {"TheDate", "Pregnancy Test Date", "TheDate", 120},
                           {"MatingSeason", "Reproductive Season", "MatingSeason", 150},
                           {"Embryo", "Embryos", "Embryo", 60},
                           {"PBG", "Predicted Birth Group", nullptr, 130},
                           {"PredictedBirthDate", "Predicted Birth Date", "PredictedBirthDate", 120},
                           {"Comment", "Comment", nullptr, 130}});
    lblPBG = labels.value(S("PBG"));
    lblComment = labels.value(S("Comment"));
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblPBG->SetCaption(PregnancyReports::BirthGroupLetter(Qry->FieldByName(S("PBG"))->AsVariant()));
        lblComment->SetCaption(IsNull(Qry, "PredictedBirthDate") ? S("Birth Date Unknown") : QString());
    };
}

void TfmSAPregList::TitleBeforePrint(TQRCustomBand *, bool &)
{
    QRTitle->SetCaption(QStringLiteral("%1 as at %2").arg(Caption(), SysUtils::DateToStr(ReportDate)));
}

void TfmSAPregList::FormCreate()
{
    T_StdListingForm::FormCreate();
    Qry->SetSQL(PregnancyReports::PregnantAnimalsSQL(AppContext::CurrentClientID));
    // A dam once for each positive test up to the date whose birth has not come yet.
    Qry->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
        Accept = AnimalIDs.contains(D->FieldByName(S("AnimalID"))->AsString()) &&
                 (IsNull(D, "PredictedBirthDate") || D->FieldByName(S("PredictedBirthDate"))->AsDateTime() > ReportDate);
    };
    Qry->SetFiltered(true);
}

// ---- Test results of a period

TfmSAPregTestList::TfmSAPregTestList() : T_StdListingForm(S("Pregnancy Test Results"))
{
    ListingBands(*this);
    QR.SetOrientation(poLandscape);
    const QMap<QString, TQRLabel *> labels = AddColumns(*this, {{"VisualID", "Dam Ear Tag", "VisualID", 110},
                                                                {"MatingDate", "Mating Date", nullptr, 100},
                                                                {"TheDate", "Pregnancy Test Date", "TheDate", 120},
                                                                {"SireVID", "Sire Ear Tag", nullptr, 110},
                                                                {"MatingType", "Mating Type", nullptr, 160},
                                                                {"Embryo", "Embryos", "Embryo", 60},
                                                                {"Pregnant", "Pregnant", nullptr, 70},
                                                                {"MobCode", "Mob Code", "MobCode", 160}});
    lblMatingDate = labels.value(S("MatingDate"));
    lblSireVID = labels.value(S("SireVID"));
    lblMatingType = labels.value(S("MatingType"));
    lblPregnant = labels.value(S("Pregnant"));
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        PregnancyReports::TDamMating m;
        if (!IsNull(Qry, "MatingSeason"))
            m = PregnancyReports::FindDamMating(AppContext::CurrentClientID, Qry->FieldByName(S("MatingID"))->AsInteger(),
                                                Qry->FieldByName(S("AnimalID"))->AsInteger());
        lblMatingDate->SetCaption(m.TheDate);
        lblSireVID->SetCaption(m.SireVID);
        lblMatingType->SetCaption(m.Found ? m.MatingType : S("Mating Record not Found"));
        lblPregnant->SetCaption(AnimalCodes::YesNoText(Qry->FieldByName(S("Pregnant"))->AsInteger() != 0));
    };
    Qry->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
        Accept = AnimalIDs.contains(D->FieldByName(S("AnimalID"))->AsString());
    };
}

namespace PregnancyLists {

void ShowPregnancyReports(int ShowTag)
{
    const std::unique_ptr<TfmSAPregListSelect> form = TfmSARepSel::Create<TfmSAPregListSelect>();
    form->ShowAnimalsItem = form->ShowItem(ShowTag);
    KeyForms::ShowModal(form.get());
}

void PreviewPregnantAnimalsList(const QStringList &AnimalIDs, TDateTime ADate)
{
    auto form = T_StdListingForm::Create<TfmSAPregList>();
    form->AnimalIDs = PregnancyReports::IDSet(AnimalIDs);
    form->ReportDate = SysUtils::DateOf(ADate);
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        form->Qry->ParamByName(S("ADate")).SetAsDateTime(form->ReportDate);
        dbUtil::SafeOpenDataset(form->Qry);
    }
    if (form->Qry->Active())
        PreviewOrNote(*form);
}

void PreviewPregnancyTestResults(const QStringList &AnimalIDs, TDateTime FromDate, TDateTime ToDate)
{
    auto form = T_StdListingForm::Create<TfmSAPregTestList>();
    form->AnimalIDs = PregnancyReports::IDSet(AnimalIDs);
    const QString title = QStringLiteral("%1 for the Period %2 to %3")
                              .arg(form->Caption(), SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate));
    form->QRTitle->SetCaption(title);
    form->Qry->SetSQL(PregnancyReports::PregnancyTestResultsSQL());
    form->Qry->ParamByName(S("AStart")).SetAsDateTime(FromDate);
    form->Qry->ParamByName(S("AEnd")).SetAsDateTime(ToDate);
    form->Qry->SetFiltered(true);
    {
        // Opened directly: a failure reaches the selector's caller.
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        form->Qry->Open();
    }
    PreviewOrNote(*form);
}

} // namespace PregnancyLists
