/*
 * Builds and previews the livestock activities diary from the table LaDiaryReport. The form's
 * constructor lays out the listing grouped by date; the paddock entry point takes that same form
 * and changes its group, columns and sort order. Both then hand it to Run, which settles the
 * filter, opens the query and shows the preview. As rows are read FilterRecord picks them, and as
 * they print the notes band records in NotesPrinted which jobs have had their notes. Layout and
 * SQL therefore have to be settled before Run is called.
 */
#include "vek/reports/forms/LADiaryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

namespace {

// The report table holds its numbers as text; a text that is a number prints through the mask.
void MaskedNumber(TQRDBText *Text, const QString &Mask)
{
    Text->SetAlignment(taRightJustify);
    // The mask is captured by value because the handler runs after this call has returned. A text
    // that does not parse as a number, such as a blank or a word, prints as it came.
    Text->OnPrint = [Mask](TQRPrintable *, QString &Value) {
        bool ok = false;
        const double v = Value.trimmed().toDouble(&ok);
        if (ok)
            Value = SysUtils::FormatFloat(Mask, v);
    };
}

// Returns the first printable of that name on the band, or null when there is none, so the names
// passed in must match those given in the constructor.
TQRPrintable *Find(TQRCustomBand *Band, const QString &Name)
{
    for (TQRPrintable *p : Band->Printables())
        if (p->Name() == Name)
            return p;
    return nullptr;
}

QString PaddockWord()
{
    const QString word = Global::FarmPaddockTermsCapitalised().Paddock;
    return word.isEmpty() ? QStringLiteral("Paddock") : word;
}

} // namespace

TLADByDate::TLADByDate()
    : T_StdListingForm(QStringLiteral("Livestock Activities Diary Report : Activities Grouped by "))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    // A group breaks when its expression changes from one row to the next, so the rows of one date
    // must arrive together and thedate sorts first.
    Qry->SetSQL(QStringLiteral("SELECT LaDiaryReport.* FROM LaDiaryReport ORDER BY thedate, jobno, mob, farm, pdk"));
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    Qry->SetFiltered(true);
    DisableBusinessUnitGroup();
    QR.SetOrientation(poLandscape);

    // Two heads each span a pair of detail texts: the activity head's 290 covers Activity (0 to
    // 120) and Item (122 to 290), and the mob head's 588 to 778 covers Mob and Group.
    const struct {
        const char *Name, *Caption;
        int Left, Width;
        bool Right;
    } heads[] = {
        {"lblActivity", "Operation/Activity", 0, 290, false},
        {"lblRate", "Rate", 294, 80, true},
        {"lblFarm", "Farm ", 380, 100, false},
        {"lblPdk", "Paddock ", 484, 100, false},
        {"lblMob", "Mob", 588, 190, false},
        {"lblNumber", "Number ", 782, 60, true},
        {"lblCost", "Cost", 846, 80, true},
        {"lblTotal", "Total $'s", 930, 95, true},
    };
    for (const auto &h : heads) {
        TQRLabel *l = AddLabel(ColHead, QLatin1String(h.Name), QLatin1String(h.Caption), h.Left, 3, h.Width);
        if (h.Right)
            l->SetAlignment(taRightJustify);
    }
    lblFarm = static_cast<TQRLabel *>(Find(ColHead, QStringLiteral("lblFarm")));
    lblPdk = static_cast<TQRLabel *>(Find(ColHead, QStringLiteral("lblPdk")));

    AddDBText(Details, QStringLiteral("txtActivity"), QStringLiteral("Activity"), 0, 1, 120);
    AddDBText(Details, QStringLiteral("txtItem"), QStringLiteral("Item"), 122, 1, 168);
    // The mask's sections are for positive, negative and zero values; the last two hold a space,
    // so a rate that is negative or zero prints blank.
    MaskedNumber(AddDBText(Details, QStringLiteral("txtRateHd"), QStringLiteral("RateHd"), 294, 1, 80),
                 QStringLiteral("#########.###; ; "));
    txtFarm = AddDBText(Details, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 380, 1, 100);
    txtPdk = AddDBText(Details, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 484, 1, 100);
    AddDBText(Details, QStringLiteral("txtMob"), QStringLiteral("Mob"), 588, 1, 110);
    AddDBText(Details, QStringLiteral("txtGroupName"), QStringLiteral("Group"), 700, 1, 78);
    auto *number = AddDBText(Details, QStringLiteral("txtNumber"), QStringLiteral("Number"), 782, 1, 60);
    number->SetAlignment(taRightJustify);
    // The negative section carries no minus, so -12.5 prints as 12.50, and a zero cost prints
    // blank.
    MaskedNumber(AddDBText(Details, QStringLiteral("txtCost"), QStringLiteral("Cost"), 846, 1, 80),
                 QStringLiteral("#########.00;#########.00; "));
    MaskedNumber(AddDBText(Details, QStringLiteral("txtTotCost"), QStringLiteral("TotCost"), 930, 1, 95),
                 QStringLiteral("$#########.00;$#########.00; "));

    PdkGroup->SetExpression(QStringLiteral("TheDate"));
    QRLabel22->SetEnabled(false);
    txtGroup = AddDBText(PdkGroup, QStringLiteral("txtGroup"), QStringLiteral("TheDate"), 0, 2, 200);
    lblMSBNo = AddLabel(PdkGroup, QStringLiteral("lblMSBNo"), QStringLiteral("MSB Number : "), 300, 2, 90);
    lblMSBNo->SetEnabled(false);
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkFooter, Footer, QRGroup2, Summary})
        band->SetEnabled(false);

    // A child band prints after its parent, which puts a job's notes directly under the detail row
    // that triggered them.
    NotesBand = new TQRChildBand(&QR, QStringLiteral("NotesBand"));
    NotesBand->SetParentBand(Details);
    NotesBand->SetHeight(17);
    AddLabel(NotesBand, QStringLiteral("lblNotes"), QStringLiteral("Notes: "), 122, 1, 50);
    auto *notes =
        AddDBText(NotesBand, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 174, 1, NotesBand->Width() - 174);
    notes->SetWordWrap(true);
    notes->SetAutoStretch(true);
    // A job is recorded when its notes print, not when its row is seen: if job 7 has blank notes
    // on its first row and a text on its second, the text still prints under the second.
    NotesBand->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        TField *notesField = Qry->FindField(QStringLiteral("Notes"));
        const int job = Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        Print = ShowNotes && notesField && !notesField->AsString().trimmed().isEmpty() && !NotesPrinted.contains(job);
        if (Print)
            NotesPrinted.insert(job);
    };
}

