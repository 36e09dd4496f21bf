/*
 * Asks for a start year, a span and a layout, then previews a crop rotation listing built from a
 * crosstab query. The caller's options are copied onto the listing form first, because the query
 * text, its parameters and the season columns all depend on them. The query is opened next, and a
 * failure there ends the run before any preview. The season columns are added only while the
 * report is being prepared, placed to the right of the controls then enabled. The span index
 * chosen in the dialog selects the SQL, the page orientation and the column widths.
 */
#include "vek/reports/forms/CropRotateReport.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/CropRotations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TRotationRepForm::TRotationRepForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("RotationRepForm"));
    setWindowTitle(QStringLiteral("5 or 10 Year Rotation Report..."));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    auto *heading = new QLabel(QStringLiteral("Select the starting year..."), content);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Starting Year for Report"), content));
    seStartYear = new QSpinBox(content);
    seStartYear->setObjectName(QStringLiteral("seStartYear"));
    seStartYear->setRange(1950, 2050);
    row->addWidget(seStartYear);
    row->addStretch();
    layout->addLayout(row);
    auto *spans = new QGroupBox(content);
    spans->setObjectName(QStringLiteral("rgReportSpan"));
    auto *spanLayout = new QVBoxLayout(spans);
    auto *group = new QButtonGroup(spans);
    // The order of these texts must follow the span constants of CropRotations: a button's
    // position here is the value SpanIndex() returns, and the default below is picked by using
    // spFive as an index.
    const char *const texts[] = {"3 year report", "5 year report", "10 year report"};
    for (int i = 0; i < 3; ++i) {
        rbSpan[i] = new QRadioButton(QString::fromLatin1(texts[i]), spans);
        rbSpan[i]->setObjectName(QStringLiteral("rbSpan%1").arg(i));
        group->addButton(rbSpan[i], i);
        spanLayout->addWidget(rbSpan[i]);
    }
    rbSpan[CropRotations::spFive]->setChecked(true);
    layout->addWidget(spans);
    cbConcise = new QCheckBox(QStringLiteral("Concise Report Layout "), content);
    cbConcise->setObjectName(QStringLiteral("cbConcise"));
    layout->addWidget(cbConcise);
    content->setGeometry(0, 0, 320, 190);
    resize(320, 230);
}

// The button group is exclusive, so at most one button matches; five years is the fallback when
// none is checked.
int TRotationRepForm::SpanIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (rbSpan[i]->isChecked())
            return i;
    return CropRotations::spFive;
}

TCropRotateFrom::TCropRotateFrom() : T_StdListingForm(QStringLiteral("Crop Rotation Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Only installs the handler; filtering is switched on in PopulateWorkTable, before the query
    // opens.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };

    // Farm heading, a new page per farm; no footers or summary.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetForceNewPage(true);
    AddLabel(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm :"), 0, 2, 45);
    AddDBText(QRGroup2, QStringLiteral("dbFarm"), QStringLiteral("Farm"), 47, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("Paddock"));
    dbPdkGroup = AddDBText(PdkGroup, QStringLiteral("dbPdkGroup"), QStringLiteral("Paddock"), 62, 2, 200);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }

    lblPaddock = AddLabel(ColHead, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 0, 3, 100);
    dbPaddock = AddDBText(Details, QStringLiteral("dbPaddock"), QStringLiteral("Paddock"), 0, 1, 100);

    PageFooter->SetHeight(40);
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"),
                       QStringLiteral("* indicates more than one crop was grown in that Paddock in that Year"), 0, 21,
                       500);
}

// A result without a Farm field is tested as an empty farm name instead of dereferencing null.
bool TCropRotateFrom::QryFilterRecord(TDataSet *DataSet)
{
    TField *farm = DataSet->FindField(QStringLiteral("Farm"));
    return FarmFilterServices::IsFarmIncluded(farm ? farm->AsString() : QString());
}

bool TCropRotateFrom::PopulateWorkTable()
{
    try {
        Qry->Close();
        Qry->SetSQL(CropRotations::CrosstabSQL(SpanIndex, Concise));
        // The parameters belong to the SQL text just set, so they are filled after it and before
        // opening.
        Qry->ParamByName(QStringLiteral("AStart")).SetAsString(StartSeason);
        Qry->ParamByName(QStringLiteral("AEnd")).SetAsString(EndSeason);
        Qry->SetFiltered(true);
        // Errors must be raised again here to reach the handler below, which reports them and
        // returns false.
        dbUtil::SafeOpenDataset(Qry, dbUtil::ooReRaise);
        return Qry->Active();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropRotateFrom.PopulateWorkTable()"));
        return false;
    }
}

