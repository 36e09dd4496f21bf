/*
 * Lets the user search notes for key words or print chosen notes, both through one listing report.
 * The enabled features decide which sources a dialog offers; each source pairs a caption with the
 * name of a query in the notes data module. Searching adds a LIKE condition to that query and
 * marks the hits with asterisks while printing. Printing leaves the condition out and instead
 * filters the rows by the FoundIn values picked in the dialog. The general purpose diary also has
 * two direct entry points that take a date range and skip the dialogs.
 */
#include "vek/shell/NotesSearch.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/db/dbUtil.h"
#include "vek/db/dbUtilLike.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/base/Errors.h"
#include "vek/shell/GPDiaryReportForms.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace NotesSearch {

namespace {

// The dialogs' handlers compare with this query name and repeat the heading and the width 65 as
// literals of their own, so a change to one of these constants must be made there as well.
const QString DiaryQuery = QStringLiteral("GPDJottings");
const QString DiaryHeading = QStringLiteral("Date");
constexpr int DiaryWidth = 65;

} // namespace

// Reads the flags afresh on each call, so a dialog opened after an option was changed offers the
// matching sources. Livestock alone is enough to bring in the consumables, and perennial crops
// count as crops.
TNotesFeatures CurrentFeatures()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const bool livestock = ClientFeatures::ClientFlags().Livestock;
    TNotesFeatures n;
    n.ConsumablesOrLivestock = f.Chemicals || f.Fertilisers || f.Sundries || livestock;
    n.Crops = f.Crops || f.Perennial;
    n.LeafTests = f.LeafTests;
    n.SoilTests = f.SoilTests;
    n.SapTests = f.Sap;
    n.WaterTests = f.WaterTests;
    n.WaterSources = f.WaterSources;
    n.Machinery = f.Machinery;
    n.Projects = f.UseProjects;
    n.Livestock = livestock;
    n.GPDiary = f.GPD;
    n.CropDiaryEdition = ProgramOptions::LastInputs().CropDiary();
    return n;
}

// The word is used in captions only. The query names do not depend on it, so a user's own word for
// a paddock cannot break a lookup.
QString PaddockWord()
{
    return ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Paddock"));
}

// The order of the add calls is the order the user sees, since the search dialog does not sort.
// The first three sources do not depend on a feature, so the list is never empty.
QList<TNotesSource> SearchSources(const TNotesFeatures &F, const QString &Pdk)
{
    QList<TNotesSource> s;
    const auto add = [&s](bool Shown, const QString &Caption, const QString &Query) {
        if (Shown)
            s.append({Caption, Query});
    };
    add(true, QStringLiteral("%1 Season Notes").arg(Pdk), QStringLiteral("FPY"));
    add(true, QStringLiteral("%1 Statistics Notes").arg(Pdk), QStringLiteral("Pdks"));
    add(true, QStringLiteral("%1 Activities Diary \"Job Notes\"").arg(Pdk), QStringLiteral("PAD"));
    add(F.ConsumablesOrLivestock, QStringLiteral("Consumables List Notes"), QStringLiteral("Cons"));
    add(F.Crops, QStringLiteral("Crop Types List Notes"), QStringLiteral("Crop"));
    add(F.LeafTests, QStringLiteral("Leaf Test Items Notes"), QStringLiteral("Leaf"));
    add(F.LeafTests, QStringLiteral("Leaf Test Records Notes"), QStringLiteral("LeafRecs"));
    add(F.Machinery, QStringLiteral("Operations/Machinery List Notes"), QStringLiteral("Work"));
    add(F.Projects, QStringLiteral("Projects List Notes"), QStringLiteral("Projects"));
    add(F.SoilTests, QStringLiteral("Soil Test Items Notes"), QStringLiteral("Soil"));
    add(F.SoilTests, QStringLiteral("Soil Test Records Notes"), QStringLiteral("Soilrecs"));
    add(F.SapTests, QStringLiteral("Sap Test Items Notes"), QStringLiteral("Sap"));
    add(F.SapTests, QStringLiteral("Sap Test Records Notes"), QStringLiteral("SapRecs"));
    add(F.WaterSources, QStringLiteral("Water Sources and/or Pumps List Notes"), QStringLiteral("Pump"));
    add(F.WaterTests, QStringLiteral("Water Test Items Notes"), QStringLiteral("Water"));
    add(F.Livestock, QStringLiteral("Livestock Mobs Notes"), QStringLiteral("Mobs"));
    add(F.Livestock, QStringLiteral("Livestock Activities Diary \"Job Notes\""), QStringLiteral("LAD"));
    add(F.GPDiary, QStringLiteral("General Purpose Diary Notes"), DiaryQuery);
    return s;
}