bool TLADByDate::FilterRecord(TDataSet *DataSet)
{
    if (ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("farm;pdk")))
        return true;
    TField *item = DataSet->FindField(QStringLiteral("Item"));
    const QString text = item ? item->AsString() : QString();
    const TStringList &items = ReportSelections::SelectedItems();
    // Matching is by part of the text and ignores case, so a selected "urea" accepts a row whose
    // Item is "Urea 46%". Blank entries are passed over because an empty string is contained in
    // any text and would accept every row.
    for (int i = 0; i < items.Count(); ++i)
        if (!items[i].isEmpty() && text.contains(items[i], Qt::CaseInsensitive))
            return true;
    return false;
}

// Each run starts with no notes printed; without the clear, a second run of the same form would
// leave out the notes of the jobs printed in the first.
void TLADByDate::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    NotesPrinted.clear();
}

namespace LADiaryReports {

namespace {

void Run(TLADByDate &Form, const QString &Caption, const QString &Title, bool AllRows, bool ShowNotes)
{
    Form.ShowNotes = ShowNotes;
    Form.NotesPrinted.clear();
    Form.SetCaption(Caption);
    Form.QRTitle->SetCaption(Title);
    // The constructor switched the filter on, so taking all rows means undoing it here, before the
    // query opens.
    if (AllRows) {
        Form.Qry->OnFilterRecord = nullptr;
        Form.Qry->SetFiltered(false);
    }
    Global::BeginBusyCursor();
    {
        // The guard ends the busy cursor even when opening throws, and its block closes before the
        // preview so that the user does not work under a busy cursor.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry);
    }
    if (Form.Qry->Active())
        Form.QR.Preview();
    Global::ResetBusyCursor();
}

} // namespace

void ShowLADiaryByDateReport(const QString &Title, bool AllRows, bool ShowNotes)
{
    auto form = T_StdListingForm::Create<TLADByDate>();
    const QString caption = form->Caption() + QStringLiteral(" Date");
    Run(*form, caption, caption + QStringLiteral(" : ") + Title, AllRows, ShowNotes);
}

// Reuses the date form: the group expression and the text in the group header both switch to Pdk
// and must name the same field, or the header would not show what the rows are grouped by.
void ShowLADiaryByPaddockReport(const QString &Title, bool AllRows, bool ShowNotes)
{
    auto form = T_StdListingForm::Create<TLADByDate>();
    const QString caption = form->Caption() + QLatin1Char(' ') + PaddockWord();
    form->PdkGroup->SetExpression(QStringLiteral("Pdk"));
    form->txtGroup->SetDataField(QStringLiteral("Pdk"));
    // The paddock column shows the date and comes first, the farm column 5 right of it up to 5 short of the
    // activity, which moves right with the item and rate columns.
    form->lblPdk->SetCaption(QStringLiteral("Date"));
    form->txtPdk->SetDataField(QStringLiteral("TheDate"));
    const struct {
        const char *Head, *Text;
        int Left, Width;
    } moves[] = {
        {"lblPdk", "txtPdk", 0, 65},        {"lblFarm", "txtFarm", 70, 100}, {"lblActivity", nullptr, 175, 290},
        {nullptr, "txtActivity", 175, 120}, {nullptr, "txtItem", 297, 168},  {"lblRate", "txtRateHd", 469, 80},
    };
    for (const auto &m : moves) {
        // A null name in the table, or a name not on the band, gives a null pointer here, which
        // the loop skips. Thus the activity head moves to 175 with width 290 while its two texts,
        // at 175 and 297, have rows of their own.
        for (TQRPrintable *p : {m.Head ? Find(form->ColHead, QLatin1String(m.Head)) : nullptr,
                                m.Text ? Find(form->Details, QLatin1String(m.Text)) : nullptr}) {
            if (!p)
                continue;
            p->SetLeft(m.Left);
            p->SetWidth(m.Width);
        }
    }
    // The notes stay under the item.
    Find(form->NotesBand, QStringLiteral("lblNotes"))->SetLeft(245);
    // 297 is the item column's new left edge; taking it off the band's width keeps the notes
    // ending at the right margin.
    TQRPrintable *notes = Find(form->NotesBand, QStringLiteral("txtNotes"));
    notes->SetLeft(297);
    notes->SetWidth(form->NotesBand->Width() - 297);
    QString sql = form->Qry->SQL().Text();
    // The new order brings a paddock's rows together for the Pdk group and sorts them by date
    // inside it. The last argument has one letter for each of the five fields, so the two lists
    // must stay equally long.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("farm;pdk;thedate;jobno;mob"), QStringLiteral("AAAAA"));
    form->Qry->SetSQL(sql);
    Run(*form, caption, caption + QLatin1Char(' ') + Title, AllRows, ShowNotes);
}

} // namespace LADiaryReports
