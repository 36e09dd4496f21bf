/*
 * Lets the user choose a season, cropped areas and a report style, then prints the monitoring
 * records of those areas band by band. The selection dialog turns its chosen entries into keys of
 * paddock ID and crop code, and hands them with the season to one of two report forms. Each form
 * builds its bands and labels in its constructor and installs a band writer. During the preview
 * that writer opens the queries, fills the same labels again for each area or record, and prints
 * the band. Season and Keys must therefore be set on a form before it is previewed.
 */
#include "vek/cropreports/forms/CropMonitoringByAreaForms.h"

#include "lib/ovglob/MultiOutline.h"
#include "lib/ovdata/ovData.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/CropMonitoringByArea.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CroppedAreas.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/forms/SelectReport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <tuple>

using namespace CropMonitoringByArea;

using ListingText::Bold;
using ListingText::Float;
using ListingText::Int;
using ListingText::Str;
static const auto &Text = ListingText::Str;

namespace {

// Adds a label through the listing base and makes it bold when Strong is set, which the callers
// use for captions and headings but not for values.
TQRLabel *Label(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
                bool Strong = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    if (Strong)
        Bold(l);
    return l;
}

// A column the query lacks and a null date both give an empty string, so callers can set the
// result as a caption without testing first.
QString DateText(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? SysUtils::DateToStr(f->AsDateTime()) : QString();
}

// Creates a sub-detail band of the given height. The writers print these bands explicitly with
// PrintBand, so the order of those calls sets the order on the page.
TQRBand *Band(TQuickRep &QR, const QString &Name, int Height)
{
    auto *b = new TQRBand(&QR, rbSubDetail, Name);
    b->SetHeight(Height);
    return b;
}

// Adds a wrapping, stretching memo that starts 20 below the top of the band, leaving room for the
// title label above it. The width is at least 600: a band 480 wide still gets a 600 memo, while
// one 700 wide gets 700.
TQRMemo *Memo(TQRBand *Band)
{
    auto *m = new TQRMemo(Band, Band->Name() + QStringLiteral("Text"));
    m->SetBounds(0, 20, std::max(Band->Width(), 600), 15);
    m->SetAutoStretch(true);
    m->SetWordWrap(true);
    return m;
}

// Only the page furniture of the listing base prints; the writer prints the rest.
void OwnBands(T_StdListingForm &F)
{
    // The report itself is tied to no dataset, because the writers open their own queries and walk
    // the rows themselves.
    F.QR.SetDataSet(nullptr);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(F.Details), static_cast<TQRCustomBand *>(F.PdkFooter),
                             static_cast<TQRCustomBand *>(F.Footer), static_cast<TQRCustomBand *>(F.Summary),
                             static_cast<TQRCustomBand *>(F.QRGroup2), static_cast<TQRCustomBand *>(F.PdkGroup),
                             static_cast<TQRCustomBand *>(F.ProjectFooter)})
        b->SetEnabled(false);
    F.DisableBusinessUnitGroup();
    // The shared column heading shrinks to a height of 1, as each report prints its own heading
    // band, FColumns, under every area header.
    F.ColHead->SetHeight(1);
}

// A record's line (date, stage, item, reading, comment) and the notes band that ends an area.
struct TRecordBands {
    TQRBand *Row, *Notes;
    TQRLabel *Date, *Stage, *Item, *Reading, *Comment;
    TQRMemo *NotesText;
};
// Builds the record line and notes band that both report styles share. CommentWidth differs
// because Type One needs space to the right: its comment runs from 415 to 615, and its inspection
// label starts at 620. The caller copies the returned pointers into its own members.
TRecordBands RecordBands(TQuickRep &QR, int CommentWidth, const QString &NotesTitle)
{
    TRecordBands b;
    b.Row = Band(QR, QStringLiteral("info"), 16);
    b.Date = Label(b.Row, QStringLiteral("lblDate"), QString(), 0, 1, 70);
    b.Stage = Label(b.Row, QStringLiteral("lblStage"), QString(), 75, 1, 120);
    b.Item = Label(b.Row, QStringLiteral("lblItem"), QString(), 200, 1, 140);
    b.Reading = Label(b.Row, QStringLiteral("lblReading"), QString(), 345, 1, 60);
    b.Reading->SetAlignment(taRightJustify);
    b.Comment = Label(b.Row, QStringLiteral("lblComment"), QString(), 415, 1, CommentWidth);
    b.Notes = Band(QR, QStringLiteral("grpNotes"), 40);
    Label(b.Notes, QStringLiteral("lblNotes"), NotesTitle, 0, 3, 300, true);
    b.NotesText = Memo(b.Notes);
    return b;
}