// The staff notes are offered whatever the features are. F.Crops brings in its whole block at
// once, without looking at the separate flags for tests, machinery or water sources; projects need
// both F.Crops and F.Projects. The order here matters little, because the print dialog sorts by
// caption.
QList<TNotesSource> PrintSources(const TNotesFeatures &F, const QString &Pdk)
{
    QList<TNotesSource> s{{QStringLiteral("Lists - Staff and Labour List Notes"), QStringLiteral("Staff")}};
    if (F.Crops) {
        s.append({{QStringLiteral("Diary - %1 Season Notes").arg(Pdk), QStringLiteral("FPY")},
                  {QStringLiteral("Lists - %1 Notes").arg(Pdk), QStringLiteral("Pdks")},
                  {QStringLiteral("Diary - %1 Activities Job Notes").arg(Pdk), QStringLiteral("PAD")},
                  {QStringLiteral("Lists - Consumables List Notes"), QStringLiteral("Cons")},
                  {QStringLiteral("Lists - Crop Types List Notes"), QStringLiteral("Crop")},
                  {QStringLiteral("Lists - Operations/Machinery List Notes"), QStringLiteral("Work")},
                  {QStringLiteral("Lists - Manual Tasks List Notes"), QStringLiteral("Manual")},
                  {QStringLiteral("Lists - Leaf Test Items Notes"), QStringLiteral("Leaf")},
                  {QStringLiteral("Records - Leaf Test Records Notes"), QStringLiteral("LeafRecs")},
                  {QStringLiteral("Lists - Soil Test Items Notes"), QStringLiteral("Soil")},
                  {QStringLiteral("Records - Soil Test Records Notes"), QStringLiteral("Soilrecs")},
                  {QStringLiteral("Lists - Sap Test Items Notes"), QStringLiteral("Sap")},
                  {QStringLiteral("Records - Sap Test Records Notes"), QStringLiteral("SapRecs")},
                  {QStringLiteral("Lists - Water Sources/Pumps List Notes"), QStringLiteral("Pump")},
                  {QStringLiteral("Lists - Water Test Items Notes"), QStringLiteral("Water")},
                  {QStringLiteral("Records - Water Test Records Notes"), QStringLiteral("WaterRecs")}});
        if (F.Projects)
            s.append({QStringLiteral("Lists - Projects List Notes"), QStringLiteral("Projects")});
    }
    if (F.Livestock)
        s.append({{QStringLiteral("Lists - Livestock Mobs Notes"), QStringLiteral("Mobs")},
                  {QStringLiteral("Diary - Livestock Activities Job Notes"), QStringLiteral("LAD")}});
    // The diary is left out in the crop diary edition even when the diary feature is on.
    if (F.GPDiary && !F.CropDiaryEdition)
        s.append({QStringLiteral("General Purpose Diary - Notes"), DiaryQuery});
    return s;
}

