/*
 * Lets the user choose animals, predicted birth groups and test dates, then lists the matching
 * pregnancy tests by birth group with a pregnant count for each. The selector turns its choices
 * into AnimalIDs, quoted group letters and two dates for ShowBirthGroupReport. Groups and dates go
 * into the statement, while the animals are applied by a row filter in the listing form, so their
 * set has to be filled before the query opens. GroupPregnant is shared by the group's header,
 * detail and footer handlers, which rely on printing in that order.
 */
#include "vek/traits/forms/BirthGroupReport.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/PregnancyReports.h"
#include "vek/traits/forms/AnimalListReports.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

TQRLabel *Heading(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, 3, Width);
    QFont bold = l->Font();
    bold.setBold(true);
    l->SetFont(bold);
    return l;
}

} // namespace

TfmSAPregTestListSelect::TfmSAPregTestListSelect(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmSAPregTestListSelect"));
    setWindowTitle(S("Pregnancy Test Reports"));
    cbReportList->clear();
    cbReportList->addItem(S("Predicted Birth Groups and Birth Dates"));

    // An inherited group box is taken over, so gbBirthGroups and GroupBox3 are one widget; gbDates
    // below is likewise gbDateSel.
    gbBirthGroups = GroupBox3;
    gbBirthGroups->setTitle(S(" Step &3 : Select Predicted Birth Group(s) "));
    lbxBirthGroups = new QListWidget(gbBirthGroups);
    lbxBirthGroups->setObjectName(S("lbxBirthGroups"));
    lbxBirthGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The first letter of each entry goes to the statement as its group code, so a reworded entry
    // must keep its letter and no two may share one.
    lbxBirthGroups->addItems({S("Early"), S("Middle"), S("Late"), S("Unspecified")});
    (new QVBoxLayout(gbBirthGroups))->addWidget(lbxBirthGroups);

    gbDates = gbDateSel;
    gbDates->setTitle(S(" Step &4 : Select Pregnancy Test Dates "));
    rbDateRange = new QRadioButton(S("Date Range"), gbDates);
    rbDateRange->setObjectName(S("rbDateRange"));
    rbYear = new QRadioButton(S("Year"), gbDates);
    rbYear->setObjectName(S("rbYear"));
    // Checked before the signal is connected, so rbDateTypeClick does not run while lbxYear has
    // yet to be created.
    rbDateRange->setChecked(true);
    lbxYear = new QListWidget(gbDates);
    lbxYear->setObjectName(S("lbxYear"));
    lbxYear->setMaximumHeight(96);
    auto *choice = new QHBoxLayout;
    choice->addWidget(rbDateRange);
    choice->addWidget(rbYear);
    choice->addStretch();
    // The cast is unchecked: the inherited date group must already have a QVBoxLayout. Index 0
    // puts the two buttons above what it holds, and the year list goes below.
    auto *dates = static_cast<QVBoxLayout *>(gbDates->layout());
    dates->insertLayout(0, choice);
    dates->addWidget(lbxYear);
    // A switch toggles both buttons, so the handler runs twice; it only applies the current state
    // and can be repeated freely.
    for (QRadioButton *b : {rbDateRange, rbYear})
        connect(b, &QRadioButton::toggled, this, [this] { rbDateTypeClick(); });
}

void TfmSAPregTestListSelect::FormCreate()
{
    TfmSARepSel::FormCreate();
    ReportTitle->setText(windowTitle());
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(PregnancyReports::SeasonListSQL(), {});
    for (; !q->Eof(); q->Next())
        lbxYear->addItem(q->FieldByName(S("Year"))->AsString());
    // Selects the first season, so Year works without a further click. With no seasons the list
    // stays empty and btnGenerateReportClick asks for a year.
    if (lbxYear->count() > 0)
        lbxYear->setCurrentRow(0);
    TheStory->setText(S("This report lists pregnant animals, that were pregnancy tested between the selected dates, and "
                        "their predicted birth groups and predicted birth dates."));
    // No toggle has reached the handler yet, so this call hides the year list at the start.
    rbDateTypeClick();
}

void TfmSAPregTestListSelect::FormActivate()
{
    TfmSARepSel::FormActivate();
    // Applied again after the inherited handler, so that the visible control still matches the
    // chosen button.
    rbDateTypeClick();
}

void TfmSAPregTestListSelect::rbDateTypeClick()
{
    DatePanel1->setVisible(rbDateRange->isChecked());
    lbxYear->setVisible(rbYear->isChecked());
}