// Disabled controls are skipped, so the layout's enabled flags must be settled before this is
// called. A control at left 0 and 100 wide counts as 110.
int TCropRotateFrom::ColumnsRight() const
{
    double right = 0;
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(ColHead), static_cast<TQRCustomBand *>(Details)})
        for (TQRPrintable *p : band->Printables())
            if (p->Enabled())
                right = std::max(right, p->Left() + 1.1 * p->Width());
    return int(std::lround(right));
}

void TCropRotateFrom::QRPreview()
{
    T_StdListingForm::QRPreview();
    if (FColumnsMade)
        return; // printing prepares the report again over the same columns
    // Set before the columns are added, since a second set would duplicate them and be measured
    // from the first set's right edge.
    FColumnsMade = true;
    int x = ColumnsRight();
    int width = 120;
    // Shorter spans get wide columns, starting 20 further left. With a right edge of 110, they
    // start at 90, 222 and 354 (step 132); otherwise they start at 110, 187 and 264 (step 77).
    if (SpanIndex == CropRotations::spThree || SpanIndex == CropRotations::spFive)
        x -= 20;
    else
        width = 70;
    const int start = SysUtils::StrToInt(StartSeason);
    const int count = CropRotations::SeasonCount(SpanIndex);
    for (int i = 0; i < count; ++i) {
        const QString season = QString::number(start + i);
        // The season's heading starts where its entries start, so that each entry stands under its own season.
        TQRLabel *heading = AddLabel(ColHead, QStringLiteral("lblSeason") + season, season, x, lblPaddock->Top(), 40);
        heading->SetFont(lblPaddock->Font());
        // The season itself is the field name, so the crosstab must return a column named, for
        // example, 2015 for that season.
        TQRDBText *cell = AddDBText(Details, QStringLiteral("dbSeason") + season, season, x, dbPaddock->Top(), width);
        cell->SetFont(dbPaddock->Font());
        x += int(1.1 * width);
    }
}

namespace CropRotateReport {

bool AskCropRotationOptions(QString &StartSeason, int &SpanIndex, bool &Concise)
{
    TRotationRepForm form;
    // Text that is not a number falls back to five years before the current year. The spin box
    // clamps to its range, so "1940" comes back as "1950".
    form.seStartYear->setValue(SysUtils::StrToIntDef(StartSeason, SysUtils::YearOf(SysUtils::Date()) - 5));
    form.cbConcise->setChecked(Concise);
    const bool ok = KeyForms::ShowModal(&form) == 1;
    StartSeason = QString::number(form.seStartYear->value());
    // Output only: the dialog opens on the five-year span whatever value was passed in.
    SpanIndex = form.SpanIndex();
    Concise = form.cbConcise->isChecked();
    return ok;
}

void PreviewCropRotationReport(const QString &StartSeason, int SpanIndex, bool Concise)
{
    const int start = SysUtils::StrToInt(StartSeason);
    auto form = T_StdListingForm::Create<TCropRotateFrom>();
    form->StartSeason = StartSeason;
    form->EndSeason = QString::number(CropRotations::EndSeason(start, SpanIndex));
    form->SpanIndex = SpanIndex;
    form->Concise = Concise;
    const QString caption = CropRotations::Caption(SpanIndex, StartSeason);
    form->SetCaption(caption);
    form->QRTitle->SetCaption(caption);
    form->QR.SetOrientation(SpanIndex == CropRotations::spThree ? poPortrait : poLandscape);
    form->AlignFooterLabels();
    // Concise rows carry the paddock themselves, so the group band collapses; the full layout
    // names it in the group band and drops it from the rows, along with the asterisk note.
    if (Concise) {
        form->PdkGroup->SetHeight(0);
        form->QRLabel22->SetEnabled(false);
        form->dbPdkGroup->SetEnabled(false);
    } else {
        form->dbPaddock->SetEnabled(false);
        form->lblNote->SetEnabled(false);
    }
    Global::BeginBusyCursor();
    bool populated = false;
    {
        // The inner scope ends the busy cursor before the preview opens, and also if populating
        // throws.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        populated = form->PopulateWorkTable();
    }
    if (populated) {
        form->QR.Preview();
        form->Qry->Close();
    }
}

} // namespace CropRotateReport