QString MarkFoundText(const QString &Notes, const QString &Text)
{
    // An empty text would be found at every position with length 0, so the loop below would never
    // move forward. The print report passes an empty text and gets its notes back unmarked.
    if (Text.isEmpty())
        return Notes;
    const QString marked = QLatin1Char('*') + Text + QLatin1Char('*');
    QString result;
    int from = 0;
    // The search goes on behind the last hit, so hits do not overlap. With the notes "Rain then
    // rain" and the text "rain", the hits are at 0 and 10, from moves to 4 and then 14, and the
    // result is "*rain* then *rain*". The marked words carry the spelling of the search text, not
    // that of the note.
    for (int at; (at = Notes.indexOf(Text, from, Qt::CaseInsensitive)) >= 0; from = at + int(Text.size()))
        result += Notes.mid(from, at - from) + marked;
    return result + Notes.mid(from);
}

QString SearchedColumn(const QString &QuerySQL, const QString &Field)
{
    // The notes queries join tables that have a Notes column of their own (the paddock list carries every paddock
    // column), so the bare name would be ambiguous: the condition takes the select list's own column.
    static const QRegularExpression selectList(QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    // Matches a trailing alias such as " AS Notes". It is cut off so that the condition names the
    // real column and not the alias.
    static const QRegularExpression alias(QStringLiteral("\\s+AS\\s+\\S+\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectList.match(QuerySQL);
    if (!m.hasMatch())
        return Field;
    // For the "FPY" query the second item is "FPYStats.Notes"; its last part equals "Notes", so
    // the qualified name is returned. For the diary, "Jottings.Jotting AS Notes" loses its alias
    // and is found under "Jotting", not under "Notes". The split takes every comma as a separator,
    // so a select list with a function call that has several arguments would be cut in the wrong
    // place.
    for (QString item : m.captured(1).split(QLatin1Char(','))) {
        item = item.remove(alias).trimmed();
        const QString column =
            item.mid(item.lastIndexOf(QLatin1Char('.')) + 1).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (column.compare(Field, Qt::CaseInsensitive) == 0)
            return item;
    }
    // Without a match in the select list, as with "SELECT *", the bare name is used.
    return Field;
}

// Works on a copy of the query. For the "Pdks" query and the field "Notes" the condition starts
// with "PdkStats.Notes LIKE", followed by the quoted pattern.
QString SearchSQL(const QString &QuerySQL, const QString &Field, const QString &Text)
{
    QString sql = QuerySQL;
    dbUtil::InsertSQLWhere(sql, SearchedColumn(QuerySQL, Field) + QStringLiteral(" LIKE ") + LikePhrase(Text));
    return sql;
}

// The order of the steps matters: LikeLiteral sees only the typed text, the asterisks go on
// afterwards so that they still act as wildcards, and the quoting comes last and encloses the
// whole pattern.
QString LikePhrase(const QString &Text)
{
    // Doubling the quotes takes any typed text, one with both quote kinds too.
    return dbUtil::QuoteSQLString(QLatin1Char('*') + dbUtil::LikeLiteral(Text) + QLatin1Char('*'));
}

// Gives each FoundIn value once, in the order of its first row: rows A, B, A give A, B. The set is
// only there for the duplicate test, as it would not keep the order.
QStringList FoundInValues(const QString &SQL)
{
    QStringList values;
    QSet<QString> seen;
    TovQuery *q = dbUtil::FetchSQL(SQL);
    // Runs on every way out, also when reading a row raises. The values are strings copied into
    // the list, so they outlive the query.
    const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
    for (q->First(); !q->Eof(); q->Next()) {
        const QString value = q->FieldByName(QStringLiteral("FoundIn"))->AsString();
        if (!seen.contains(value)) {
            seen.insert(value);
            values << value;
        }
    }
    return values;
}

namespace {

// The common path of both reports. All settings must be made before Run, which opens the query and
// shows the preview.
void RunReport(const QString &SearchText, const QString &SQL, const QString &Title, const QStringList *FoundInList,
               int FoundInWidth, const QString &Heading)
{
    Global::BeginBusyCursor();
    // The busy state lasts until this function is left, so it spans the preview as well, and it
    // also ends when the report raises.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    auto form = T_StdListingForm::Create<TSearchedWordsForm>();
    form->SearchText = SearchText;
    // A null pointer means no filter at all. An empty list is different: it switches the filter on
    // with nothing to accept, and every row is dropped.
    if (FoundInList) {
        form->FoundInList = *FoundInList;
        form->FilterFoundIn = true;
    }
    form->Qry->SetSQL(SQL);
    form->QRTitle->SetCaption(Title);
    form->QR.SetReportTitle(Title);
    form->lblFoundIn->SetCaption(Heading);
    // A width of 0 keeps the column layout set in the report's constructor.
    if (FoundInWidth > 0)
        form->SetFoundInWidth(FoundInWidth);
    form->Run();
}

} // namespace

void ShowSearchedWordsReport(const QString &SearchText, const QString &SQL, const QString &SourceCaption,
                             int FoundInWidth, const QString &FoundInHeading)
{
    // For the source "Crop Types List Notes" and the text "rust" the title reads: Searched Words
    // Report : Crop Types List Notes - Key Words : "rust".
    const QString title = QStringLiteral("Searched Words Report : ") + SourceCaption +
                          QStringLiteral(" - Key Words : \"") + SearchText + QLatin1Char('"');
    RunReport(SearchText, SQL, title, nullptr, FoundInWidth,
              FoundInHeading.isEmpty() ? DefaultSearchHeading : FoundInHeading);
}

void ShowPrintNotesReport(const QString &SQL, const QString &SourceCaption, const QStringList &FoundInList,
                          int FoundInWidth, const QString &FoundInHeading)
{
    // The empty search text switches the marking off. The list is passed by address, but RunReport
    // copies it into the form.
    RunReport(QString(), SQL, QStringLiteral("Print Notes Report : ") + SourceCaption, &FoundInList, FoundInWidth,
              FoundInHeading.isEmpty() ? DefaultPrintHeading : FoundInHeading);
}

void ShowSearchNotes()
{
    QList<TNotesSource> sources;
    {
        // The inner block ends the busy cursor before the modal dialog opens; otherwise it would
        // stay on while the user works there.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        sources = SearchSources(CurrentFeatures(), PaddockWord());
    }
    if (sources.isEmpty())
        return;
    TSearchNotesForm form(sources);
    KeyForms::ShowModal(&form);
}

void ShowPrintNotes()
{
    const QList<TNotesSource> sources = PrintSources(CurrentFeatures(), PaddockWord());
    if (sources.isEmpty())
        return;
    TPrintNotes form(sources);
    KeyForms::ShowModal(&form);
}

// Both dates belong to the range, so one single day is searched by passing it twice. The
// conditions name the table's own columns, not the aliases FoundIn and Notes from the select list.
void SearchDiaryNotes(const QString &Text, TDateTime FromDate, TDateTime ToDate)
{
    QString sql = TNotesDataModule::NotesSQL(DiaryQuery);
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(Jottings.Jotting LIKE ") + LikePhrase(Text) +
                                    QStringLiteral(") AND (Jottings.TheDate >= ") + dbUtil::DateToSQL(FromDate) +
                                    QStringLiteral(") AND (Jottings.TheDate <= ") + dbUtil::DateToSQL(ToDate) +
                                    QLatin1Char(')'));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("TheDate"), QStringLiteral("A"));
    ShowSearchedWordsReport(Text, sql, QStringLiteral("General Purpose Diary Notes"), DiaryWidth, DiaryHeading);
}

void PrintDiaryNotes(TDateTime FromDate, TDateTime ToDate, const QString &DiaryCaption)
{
    QString sql = TNotesDataModule::NotesSQL(DiaryQuery);
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(Jottings.TheDate >= ") + dbUtil::DateToSQL(FromDate) +
                                    QStringLiteral(") AND (Jottings.TheDate <= ") + dbUtil::DateToSQL(ToDate) +
                                    QLatin1Char(')'));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("TheDate"), QStringLiteral("A"));
    // This first run of the query serves two ends: it shows whether there is anything to print,
    // and it gives the filter list for the report, which then runs the same SQL again. Both sides
    // read FoundIn with AsString, so the date texts agree.
    const QStringList dates = FoundInValues(sql);
    // Stopping here matters because the report would take an empty list as a filter that accepts
    // no row.
    if (dates.isEmpty()) {
        VekMessage::ShowMessageBox(DiaryCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\n"
                                                  "Please adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    ShowPrintNotesReport(sql,
                         QStringLiteral("General Purpose Diary Notes between %1 and %2")
                             .arg(SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)),
                         dates, DiaryWidth, DiaryHeading);
}

void RegisterNotesCommands()
{
    // The commands ignore their arguments and return an empty QVariant.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSearchNotes"), [](const QVariantList &) {
        ShowSearchNotes();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPrintNotes"), [](const QVariantList &) {
        ShowPrintNotes();
        return QVariant();
    });
}

} // namespace NotesSearch