void TfmSAPregTestListSelect::btnGenerateReportClick()
{
    // The inherited handler goes first; SelectedAnimals is read only once it has run.
    TfmSARepSel::btnGenerateReportClick();
    QStringList animals;
    for (const TSelectedAnimal &a : SelectedAnimals)
        animals << a.AnimalID;
    TDateTime from = 0, to = 0;
    if (rbDateRange->isChecked()) {
        from = DatePanel1->FromDate();
        to = DatePanel1->ToDate();
    } else {
        // In Qt the current item need not be a selected one, so both are tested before its text is
        // used.
        if (!lbxYear->currentItem() || !lbxYear->currentItem()->isSelected()) {
            VekMessage::ShowMessageBox(windowTitle(), S("Problem"), QStringLiteral("Plesae select %1 before continuing").arg(S("Year")),
                                       VekMessage::mkError, VekMessage::taCenter);
            return;
        }
        // Sets from and to for the season, so either kind of choice ends in the same pair of
        // dates.
        PregnancyReports::SeasonPeriod(lbxYear->currentItem()->text().toInt(), from, to);
    }
    QStringList groups;
    // No selection means all groups: with nothing marked the loop yields 'E', 'M', 'L' and 'U',
    // with only Late marked just 'L'.
    const bool none = lbxBirthGroups->selectedItems().isEmpty();
    for (int row = 0; row < lbxBirthGroups->count(); ++row)
        if (none || lbxBirthGroups->item(row)->isSelected())
            groups << dbUtil::Quote(lbxBirthGroups->item(row)->text().left(1));
    if (groups.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Problem"), S("Please select Birth Groups before continuing"),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // Index -1, when no entry is chosen, counts as the first report too.
    if (cbReportList->currentIndex() <= 0)
        BirthGroupReport::ShowBirthGroupReport(animals, groups, from, to);
}

TfmSAQMZPregTestList::TfmSAQMZPregTestList() : T_StdListingForm(S("Predicted Birth Group Report - "))
{
    QR.SetOrientation(poLandscape);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band :
         std::initializer_list<TQRCustomBand *>{Footer, QRGroup2, ProjectHeader, ProjectFooter, Summary})
        band->SetEnabled(false);
    TradingName->SetCaption(MultiClient::GetCurrentClientName());
    TradingName->SetEnabled(true);

    // A null Field marks the column worked out per row. It has the single pointer lblPregnant, so
    // a second such column would need one of its own.
    const struct {
        const char *Name, *Caption, *Field;
        int Width;
    } columns[] = {{"VisualID", "Dam Ear Tag", "VisualID", 110},
                   {"MobCode", "Mob Code", "MobCode", 150},
                   {"TheDate", "Pregnancy Test Date", "TheDate", 120},
                   {"Pregnant", "Pregnant", nullptr, 70},
                   {"MatingSeason", "Reproductive Season", "MatingSeason", 150},
                   {"Embryo", "Embryos", "Embryo", 60},
                   {"PredictedBirthDate", "Predicted Birth Date", "PredictedBirthDate", 120}};
    // Columns follow each other with a gap of 4: 0, 114, 268, 392 and so on, the last ending at
    // 684 + 120 = 804. As left is summed up, a width can be changed in the table alone.
    int left = 0;
    for (const auto &c : columns) {
        Heading(ColHead, S("lbl") + S(c.Name), S(c.Caption), left, c.Width);
        if (c.Field)
            AddDBText(Details, S("txt") + S(c.Name), S(c.Field), left, 1, c.Width);
        else
            lblPregnant = AddLabel(Details, S(c.Name), QString(), left, 1, c.Width);
        left += c.Width + 4;
    }
    // Counts while printing: rows with Pregnant 1, 0 and 1 leave GroupPregnant at 2 for the group
    // footer.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const bool pregnant = Qry->FieldByName(S("Pregnant"))->AsInteger() != 0;
        lblPregnant->SetCaption(AnimalCodes::YesNoText(pregnant));
        GroupPregnant += pregnant ? 1 : 0;
    };

    // One group per printed group name: the order key gives each name one value.
    PdkGroup->SetExpression(S("Qry.EXPR1"));
    QRLabel22->SetCaption(S("Predicted Birth Group:"));
    QRLabel22->SetTop(2);
    QRLabel22->SetWidth(150);
    lblGroupName = AddLabel(PdkGroup, S("lblGroupName"), QString(), 154, 2, 200);
    // Sets the count back before the group's first row; without this each footer would include the
    // groups before it.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblGroupName->SetCaption(PregnancyReports::BirthGroupName(Qry->FieldByName(S("PredictedBirthGroup"))->AsVariant()));
        GroupPregnant = 0;
    };
    QRLabel21->SetCaption(S("Total Pregnant :"));
    QRLabel21->SetWidth(110);
    lblGroupPregnant = AddLabel(PdkFooter, S("lblGroupPregnant"), QString(), 114, 4, 60);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) { lblGroupPregnant->SetCaption(QString::number(GroupPregnant)); };

    // Takes effect through SetFiltered in ShowBirthGroupReport. IDs are compared as text, so the
    // set must hold them just as AsString gives them. An empty set lets no row through.
    Qry->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
        Accept = AnimalIDs.contains(D->FieldByName(S("AnimalID"))->AsString());
    };
}

void TfmSAQMZPregTestList::TitleBeforePrint(TQRCustomBand *, bool &)
{
    // Composed when the title prints, because From and To are filled in after the constructor has
    // run.
    QRTitle->SetCaption(
        QStringLiteral("%1 for the Period %2 to %3").arg(Caption(), SysUtils::DateToStr(From), SysUtils::DateToStr(To)));
}

namespace BirthGroupReport {

void ShowPregnancyTestReports(int ShowTag)
{
    const std::unique_ptr<TfmSAPregTestListSelect> form = TfmSARepSel::Create<TfmSAPregTestListSelect>();
    // Set before the modal call, which does not return until the window closes.
    form->ShowAnimalsItem = form->ShowItem(ShowTag);
    KeyForms::ShowModal(form.get());
}

void ShowBirthGroupReport(const QStringList &Animals, const QStringList &Groups, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TfmSAQMZPregTestList>();
    // The row filter reads this set, so it is filled before Open below.
    form->AnimalIDs = PregnancyReports::IDSet(Animals);
    form->From = From;
    form->To = To;
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        form->Qry->SetSQL(PregnancyReports::BirthGroupSQL(Groups, From, To, AppContext::CurrentClientID));
        form->Qry->SetFiltered(true);
        form->Qry->Open();
    }
    // Runs before form is destroyed and covers the early return for an empty result as well as the
    // preview.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    if (form->Qry->IsEmpty()) {
        VekMessage::ShowMessageBox(form->Caption(), S("Please Note"), AnimalListReports::NoRecordsText, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
}

} // namespace BirthGroupReport