// The three parts format positive, negative and zero values: 2.5 prints as 2.5, -2.5 keeps its
// minus sign, and a zero reading prints as blanks. Type Two uses a mask of one part, which prints
// zero as 0.0.
const QString ReadingMask = QStringLiteral("#######0.0;-#######0.0 ;  ");

// The title is taken from the form's caption just before the preview starts, so a caption changed
// after construction still reaches the page.
void Preview(T_StdListingForm &F)
{
    F.QRTitle->SetCaption(F.Caption());
    F.QR.Preview();
}

} // namespace

// ---- The selection form

TPdkSelector3::TPdkSelector3(QWidget *Parent) : TPdkSelector(Parent)
{
    setObjectName(QStringLiteral("PdkSelector3"));
    setWindowTitle(QStringLiteral("Crop Monitoring Reports"));
    ByPaddock = false;
    Mode = 3;
    pnlOptions->hide();
    lblSeason->setText(QStringLiteral(" Step 1 :  Select Season "));
    cbInspection = new TSelectorRadioGroup(QStringLiteral("Report Style..."),
                                           {QStringLiteral("Type One"), QStringLiteral("Type Two")}, this);
    cbInspection->setObjectName(QStringLiteral("cbInspection"));
    cbInspection->setMinimumHeight(70);
    cbInspection->SetItemIndex(0);
    // Inserting at count minus one puts the style choice just before the last item of the layout:
    // with four items it goes in at index 3. The cast relies on the base form using a vertical box
    // layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->count() - 1, cbInspection);
    btnOK->setText(QStringLiteral("&Generate Report"));
    btnCancel->setText(QStringLiteral("&Close"));
    // Drops every connection made so far from the button's signals, so that a click runs only
    // Generate. It has to come before the connect below, which it would otherwise remove as well.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Exceptions are caught and shown here because they must not pass out of a slot into Qt's
        // event loop.
        try {
            Generate();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkSelector3.btnGenerateClick"));
        }
    });
}

void TPdkSelector3::FillViews(bool)
{
    // Busy is set while the lists are refilled. The guard puts back the earlier value rather than
    // false, so a caller that had already set it keeps its state, and it does so even if a fill
    // throws.
    const bool saved = Busy;
    Busy = true;
    const auto restore = qScopeGuard([&] { Busy = saved; });
    FreeItemObjects();
    // The outline and the flat list are filled with the same season and area query, so both offer
    // the same areas. Change the arguments of the two calls together.
    dBLists::FillAreasEx(PdksMO, dBLists::faByFarm, Season, AreaSQL(), 0, -999);
    dBLists::FillAreasEx(AvailablePdks, dBLists::faByFarm, Season, AreaSQL(), 0, -999);
    PdksMO->FullExpand();
}

void TPdkSelector3::SeasonComboChange()
{
    // The base handler goes first, as the title and the button state below read Season and the
    // list count as it leaves them.
    TPdkSelector::SeasonComboChange();
    pnlTitle->setText(QStringLiteral(" Step 2 : Select Cropped Areas in %1 ").arg(Season));
    // With no areas listed for the season the button is disabled, so a report cannot be started
    // from an empty list.
    btnOK->setEnabled(AvailablePdks->count() > 0);
}

QStringList TPdkSelector3::Keys() const
{
    QStringList keys;
    // Rows that carry no area are skipped. The order of the keys follows the entries and becomes
    // the order of the areas in Type One.
    for (const int row : ChosenEntries())
        if (TAreaInfo *area = EntryArea(row))
            keys << Key(area->PdkID, area->CropCode);
    return keys;
}

void TPdkSelector3::Generate()
{
    const QStringList keys = Keys();
    // The constructor preselects index 0, Type One. Any other index runs Type Two.
    if (cbInspection->ItemIndex() == 0)
        CropMonitoringByAreaForms::ShowCropMonitoringSectionsReport(Season, keys);
    else
        CropMonitoringByAreaForms::ShowCropMonitoringDetailsReport(Season, keys);
}