// ---- The report

TSearchedWordsForm::TSearchedWordsForm() : T_StdListingForm(QStringLiteral("Searched Words Report"))
{
    GPDiaryReportForms::PlainListing(*this);
    // The notes column fills the rest of the band. With a band 700 wide it gets 700 - 5 - 160 =
    // 535, which leaves a margin of 5 at the right.
    const int right = Details->Width();
    lblFoundIn = new TQRLabel(ColHead, QStringLiteral("lblFoundIn"));
    lblFoundIn->SetBounds(0, 3, 150, 17);
    lblFoundIn->SetCaption(NotesSearch::DefaultSearchHeading);
    lblText = new TQRLabel(ColHead, QStringLiteral("lblText"));
    lblText->SetBounds(160, 3, 100, 17);
    lblText->SetCaption(QStringLiteral("Text"));
    txtFoundIn = new TQRDBText(Details, QStringLiteral("txtFoundIn"));
    txtFoundIn->SetBounds(0, 1, 150, 15);
    txtFoundIn->SetAutoSize(false);
    txtFoundIn->SetWordWrap(true);
    txtFoundIn->SetDataField(QStringLiteral("FoundIn"));
    memNotes = new TQRMemo(Details, QStringLiteral("memNotes"));
    memNotes->SetBounds(160, 1, right - 5 - 160, 15);
    memNotes->SetAutoSize(false);
    // The memo may grow with a long note, which is why the handler below sets the heights back for
    // each record.
    memNotes->SetAutoStretch(true);
    memNotes->SetWordWrap(true);
    // Runs before each detail band is printed. The memo has no data field, so its lines are filled
    // here, split at line feeds. SearchText is read at this moment, so it can be set after
    // construction.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Puts the start heights back, so that the height of a long note does not carry over to
        // the next record.
        memNotes->SetHeight(15);
        Details->SetHeight(18);
        const QString notes = Qry->FieldByName(QStringLiteral("Notes"))->AsString();
        memNotes->SetLines(NotesSearch::MarkFoundText(notes, SearchText).split(QLatin1Char('\n')));
    };
}

// Moves the notes column along with the FoundIn column. A width of 65 puts the notes at 70; in a
// band 700 wide they are then 700 - 5 - 70 = 625 wide. The left edge must be set before the width,
// which is worked out from it, and the heading takes the same edge to stay above its column.
void TSearchedWordsForm::SetFoundInWidth(int Width)
{
    txtFoundIn->SetWidth(Width);
    lblFoundIn->SetWidth(Width);
    memNotes->SetLeft(Width + 5);
    memNotes->SetWidth(Details->Width() - 5 - memNotes->Left());
    lblText->SetLeft(memNotes->Left());
}

void TSearchedWordsForm::Run()
{
    if (FilterFoundIn) {
        // The handler captures this set by value, because it is called while the rows are read and
        // must not refer to a local of this method.
        const QSet<QString> wanted(FoundInList.begin(), FoundInList.end());
        Qry->OnFilterRecord = [wanted](TDataSet *DataSet, bool &Accept) {
            Accept = wanted.contains(DataSet->FieldByName(QStringLiteral("FoundIn"))->AsString());
        };
        // The filter is in place before the query opens, so no unwanted row reaches the report.
        Qry->SetFiltered(true);
    }
    dbUtil::SafeOpenDataset(Qry);
    // If the query did not open, there is nothing to preview or close.
    if (!Qry->Active())
        return;
    QR.Preview();
    Qry->Close();
}