// ---- Type One

TAnnualCropSummaryRep3::TAnnualCropSummaryRep3() : T_StdListingForm(QStringLiteral("Paddock Crop Monitoring Report"))
{
    OwnBands(*this);
    FHeader = Band(QR, QStringLiteral("grpCrop"), 96);
    FHeader->Frame().DrawTop = true;
    const char *const captions[] = {"Farm:", "Paddock Name:", "Crop:", "Crop Area:", "Planting Date:"};
    // Values pair with captions by position, so both arrays must keep the same order and length.
    // Row i sits at 4 + i * 17, which puts the fifth at 72, inside the band height of 96.
    TQRLabel **values[] = {&FFarm, &FPdk, &FCrop, &FArea, &FSown};
    for (int i = 0; i < 5; ++i) {
        Label(FHeader, QStringLiteral("lblCaption%1").arg(i), QLatin1String(captions[i]), 0, 4 + i * 17, 100, true);
        *values[i] = Label(FHeader, QStringLiteral("lblValue%1").arg(i), QString(), 105, 4 + i * 17, 400);
    }
    FColumns = Band(QR, QStringLiteral("ColumnLine"), 20);
    Label(FColumns, QStringLiteral("lblColumnLine"),
          QStringLiteral("  Date           Growth Stage               Item                        Reading        "
                         "Comments                          Ins#     "),
          0, 2, 700, true);
    FSection = Band(QR, QStringLiteral("grpSection"), 20);
    FSectionTitle = Label(FSection, QStringLiteral("lblSection"), QString(), 0, 3, 200, true);
    TRecordBands bands = RecordBands(QR, 200, QStringLiteral("RECOMMENDATIONS/NOTES"));
    // Copies the shared bands into the members by position. The labels all have the same pointer
    // type, so swapping two of them on one side would still compile and would print values in the
    // wrong column.
    std::tie(FRow, FDate, FStage, FItem, FReading, FComment, FNotes, FNotesText) =
        std::tie(bands.Row, bands.Date, bands.Stage, bands.Item, bands.Reading, bands.Comment, bands.Notes, bands.NotesText);
    // Needs FRow, so it must follow the copy above. This column belongs to Type One alone.
    FInspection = Label(FRow, QStringLiteral("lblInspection"), QString(), 620, 1, 40);
    // The writer captures this form and reads Season and Keys only when the report runs, so they
    // can be assigned after construction.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

void TAnnualCropSummaryRep3::WriteBands()
{
    for (const QString &key : Keys)
        Area(key);
}

void TAnnualCropSummaryRep3::Area(const QString &Key)
{
    int pdkID = 0;
    QString code;
    // A key that cannot be split into paddock ID and crop code prints nothing, not even a header.
    if (!SplitKey(Key, pdkID, code))
        return;
    auto jobs = dbUtil::OpenBoundQuery(JobsSQL(), {{QStringLiteral("Year"), Season}, {QStringLiteral("Pdk"), pdkID},
                                                   {QStringLiteral("Code"), code}});
    // The notes of every job row whose job has notes.
    QString notes;
    for (jobs->First(); !jobs->Eof(); jobs->Next()) {
        QString text;
        PadGlobals::GetJobNotesText(jobs->FieldByName(QStringLiteral("JobNo"))->AsInteger(), text);
        if (!text.isEmpty())
            notes += DateText(jobs.get(), QStringLiteral("TheDate")) + QStringLiteral("\r\n") + text + QStringLiteral("\n");
    }
    // The notes loop leaves the cursor at the end, so it is moved back to read the header values
    // from the first job row.
    jobs->First();
    const bool found = !jobs->Eof();
    // The labels are reused for every area. When no job row is found they are cleared, as they
    // would otherwise still show the previous area's values.
    FFarm->SetCaption(found ? Str(jobs.get(), QStringLiteral("Farm")) : QString());
    FPdk->SetCaption(found ? Str(jobs.get(), QStringLiteral("Pdk")) : QString());
    FCrop->SetCaption(found ? Str(jobs.get(), QStringLiteral("CropName")) + QStringLiteral(" - ") +
                                  Str(jobs.get(), QStringLiteral("Variety")) + QStringLiteral(" [") + code + QStringLiteral("]")
                            : QString());
    // The mask gives two decimals and no leading zero: 12.5 prints as 12.50 and 0.5 as .50.
    FArea->SetCaption(found ? SysUtils::FormatFloat(QStringLiteral("#####.00"), Float(jobs.get(), QStringLiteral("Area")))
                            : QString());
    FSown->SetCaption(found ? DateText(jobs.get(), QStringLiteral("Sow Date")) : QString());
    QR.PrintBand(FHeader);
    QR.PrintBand(FColumns);
    // The array order is the print order, while the number is the record type passed to
    // SectionSQL. Each title prints even when its section has no rows.
    const std::pair<int, const char *> sections[] = {{2, "WEEDS "}, {1, "INSECTS"}, {3, "OBSERVATIONS"}, {0, "DISEASES"}};
    for (const auto &[type, title] : sections) {
        FSectionTitle->SetCaption(QLatin1String(title));
        QR.PrintBand(FSection);
        auto rows = dbUtil::OpenBoundQuery(SectionSQL(type), {{QStringLiteral("A"), pdkID},
                                                              {QStringLiteral("BYear"), Season},
                                                              {QStringLiteral("C"), code}});
        for (rows->First(); !rows->Eof(); rows->Next()) {
            FDate->SetCaption(DateText(rows.get(), QStringLiteral("thedate")));
            FStage->SetCaption(Str(rows.get(), QStringLiteral("Stage")));
            FItem->SetCaption(Str(rows.get(), QStringLiteral("item")));
            FReading->SetCaption(SysUtils::FormatFloat(ReadingMask, Float(rows.get(), QStringLiteral("Reading"))));
            FComment->SetCaption(Str(rows.get(), QStringLiteral("Comment")));
            FInspection->SetCaption(Str(rows.get(), QStringLiteral("Inspection")));
            QR.PrintBand(FRow);
        }
    }
    // Turns the collected text into memo lines. Carriage returns go first so that only line feeds
    // split the text, and empty parts are dropped: "A\r\n\r\nB\n" gives the two lines A and B.
    FNotesText->SetLines(QString(notes).remove(u'\r').split(u'\n', Qt::SkipEmptyParts));
    QR.PrintBand(FNotes);
}

// ---- Type Two

TAnnualCropSummaryRep2::TAnnualCropSummaryRep2() : T_StdListingForm(QStringLiteral("Paddock Crop Monitoring Report"))
{
    OwnBands(*this);
    FHeader = Band(QR, QStringLiteral("grpCrop"), 150);
    FHeader->Frame().DrawTop = true;
    const char *const captions[] = {"Trading Name :", "Farm:", "Paddock:", "Crop:", "Variety:", "Crop Area:",
                                    "Plant Date:", "Irrigated:"};
    // Paired with the captions by position, as in Type One. The eighth row sits at 4 + 7 * 17 =
    // 123, inside the band height of 150.
    TQRLabel **values[] = {&FTrading, &FFarm, &FPdk, &FCrop, &FVariety, &FArea, &FPlanted, &FIrrigated};
    for (int i = 0; i < 8; ++i) {
        Label(FHeader, QStringLiteral("lblCaption%1").arg(i), QLatin1String(captions[i]), 0, 4 + i * 17, 100, true);
        *values[i] = Label(FHeader, QStringLiteral("lblValue%1").arg(i), QString(), 105, 4 + i * 17, 400);
    }
    FColumns = Band(QR, QStringLiteral("MonitoringDetails"), 38);
    Label(FColumns, QStringLiteral("lblDetails"), QStringLiteral("Monitoring Details"), 0, 2, 200, true);
    // The left positions repeat those of the record labels in RecordBands (0, 75, 200, 345, 415).
    // Moving a column means changing both places.
    const std::pair<const char *, int> heads[] = {{"Date", 0}, {"Growth Stage", 75}, {"Observation", 200},
                                                  {"Reading", 345}, {"Comments", 415}};
    for (const auto &[caption, left] : heads)
        Label(FColumns, QStringLiteral("lbl") + QString::fromLatin1(caption).remove(u' '), QLatin1String(caption), left, 20, 110, true);
    TRecordBands bands = RecordBands(QR, 250, QStringLiteral("OBSERVATIONS & RECOMMENDATIONS"));
    std::tie(FRow, FDate, FStage, FItem, FReading, FComment, FNotes, FNotesText) =
        std::tie(bands.Row, bands.Date, bands.Stage, bands.Item, bands.Reading, bands.Comment, bands.Notes, bands.NotesText);
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

void TAnnualCropSummaryRep2::WriteBands()
{
    // Reads all crops of the season and prints those whose key was chosen, so the areas come out
    // in query order, not in the order of Keys. A key that matches no crop row prints nothing.
    auto crops = dbUtil::OpenBoundQuery(CropsSQL(), {{QStringLiteral("Year"), Season}});
    const bool irrigation = ProgramOptions::Flags().Irrigation;
    for (crops->First(); !crops->Eof(); crops->Next()) {
        const int pdkID = crops->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const int client = crops->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const QString code = Str(crops.get(), QStringLiteral("CropCode"));
        if (!Keys.contains(Key(pdkID, code)))
            continue;
        FTrading->SetCaption(GetTradingName(client));
        FFarm->SetCaption(Str(crops.get(), QStringLiteral("Farm")));
        FPdk->SetCaption(Str(crops.get(), QStringLiteral("Pdk")));
        FCrop->SetCaption(Str(crops.get(), QStringLiteral("CropName")));
        FVariety->SetCaption(Str(crops.get(), QStringLiteral("Variety")) + QStringLiteral(" [") + code + QStringLiteral("]"));
        FArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####.00"), Float(crops.get(), QStringLiteral("Area"))) +
                          QStringLiteral(" Ha."));
        FPlanted->SetCaption(DateText(crops.get(), QStringLiteral("TheDate")));
        FIrrigated->SetCaption(IrrigatedText(irrigation, client, pdkID, Season));
        QR.PrintBand(FHeader);
        QR.PrintBand(FColumns);
        // Each job's notes once, at its first record.
        QString notes;
        // Starts at a value no real job number is expected to have, so the first record counts as
        // a new job. It is reset for each crop, along with the notes.
        int lastJob = -1;
        auto rows = dbUtil::OpenBoundQuery(DatedRecordsSQL(), {{QStringLiteral("AClientID"), client},
                                                               {QStringLiteral("APdkID"), pdkID},
                                                               {QStringLiteral("BYear"), Season},
                                                               {QStringLiteral("CCropCode"), code}});
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int job = rows->FieldByName(QStringLiteral("JobNo"))->AsInteger();
            // Only the previous row's job is remembered, so this relies on a job's records being
            // adjacent: jobs 7, 7, 9 add notes at the first and third rows.
            if (job != lastJob) {
                lastJob = job;
                const QString text = Str(rows.get(), QStringLiteral("Notes"));
                if (!text.isEmpty())
                    notes += DateText(rows.get(), QStringLiteral("thedate")) + QStringLiteral("\r\n") + text + QStringLiteral("\n");
            }
            FDate->SetCaption(DateText(rows.get(), QStringLiteral("thedate")));
            FStage->SetCaption(Str(rows.get(), QStringLiteral("Stage")));
            FItem->SetCaption(Str(rows.get(), QStringLiteral("item")));
            FReading->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######0.0"), Float(rows.get(), QStringLiteral("Reading"))));
            FComment->SetCaption(Str(rows.get(), QStringLiteral("Comment")));
            QR.PrintBand(FRow);
        }
        FNotesText->SetLines(QString(notes).remove(u'\r').split(u'\n', Qt::SkipEmptyParts));
        // The notes band closes every area, with or without notes, and its title prints either
        // way.
        QR.PrintBand(FNotes);
    }
}

namespace CropMonitoringByAreaForms {

void ShowCropMonitoringReports()
{
    // The form is owned here and destroyed when the modal call returns. Having a parent as well
    // does no harm, since a Qt child removes itself from its parent when it is deleted.
    auto form = std::make_unique<TPdkSelector3>(QApplication::activeWindow());
    form->OfferSeasons(QString());
    KeyForms::ShowModal(form.get());
}

void ShowCropMonitoringSectionsReport(const QString &Season, const QStringList &Keys)
{
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep3>();
    // Both values must be in place before Preview, which runs the band writer that reads them.
    form->Season = Season;
    form->Keys = Keys;
    Preview(*form);
}

void ShowCropMonitoringDetailsReport(const QString &Season, const QStringList &Keys)
{
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep2>();
    form->Season = Season;
    form->Keys = Keys;
    Preview(*form);
}

} // namespace CropMonitoringByAreaForms