// ---- Search dialog

TSearchNotesForm::TSearchNotesForm(const QList<NotesSearch::TNotesSource> &Sources, QWidget *Parent)
    : T_KeyForm(Parent), FSources(Sources)
{
    setObjectName(QStringLiteral("SearchNotesForm"));
    setWindowTitle(QStringLiteral("Search Notes"));
    SetHelpContext(12012);
    // The widgets have the dialog as their parent, so Qt deletes them with it and the class needs
    // no clean-up of its own.
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Search Notes for Key Words"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Select notes to search"), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lbSources"));
    // Row i of the list stands for FSources[i]. SearchClick uses the row as an index, so the list
    // must not be sorted or filtered on its own.
    for (const auto &s : FSources)
        FList->addItem(s.Caption);
    FList->setCurrentRow(0);
    layout->addWidget(FList);
    layout->addWidget(new QLabel(QStringLiteral("Enter key words..."), this));
    // This is real text in the field, not a Qt placeholder, so showEvent selects it and the first
    // key typed replaces it.
    FEdit = new QLineEdit(QStringLiteral("<< Enter key words here >>"), this);
    FEdit->setObjectName(QStringLiteral("edKeyWords"));
    layout->addWidget(FEdit);
    auto *buttons = new QHBoxLayout;
    FSearch = new QPushButton(QStringLiteral("&Search Now..."), this);
    FSearch->setObjectName(QStringLiteral("btnSearch"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addStretch();
    for (auto *b : {FSearch, close, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(FSearch, &QPushButton::clicked, this, [this] {
        // Exceptions are shown here, because they must not leave a slot and run into Qt's event
        // loop. This also covers an unknown query name and a failing query.
        try {
            SearchClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SearchNotesForm.SearchClick()"));
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    resize(420, 380);
}

void TSearchNotesForm::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    FEdit->setFocus();
    // Done on each showing, after the base class has had its turn, so the key words can be typed
    // straight away.
    FEdit->selectAll();
}

void TSearchNotesForm::SearchClick()
{
    const int row = FList->currentRow();
    // The current row is -1 when nothing is selected; the click then does nothing.
    if (row < 0 || row >= FSources.size())
        return;
    const NotesSearch::TNotesSource &source = FSources[row];
    // The diary differs in three ways: its text column is called Jotting once the alias is
    // removed, its first column is narrower, and that column is headed "Date". For the other
    // sources, 0 and the empty heading select the defaults.
    const bool diary = source.Query == QLatin1String("GPDJottings");
    const QString sql =
        NotesSearch::SearchSQL(TNotesDataModule::NotesSQL(source.Query),
                               diary ? QStringLiteral("Jotting") : QStringLiteral("Notes"), FEdit->text());
    NotesSearch::ShowSearchedWordsReport(FEdit->text(), sql, source.Caption, diary ? 65 : 0,
                                         diary ? QStringLiteral("Date") : QString());
}

// ---- Print dialog

TPrintNotes::TPrintNotes(const QList<NotesSearch::TNotesSource> &Sources, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("PrintNotes"));
    setWindowTitle(QStringLiteral("Print Notes"));
    SetHelpContext(12016);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Select Notes for Printing"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Data set "), this));
    FDataSet = new QComboBox(this);
    FDataSet->setObjectName(QStringLiteral("cbDataSet"));
    FDataSet->setMaxVisibleItems(21);
    // Fills the box in the order of Sources, so that itemText(i) can be paired with Sources[i]
    // after the captions have been reworded.
    for (const auto &s : Sources)
        FDataSet->addItem(s.Caption);
    Global::ApplyTerminologyToComponent(QStringLiteral("TPrintNotes"), FDataSet, true);
    // The captions are sorted after the user's words went in; each keeps its source.
    QList<QPair<QString, NotesSearch::TNotesSource>> sorted;
    for (int i = 0; i < Sources.size(); ++i)
        sorted.append({FDataSet->itemText(i), Sources[i]});
    // The sort ignores case. Captions that are equal after the rewording keep the order of
    // PrintSources.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    // The box and FSources are refilled together, so that row i again belongs to FSources[i]. The
    // change handler is connected further down, so it does not run while the two are only partly
    // filled.
    FDataSet->clear();
    for (const auto &s : sorted) {
        FDataSet->addItem(s.first);
        FSources.append({s.first, s.second.Query});
    }
    layout->addWidget(FDataSet);
    layout->addWidget(new QLabel(QStringLiteral("Print notes from the following..."), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lbFoundIn"));
    // Several rows can be picked with Shift or Ctrl. GenerateClick takes an empty selection as all
    // rows.
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(FList);
    auto *buttons = new QHBoxLayout;
    FGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    FGenerate->setObjectName(QStringLiteral("btnGenerate"));
    FGenerate->setToolTip(QStringLiteral("Generate the selected report"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addStretch();
    for (auto *b : {FGenerate, cancel, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(FDataSet, &QComboBox::currentIndexChanged, this, [this] {
        try {
            DataSetChange();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PrintNotes.DataSetChange()"));
        }
    });
    connect(FGenerate, &QPushButton::clicked, this, [this] {
        try {
            GenerateClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PrintNotes.GenerateClick()"));
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    resize(460, 460);
    if (!FSources.isEmpty()) {
        FDataSet->setCurrentIndex(0);
        // Called directly because the box already stands on row 0 after its first addItem;
        // setCurrentIndex(0) then changes nothing and sends no signal, and the list would stay
        // empty.
        DataSetChange();
    }
}

// Keeps FSQL, FHeading, FWidth and the list in step with the chosen data set. GenerateClick uses
// them as they are, so they must be changed together.
void TPrintNotes::DataSetChange()
{
    const int index = FDataSet->currentIndex();
    // Covers the index -1 of a box without a current item.
    if (index < 0 || index >= FSources.size())
        return;
    const QString query = FSources[index].Query;
    FSQL = TNotesDataModule::NotesSQL(query);
    const bool diary = query == QLatin1String("GPDJottings");
    FHeading = diary ? QStringLiteral("Date") : QString();
    FWidth = diary ? 65 : 0;
    FList->clear();
    // Runs the query to fill the list. The report later filters by these same texts, so they must
    // go in unchanged.
    FList->addItems(NotesSearch::FoundInValues(FSQL));
}

void TPrintNotes::GenerateClick()
{
    QStringList chosen;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->isSelected())
            chosen << FList->item(i)->text();
    // With no row selected, all rows are taken: a list of A, B, C with no selection prints the
    // notes of A, B and C.
    if (chosen.isEmpty())
        for (int i = 0; i < FList->count(); ++i)
            chosen << FList->item(i)->text();
    // After the step above, chosen is empty only when the list itself has no rows.
    if (!VekMessage::RequireSelection(!chosen.isEmpty(), windowTitle(),
                                      QStringLiteral("Please select an item before proceeding.")))
        return;
    // The caption comes from the box, so the report title carries the user's own words.
    NotesSearch::ShowPrintNotesReport(FSQL, FDataSet->currentText(), chosen, FWidth, FHeading);
}
