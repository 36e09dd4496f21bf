/*
 * Brings the loads of a harvest delivery XML file into the farm's harvest records, with a mapping
 * step in between. AddPages declares four lists that pair values in the file with master records.
 * TDeliveryFile rewrites the file to a temporary copy, loads that into the shared GlobalFileIO
 * document, checks the header, collects the values to be matched and copies loads and tests into
 * two work tables. ImportFile then reads those tables through the matched lists and writes harvest
 * records, test results and job notes in batches. It drops the work tables at the end, so
 * FillWorkTables must run before each import.
 */
#include "vek/inventory/HarvestDelivery.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/HarvestDeliveryFile.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>
#include <exception>
#include <QFile>

namespace HarvestDelivery {

// The page names given here are looked up again by ImportFile, so a renamed page must be renamed
// there too. Source items name tags of the file; master items name columns of the master table
// together with the ID column a match yields.
void AddPages(TMapListItems &Lists, const QString &Season)
{
    Lists.ImportType = ImportType;
    using L = TMapListItem;

    // Only crops of the given season with a positive area are offered, so a load cannot be matched
    // to an unplanted paddock or to another year's crop.
    TMapListItem &crops =
        Lists.Add(QStringLiteral("CropVarPdk"), QStringLiteral("Commodity, Variety and Paddock"),
                  QStringLiteral("Crop, Variety and Paddock"), QStringLiteral("CropStatsBrowse"),
                  QStringLiteral("(Year = ") + dbUtil::Quote(Season) + QStringLiteral(") AND (Area > 0.0)"), true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Commodity"), 0, QString(), false, true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Variety"), 1, QString(), false, true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Paddock"), 2, QString(), false, true, true,
                     QStringLiteral(": %s"));
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Crop"), -1, QStringLiteral("CropID"), false, true, true);
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Variety"), -1, QStringLiteral("VarietyID"), false, true,
                     true);
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Pdk"), -1, QStringLiteral("PdkID"), false, true, true,
                     QStringLiteral(": %s "));
    // Area has no ID column because it does not identify the crop. It is still kept as a master
    // value, since ImportFile reads the area of the harvest record from it.
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Area"), -1, QString(), false, true, false,
                     QStringLiteral("(%sHa) "));
    // The crop code is its own ID. Together with the crop, variety and paddock IDs it makes the
    // four IDs that ImportFile demands before it accepts a load.
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("CropCode"), -1, QStringLiteral("CropCode"), true, true,
                     true, QStringLiteral("(%s)"));

    // The filter admits a destination whose two flags are both set or both clear. An on-farm place
    // that is no inventory store is left out, as is an inventory store that is not on the farm.
    // Destinations added during the import are inserted as 0 and 0, so they pass this filter
    // later.
    TMapListItem &sites = Lists.Add(
        QStringLiteral("Site"), QStringLiteral("Site Number"), QStringLiteral("Harvest Delivery Destinations"),
        QStringLiteral("HarDsLst"),
        QStringLiteral("(((OnFarm<>0) AND (InventoryStore<>0)) OR ((OnFarm = 0) AND (InventoryStore = 0)))"), false,
        true);
    L::AddMapDefItem(&sites.SourceDefItems, QStringLiteral("Site"), 0, QString(), false, true, true);
    L::AddMapDefItem(&sites.MasterDefItems, QStringLiteral("Destination"), -1, QStringLiteral("HarvDestID"), false,
                     true, true);

    // A class has no numeric ID: its text serves as both the shown value and the ID, and that text
    // is what the harvest record stores.
    TMapListItem &grades = Lists.Add(QStringLiteral("LoadGrade"), QStringLiteral("Load Grade"),
                                     QStringLiteral("Harvest Classes"), QStringLiteral("HarvestClassesBrowse"),
                                     QString(), false, true);
    L::AddMapDefItem(&grades.SourceDefItems, QStringLiteral("LoadGrade"), 0, QString(), true, true, true);
    L::AddMapDefItem(&grades.MasterDefItems, QStringLiteral("Class"), -1, QStringLiteral("Class"), true, true, true);

    // Test names are matched once per name, while the results themselves are read later from the
    // second work table.
    TMapListItem &tests = Lists.Add(QStringLiteral("HarvMon"), QStringLiteral("Test Name"),
                                    QStringLiteral("Crop Harvest Monitoring Items"), QStringLiteral("HarvMonMaster"),
                                    QString(), false, true);
    L::AddMapDefItem(&tests.SourceDefItems, QStringLiteral("TestName"), 0, QString(), false, true, true);
    L::AddMapDefItem(&tests.MasterDefItems, QStringLiteral("Item"), -1, QStringLiteral("HarvMonID"), true, true, true);
}

// These names are also spelled out inside SQL texts further down, in AddClasses and ImportFile, so
// changing a constant alone would make those statements look for another table.
const QString WorkTable = QStringLiteral("Import_HarvestData");
const QString WorkTestTable = QStringLiteral("Import_HarvestData_HarvMon");

namespace {

// The texts of the named children of every element named Parent, in document order (an empty child gives none).
void ChildTexts(const TXMLElement *E, const QString &Parent, const QStringList &Names, QStringList &Out)
{
    // A null element simply adds nothing to Out.
    if (!E)
        return;
    for (int i = 0; i < E->Children.Count(); ++i) {
        const TXMLElement *c = E->Children.Items(i);
        if (c->ElementType != xtElement)
            continue;
        // Tag names are compared without regard to case, so "HEADER" and "Header" are the same
        // parent.
        if (c->Name.compare(Parent, Qt::CaseInsensitive) == 0) {
            for (int k = 0; k < c->Children.Count(); ++k) {
                const TXMLElement *v = c->Children.Items(k);
                if (v->ElementType != xtElement)
                    continue;
                // An empty Names list means that every child element is wanted.
                if (!Names.isEmpty() && !Names.contains(v->Name, Qt::CaseInsensitive))
                    continue;
                // An element's text can be split over several text nodes, so the pieces are joined
                // before trimming. Text inside deeper elements is not included.
                QString text;
                for (int t = 0; t < v->Children.Count(); ++t)
                    if (v->Children.Items(t)->ElementType == xtText)
                        text += v->Children.Items(t)->Text;
                if (!text.trimmed().isEmpty())
                    Out << text.trimmed();
            }
        } else {
            // The search goes down only through elements that are not the parent themselves, so a
            // Parent nested directly or indirectly in another Parent is not visited.
            ChildTexts(c, Parent, Names, Out);
        }
    }
}

} // namespace

// The temporary copy belongs to this object and goes away with it.
TDeliveryFile::~TDeliveryFile()
{
    DeleteTempXMLFile();
}

void TDeliveryFile::DeleteTempXMLFile()
{
    if (!TempXMLFileName.isEmpty() && QFile::exists(TempXMLFileName)) {
        // Windows refuses to delete a read-only file, so write permission is given first.
        QFile::setPermissions(TempXMLFileName, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(TempXMLFileName);
    }
    // With the name cleared, a second call does nothing, which lets both the destructor and the
    // next rewrite call this freely.
    TempXMLFileName.clear();
}

// Returns true when a temporary file is ready for LoadXMLFile. On false, Problem holds the text to
// show, and Note tells whether it is merely information (an empty file, or no loads found) or an
// error.
bool TDeliveryFile::CreateAndRewriteTempXMLFile(const QString &DelivererCode, QString &Problem, bool &Note)
{
    Problem.clear();
    Note = false;
    // The former copy goes first, so a rewrite that fails leaves TempXMLFileName empty and not
    // pointing at the result of an earlier choice of deliverer.
    DeleteTempXMLFile();
    try {
        const QString text = HarvestDeliveryFile::ReadFileText(FileName, Encoding);
        // HasSeveralDeliverers is worked out by ReadFileHeader from a loaded document, so its
        // value here comes from the latest header read.
        const QStringList lines = HarvestDeliveryFile::RewriteText(text, DelivererCode, HasSeveralDeliverers);
        // A file with nothing in it is said to be so, not only cancelled.
        if (lines.isEmpty() || text.trimmed().isEmpty()) {
            Note = true;
            Problem = QStringLiteral("The file %1 is empty: it holds no harvest deliveries.").arg(FileName);
            return false;
        }
        // The copy is saved with the same Encoding that was used for reading, so the rewritten
        // text keeps the file's character set.
        TempXMLFileName = HarvestDeliveryFile::SaveTempFile(lines, Encoding);
        return true;
    } catch (const HarvestDeliveryFile::ENoLoads &E) {
        // Finding no loads is an outcome the user can understand and act on, so it is flagged as a
        // note. The handler for other exceptions leaves Note false.
        Note = true;
        Problem = HarvestDeliveryFile::NoLoadsNote(E.Stage, DelivererCode, FileName);
    } catch (const Exception &E) {
        Problem = HarvestDeliveryFile::RewriteErrorText(FileName, E.Message());
    }
    return false;
}

// Loads the copy made by CreateAndRewriteTempXMLFile, not the user's file. The document lives in
// the shared GlobalFileIO form, and the header, list and work table steps below read it from
// there, so loading another document in between would change what they see.
bool TDeliveryFile::LoadXMLFile()
{
    return GlobalFileIO::fmGlobalFileIO()->LoadXMLDocument(TempXMLFileName);
}

// Returns an empty string when the header is acceptable, otherwise the problem to show. Results of
// an earlier read are cleared first, so the method can be called again after a new load.
QString TDeliveryFile::ReadFileHeader(TProgress *Progress)
{
    HeaderValues.clear();
    DelivererValues.clear();
    HasSeveralDeliverers = false;
    if (Progress)
        Progress->setText(QStringLiteral("Reading File Header Information"));
    // Both the handler and its document may be absent when nothing has been loaded; either case
    // ends in the message below.
    const TXMLElement *doc = GlobalFileIO::fmGlobalFileIO()->XMLHandler
                                 ? GlobalFileIO::fmGlobalFileIO()->XMLHandler->Document.get()
                                 : nullptr;
    if (!doc)
        return QStringLiteral("Unable to read File Header Information");
    ChildTexts(doc, QStringLiteral("Header"), {}, HeaderValues);
    if (Progress)
        Progress->setProgress(30);
    const QStringList pair{QStringLiteral("Deliverer"), QStringLiteral("DelivererName")};
    ChildTexts(doc, QStringLiteral("Header"), pair, DelivererValues);
    // The deliverer is normally named in the header. Only if nothing is found there are the Grower
    // elements searched instead.
    if (DelivererValues.isEmpty()) {
        ChildTexts(doc, QStringLiteral("Grower"), pair, DelivererValues);
        // A grower gives up to two values, a code and a name. One grower with both gives 2 and is
        // a single deliverer; two growers with both give 4, which is more than 2 and sets the
        // flag.
        HasSeveralDeliverers = DelivererValues.size() > 2;
    }
    if (Progress) {
        Progress->setProgress(60);
        Progress->setText(QStringLiteral("Testing File Header information"));
    }
    // The judgement is made on the collected texts alone, so the values must be complete before
    // this call.
    const QString problem = HarvestDeliveryFile::HeaderProblem(HeaderValues, DelivererValues);
    if (Progress)
        Progress->setProgress(problem.isEmpty() ? 100 : 80);
    return problem;
}

// Fills the source values of each page from the loaded document. Returns an empty string on
// success, a cancel text if the user stopped it, or one message naming the fields of every
// mandatory page that came up empty.
QString TDeliveryFile::ExtractListsFromFile(TMapListItems &Lists, TProgress *Progress)
{
    if (Progress)
        Progress->setText(QStringLiteral("Extracting Lists from file"));
    QString all, missing;
    for (int p = 0; p < Lists.Count(); ++p) {
        TMapListItem &page = Lists[p];
        // The tag names come from the page's own source items, so a tag added in AddPages is
        // extracted here without further change.
        const QString names = TMapListItem::GetMapDefItemsAsCSV(page.SourceDefItems, TMapListItem::dpFieldName,
                                                                false, false, false);
        all += QLatin1Char('\n') + names;
        TStringList raw;
        bool cancelled = false;
        GlobalFileIO::fmGlobalFileIO()->ExtractTagDataFromXMLToStringList(names, &raw, true, cancelled);
        QList<QStringList> records;
        // Each entry carries its record as an attached string list, with one value per tag.
        // Entries without such a list are passed over.
        for (int i = 0; i < raw.Count(); ++i)
            if (const TStringList *row = raw.ObjectAs<TStringList>(i)) {
                QStringList values;
                for (int k = 0; k < row->Count(); ++k)
                    values << row->Strings(k);
                records << values;
            }
        // Emptied first, so that a second extraction does not add the same values again.
        page.SourceValues.clear();
        page.ConvertStringListObjectToMapValuesObject(records);
        // Sorting ignores case and is done before any matching, because matches refer to master
        // values from within each source item and travel with it.
        if (page.SortSourceList)
            std::sort(page.SourceValues.begin(), page.SourceValues.end(),
                      [](const TMapValueItem &A, const TMapValueItem &B) {
                          return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0;
                      });
        // A page that need not be mapped may be empty: a file without test results, for instance,
        // can still be imported. Missing pages are gathered and not reported at once, so the user
        // learns of them together.
        if (page.MustMap && page.SourceValues.isEmpty())
            missing += (missing.isEmpty() ? QString() : QStringLiteral(", ")) + names;
        if (Progress) {
            Progress->setProgress((p + 1) * 100 / Lists.Count());
            // Lets a click on the cancel button arrive before the flag is read on the next line.
            QCoreApplication::processEvents();
            if (Progress->isCancelled())
                return QStringLiteral("Process Cancelled");
        }
    }
    if (missing.isEmpty())
        return QString();
    // The text lists the tags of all the pages, one page per line, with commas made readable:
    // "Commodity,Variety,Paddock" appears as "Commodity & Variety & Paddock".
    return QStringLiteral("No %1 information was found in this file.\n\nThis Import file requires the following "
                          "fields of information before proceeding...\n")
               .arg(missing) +
           all.replace(QLatin1Char(','), QStringLiteral(" & ")) +
           QStringLiteral("\n\nPlease check with your vendor if this information is available.");
}

namespace {

// The columns the import reads, whatever tags the file holds: a file without one of them leaves it empty, instead of
// failing on a column its work table lacks.
void AddMissingColumns(const QString &Table, const QStringList &Columns)
{
    QStringList missing;
    {
        // The condition is never true, so the query returns no rows but still describes the
        // table's columns. Its enclosing block closes it before the table is altered, as an open
        // query could hold a lock on the table.
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table));
        for (const QString &c : Columns)
            if (!q->FindField(c))
                missing << c;
    }
    for (const QString &c : missing)
        dbUtil::ExecWorkSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] TEXT(255)").arg(Table, c));
}

} // namespace

// Builds both work tables from the loaded document and returns an empty string on success. A
// cancelled read also returns an error text, so a caller has to look at Cancelled to tell the two
// apart.
QString TDeliveryFile::FillWorkTables(QStringList &LogLines, bool &Cancelled)
{
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    // Every column takes 255 characters: one long value must not stop the import.
    const QStringList sizes(400, QStringLiteral("255"));
    // The tests table needs LoadNumber in each row, because ImportFile finds the tests of a load
    // by that number.
    const QString tests = QStringLiteral("LoadNumber,TestName,TestResult");
    // An empty name list asks for the tags as the file has them, which is used for the loads; the
    // tests table is limited to its three columns.
    for (const auto &[table, names] : {std::pair{WorkTable, QString()}, std::pair{WorkTestTable, tests}}) {
        LogLines << QStringLiteral("Creating work table - ") + table;
        // A table may be left over from a run that never reached ImportFile. Usually there is
        // none, so the error of a failing drop is ignored.
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(table));
        if (!io->CreateWorkTableFromXMLTags(table, QStringLiteral("Load"), names, sizes, Cancelled)) {
            LogLines << QStringLiteral("Unable to Create temporary work table - ") + table;
            return QStringLiteral("Unable to Create temporary work table\n\n'%1'").arg(table);
        }
        // The columns its statements name (the others are read only where the table has them).
        AddMissingColumns(table, names.isEmpty() ? QStringList{"Commodity", "LoadGrade", "Price"}
                                                 : names.split(QLatin1Char(',')));
    }
    for (const auto &[tableName, tableNames] : {std::pair{WorkTable, QString()}, std::pair{WorkTestTable, tests}}) {
        // Copies the lambda below can capture.
        const QString table = tableName, names = tableNames;
        LogLines << QStringLiteral("Reading Records - ") + table;
        // One transaction per table: a commit per row would sync the disk thousands of times.
        bool ok = false;
        // The lambda reports through ok, since the result of the extraction has to outlive the
        // transaction.
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
            std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM [%1]").arg(table), true);
            ok = names.isEmpty() ? io->ExtractRecordsFromXMLToObject(q.get(), QStringLiteral("Load"), QString(), 0, 0,
                                                                     true, QString(), Cancelled)
                                 : io->ExtractRecordsFromXMLToObject(q.get(), QStringLiteral("Load"), names, 1, 2, true,
                                                                     QStringLiteral("LoadNumber"), Cancelled);
        });
        if (!ok || Cancelled) {
            LogLines << QStringLiteral("Unable to read Records - ") + table;
            return QStringLiteral("Unable to read Records\n\n(%1)").arg(table);
        }
    }
    // Only the loads are counted. A file without tests is a normal case, but without loads there
    // is nothing to import.
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(WorkTable), 0,
                                QStringLiteral("VekWorkLocal")) == 0) {
        LogLines << QStringLiteral("No Records found in File - ") + WorkTable;
        return QStringLiteral("No Records found in File");
    }
    return QString();
}

namespace {

// Fields that are copied as text into the job's notes. Some of them, such as LoadGrade and
// NettTonnes, are also used for the harvest record itself.
const QStringList kNonKeyFields = QStringLiteral(
    "Acquirer,TruckID,ReceivalMethod,TareDate,TareTime,NominationDate,NominationTime,NominationSite,"
    "AvailableforNominationDate,Contract,PaymentGrade,StorageGrade,DeliveredGrade,LoadGrade,GrossTonnes,TareTonnes,"
    "NettTonnes,SplitTonnes,VarietyAdjustment,TotalQltyAdjustment,SplitFromLoad").split(QLatin1Char(','));

// A number as the file writes it: "." whatever the regional settings.
double FileNumber(const QString &Text, double Default, bool *Ok = nullptr)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    if (Ok)
        *Ok = ok;
    return ok ? v : Default;
}

QString Cleaned(QString Text, int Length)
{
    // Characters are removed, not replaced, and the cut to Length comes last: "Site: A/B" becomes
    // "Site AB".
    static const QString drop = QStringLiteral("\";./:*?\\|<>()");
    for (const QChar c : drop)
        Text.remove(c);
    return Text.trimmed().left(Length);
}

// A missing column and an empty value both come back as an empty string, so callers that must tell
// them apart use IndexOf.
QString Field(const TWorkRecord &R, const QString &Name)
{
    const int i = R.IndexOf(Name);
    return i < 0 ? QString() : R.Values[i];
}

// Adds the page's unmatched values to its master table (destinations, monitoring items) and matches them.
void AddSingleFieldItems(TMapListItem &Page, TImportResult &Result)
{
    // The same code serves two pages; anything other than the Site page is handled as monitoring
    // items.
    const bool site = Page.ListName == QLatin1String("Site");
    for (TMapValueItem &v : Page.SourceValues) {
        // Values the user has already matched are left alone.
        if (v.Values.MappedToIndex >= 0)
            continue;
        const QString text = Cleaned(v.Values.GetSourceMapValuesWithMasterIDsAsCSV(&Page.SourceDefItems,
                                                                                   &Page.MasterDefItems).isEmpty()
                                         ? v.Values.MapValues.value(0)
                                         : v.Values.MapValues.value(0),
                                     20);
        // A value made up only of removed characters has no usable name and stays unmatched.
        if (text.isEmpty())
            continue;
        const QString table = site ? QStringLiteral("HarDsLst") : QStringLiteral("HarvMonMaster");
        const QString column = site ? QStringLiteral("Destination") : QStringLiteral("Item");
        const QString idColumn = site ? QStringLiteral("HarvDestID") : QStringLiteral("HarvMonID");
        // The table is searched for the cleaned text before anything is added, which prevents
        // duplicates. If "A:1" and "A1" are both in the file, the first adds "A1" and the second
        // finds that row.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT %1 FROM [%2] WHERE (%3 = :Text)").arg(idColumn, table, column),
            {{QStringLiteral("Text"), text}});
        if (q->Eof()) {
            const int id = Formulae::GetNextPrimaryID();
            if (site)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, "
                                                    "InventoryStore) VALUES (:Client, :ID, :Text, 0, 0)"),
                                     {{QStringLiteral("Client"), AppContext::CurrentClientID},
                                      {QStringLiteral("ID"), id},
                                      {QStringLiteral("Text"), text}});
            else
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item, ShortName) "
                                                    "VALUES (:Client, :ID, :Text, :Short)"),
                                     {{QStringLiteral("Client"), AppContext::CurrentClientID},
                                      {QStringLiteral("ID"), id},
                                      {QStringLiteral("Text"), text},
                                      {QStringLiteral("Short"), text.left(3)}});
            // The new row is also added to the page in memory, so that loads can be resolved
            // through it without reading the master table again.
            TMapValues m;
            m.MapValues = {text};
            m.MasterIDValues = {QString::number(id)};
            Page.MasterValues.append({text + QLatin1Char(' '), m});
            v.Values.MappedToIndex = int(Page.MasterValues.size()) - 1;
            ++Result.NewMasterItems;
        } else {
            // The row exists in the table, so only its position among the page's master values is
            // needed.
            v.Values.MappedToIndex = TMapListItem::FindMapValuesFromCSVString(Page.MasterValues, text, true,
                                                                              &Page.MasterDefItems);
        }
    }
}

// Adds a class per unmatched grade of a commodity that names a crop, priced at its loads' highest price.
void AddClasses(TMapListItem &Page, TImportResult &Result)
{
    std::unique_ptr<TovQuery> groups = dbUtil::OpenWorkQuery(QStringLiteral(
        "SELECT Commodity, LoadGrade, MAX(Price) AS AMaxPrice FROM [Import_HarvestData] GROUP BY Commodity, LoadGrade"));
    for (; !groups->Eof(); groups->Next()) {
        const QString grade = groups->Fields()[1]->AsString();
        // Loads without a grade need no class; their harvest record gets a null class.
        if (grade.trimmed().isEmpty())
            continue;
        const int crop = dBLists::GetCropIDByName(groups->Fields()[0]->AsString(), false);
        const double price = FileNumber(groups->Fields()[2]->AsString(), 0);
        // The group gives the grade as text, while the match is kept on the page, so the grade
        // must first be found among the page's source values.
        const int s = TMapListItem::FindMapValuesFromCSVString(Page.SourceValues, grade, true, &Page.SourceDefItems);
        // Nothing is added for a grade that is not on the page, is already matched, or belongs to
        // a commodity that names no known crop.
        if (s < 0 || Page.SourceValues[s].Values.MappedToIndex >= 0 || crop <= 0)
            continue;
        const QString cls = Cleaned(grade, 10);
        // A class belongs to a crop, so the search covers both: the same class text under another
        // crop does not count as found.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Class FROM [HarvestClassesBrowse] WHERE (Class = :Class) AND (CropID = :Crop)"),
            {{QStringLiteral("Class"), cls}, {QStringLiteral("Crop"), crop}});
        if (q->Eof()) {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvestClasses (ClientID, Class, CropID, BasePrice, "
                                                "IsCurrent) VALUES (:Client, :Class, :Crop, :Price, -1)"),
                                 {{QStringLiteral("Client"), AppContext::CurrentClientID},
                                  {QStringLiteral("Class"), cls},
                                  {QStringLiteral("Crop"), crop},
                                  {QStringLiteral("Price"), price}});
            ++Result.NewMasterItems;
        }
        // The page lists classes by text alone, so the class may already be there on account of
        // another crop. It is appended only when absent.
        int m = TMapListItem::FindMapValuesFromCSVString(Page.MasterValues, cls, true, &Page.MasterDefItems);
        if (m < 0) {
            TMapValues v;
            v.MapValues = {cls};
            // The class text stands in for the ID, in line with the master item declared in
            // AddPages.
            v.MasterIDValues = {cls};
            Page.MasterValues.append({cls + QLatin1Char(' '), v});
            m = int(Page.MasterValues.size()) - 1;
        }
        Page.SourceValues[s].Values.MappedToIndex = m;
    }
}

// Resolves one field of a load or test row through a page's matches. An empty result means there
// is no match, which the callers turn into a null column or a skipped test.
QString IDFor(const TMapListItem &Page, const TWorkRecord &Load, const QString &Key)
{
    QList<int> indexes;
    QStringList ids;
    if (!Page.GetMappedIDValuesForList(Load, false, indexes, ids, {Key}) || ids.isEmpty())
        return QString();
    return ids.first();
}

} // namespace

// Also the bound on what a failed commit can lose: earlier batches are already stored.
constexpr int kLoadsPerCommit = 100;

// Needs the work tables of FillWorkTables and the pages of AddPages with the user's matches; the
// four pages must exist, as the lookups are dereferenced at once. Progress may be null. Errors are
// shown here and not passed on, so the caller judges the outcome by Completed and the counts.
TImportResult ImportFile(TMapListItems &Lists, const QString &Season, TProgress *Progress)
{
    TImportResult result;
    TMapListItem &crops = *Lists.FindByName(QStringLiteral("CropVarPdk"));
    TMapListItem &sites = *Lists.FindByName(QStringLiteral("Site"));
    TMapListItem &grades = *Lists.FindByName(QStringLiteral("LoadGrade"));
    TMapListItem &tests = *Lists.FindByName(QStringLiteral("HarvMon"));
    QStringList changedAreas;
    QList<double> changedDates;
    // An error is kept here and shown only after the open batch has been dealt with, so no
    // transaction stays open behind a message box.
    std::exception_ptr failure;
    TDatabase *db = dbUtil::MainDatabaseObject();
    bool ownBatch = false; // a batch transaction started here is open
    // Pending events are handled first, otherwise a click on cancel would not be noticed during
    // the loop.
    const auto cancelled = [&] {
        QCoreApplication::processEvents();
        return Progress && Progress->isCancelled();
    };
    try {
        if (Progress)
            Progress->setText(QStringLiteral("Adding Items not in VEK Master Lists"));
        // The missing master items must exist before the first load is read, because each load
        // finds its destination, class and tests through these matches. They are written before
        // any batch begins, so cancelling the loads does not remove them.
        AddSingleFieldItems(sites, result);
        AddSingleFieldItems(tests, result);
        AddClasses(grades, result);

        std::unique_ptr<TovQuery> loads = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM [Import_HarvestData]"));
        // The loads are copied to memory and the query is closed, so no cursor stays open during
        // the long write loop, and the total is known for the progress bar.
        QList<TWorkRecord> all;
        for (; !loads->Eof(); loads->Next())
            all << TWorkRecord::FromDataSet(*loads);
        loads.reset();
        if (Progress)
            Progress->setText(QStringLiteral("Importing Records"));
        bool stopped = false;
        // Each load is written in a savepoint, so a failure takes back that load alone; the loads are committed in
        // batches, since a commit per load (a disk sync each) would make a season's file take minutes.
        int inBatch = 0;
        for (int n = 0; n < all.size() && !stopped; ++n) {
            if (cancelled()) {
                stopped = true;
                break;
            }
            const TWorkRecord &load = all[n];
            const QString logged = ImportMapper::RecordLogLine(QString(), load);
            QList<int> indexes;
            QStringList ids;
            // The IDs come back in the order of the keys asked for. The page defines no Year or
            // Receipt, so a full match gives four: paddock, crop code, crop and variety.
            crops.GetMappedIDValuesForList(load, false, indexes, ids, {"PdkID", "Year", "CropCode", "CropID",
                                                                        "VarietyID", "Receipt"});
            const QString receipt = Field(load, QStringLiteral("LoadNumber")).trimmed();
            // With no match the area becomes -1, which the test below rejects.
            const double area = indexes.isEmpty() ? -1 : FileNumber(crops.GetMasterValue(indexes[0], "Area"), -1);
            // A load needs a complete crop match, a load number and a positive area. Without them
            // it could not be identified or costed, so it is logged and counted but does not stop
            // the import.
            if (ids.size() != 4 || receipt.isEmpty() || area <= 0) {
                result.Log << QStringLiteral("Record Skipped : ") + logged;
                ++result.NotProcessed;
                continue;
            }
            const int pdk = ids[0].toInt(), cropID = ids[2].toInt(), varietyID = ids[3].toInt();
            const QString cropCode = ids[1];
            // The share of the load in whole percent: one that is not a whole number, or lies outside (0, 100],
            // counts as the whole load.
            double factor = 1;
            if (load.IndexOf(QStringLiteral("PaddockPercentage")) >= 0) {
                // "50" gives 0.5. "33.3" is not a whole number and falls back to 100, so 1. "0"
                // and "150" give 0 and 1.5, fail the range test below and leave the factor at 1.
                const double f =
                    SysUtils::StrToIntDef(Field(load, QStringLiteral("PaddockPercentage")).trimmed(), 100) / 100.0;
                if (f > 0.000001 && f <= 1)
                    factor = f;
            }
            // A net weight of 40 tonnes with a share of 50 percent is stored as 20 units.
            double units = FileNumber(Field(load, QStringLiteral("NettTonnes")), 0) * factor;
            // A load whose net weight is missing or zero uses its split weight instead, with the
            // same share applied.
            if (std::abs(units) <= 0.000001)
                units = FileNumber(Field(load, QStringLiteral("SplitTonnes")), 0) * factor;
            QStringList notes;
            // Only columns present in the work table are noted; one that is present but empty
            // still gets a line with nothing after the equals sign.
            for (const QString &name : kNonKeyFields)
                if (load.IndexOf(name) >= 0)
                    notes << QLatin1Char('<') + name + QStringLiteral(">=") + Field(load, name).trimmed();
            const QString dest = IDFor(sites, load, QStringLiteral("HarvDestID"));
            const QString cls = IDFor(grades, load, QStringLiteral("Class"));
            // Declared outside the savepoint's lambda because the counts, the log and the list of
            // changed dates need them afterwards.
            bool added = false;
            int jobNo = 0;
            TDateTime theDate = 0;
            // A transaction opened by the caller is used as it is, and ownBatch stays false, so
            // nothing below commits it. Otherwise the first load of each batch opens one.
            if (!db->InTransaction()) {
                db->StartTransaction();
                ownBatch = true;
            }
            // An exception thrown inside also leaves the loop, so loads after the failing one are
            // not attempted.
            dbUtil::RunInSavepoint(db, [&] {
                // These six values identify a harvest record. Importing the same file again
                // therefore finds the earlier records and updates them instead of adding copies.
                std::unique_ptr<TovQuery> existing = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT JobNo, TheDate, HarvRecsKey FROM HarvRecs WHERE (PdkID = :Pdk) AND ([Year] = "
                                   ":Year) AND (CropCode = :Code) AND (CropID = :Crop) AND (VarietyID = :Variety) AND "
                                   "(Receipt = :Receipt)"),
                    {{"Pdk", pdk}, {"Year", Season}, {"Code", cropCode}, {"Crop", cropID}, {"Variety", varietyID},
                     {"Receipt", receipt}});
                added = existing->Eof();
                int key = added ? 0 : existing->Fields()[2]->AsInteger();
                if (added) {
                    jobNo = Formulae::GetNextPrimaryID();
                    TDateTime date = 0;
                    const QString tare = Global::NormaliseDateTimeText(Field(load, QStringLiteral("TareDate")),
                                                                          Global::idkCompactDate, true);
                    // Without a usable tare date the record is dated 31 December of the season, so
                    // "2023" gives 31 December 2023. If the season is not a plain number, last
                    // year is used.
                    if (tare.isEmpty() || !SysUtils::TryStrToDate(tare, date)) {
                        bool ok = false;
                        const int year = Season.toInt(&ok);
                        date = SysUtils::EncodeDate(ok ? year : SysUtils::TodayDate().year() - 1, 12, 31);
                    }
                    // The time of day is the fraction of a TDateTime, so 45000.75 becomes 45000
                    // and loads of one day share one date.
                    theDate = std::floor(date);
                } else {
                    jobNo = existing->Fields()[0]->AsInteger();
                    // An updated record keeps its stored date, even if the file now gives another;
                    // the UPDATE below uses that date to find the row.
                    theDate = existing->Fields()[1]->AsDateTime();
                }
                existing.reset();
                // A new record has no key yet, and one stored without tests has a null key, so
                // both get a fresh one here.
                if (key < 1)
                    key = Formulae::GetNextPrimaryID();
                // The tests first, so that the record knows whether it has any.
                dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM HarvRecsMon WHERE HarvRecsKey = :Key"), {{"Key", key}});
                int written = 0;
                // The comparison uses the load's LoadNumber as read and not the trimmed receipt,
                // since both work tables take the value from the same tag.
                std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT * FROM [Import_HarvestData_HarvMon] WHERE (LoadNumber = :Receipt) AND "
                                   "(TestName IS NOT NULL)"),
                    {{"Receipt", Field(load, QStringLiteral("LoadNumber"))}}, QStringLiteral("VekWorkLocal"));
                for (; !rows->Eof(); rows->Next()) {
                    const TWorkRecord test = TWorkRecord::FromDataSet(*rows);
                    const QString item = IDFor(tests, test, QStringLiteral("HarvMonID"));
                    // An unmatched test is logged and left out, while its load is still stored.
                    if (item.isEmpty()) {
                        result.Log << QStringLiteral("Record Skipped : ") + ImportMapper::RecordLogLine(QString(), test);
                        continue;
                    }
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, "
                                                        "MonItemValue) VALUES (:Client, :Key, :Item, :Value)"),
                                         {{"Client", AppContext::CurrentClientID},
                                          {"Key", key},
                                          {"Item", item.toInt()},
                                          {"Value", FileNumber(Field(test, QStringLiteral("TestResult")), 0)}});
                    // A monitoring item must also be selected for the crop. The link is added
                    // once, when the first result for that crop and item comes in.
                    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM HarvMonSel WHERE (CropID = %1) "
                                                               "AND (HarvMonID = %2)")
                                                    .arg(cropID)
                                                    .arg(item.toInt()),
                                                0, QString()) == 0)
                        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvMonSel (ClientID, CropID, HarvMonID) "
                                                            "VALUES (:Client, :Crop, :Item)"),
                                             {{"Client", AppContext::CurrentClientID}, {"Crop", cropID},
                                              {"Item", item.toInt()}});
                    // The count decides below whether the harvest record keeps its key.
                    ++written;
                    result.Log << QStringLiteral("Record %1 (Import_HarvestData_HarvMon) : ")
                                          .arg(added ? QStringLiteral("Added") : QStringLiteral("Updated")) +
                                      ImportMapper::RecordLogLine(QString(), test);
                }
                rows.reset();
                // One set of values serves both statements. Destination and class are null when
                // unmatched, and the key is null when no test was written, so a key in HarvRecs
                // always means that results were stored with it.
                const dbUtil::TBoundValues values{
                    {"Client", AppContext::CurrentClientID}, {"JobNo", jobNo}, {"Pdk", pdk}, {"Year", Season},
                    {"Code", cropCode}, {"Crop", cropID}, {"Variety", varietyID}, {"Receipt", receipt},
                    {"Area", area}, {"TheDate", theDate}, {"Price", FileNumber(Field(load, "Price"), 0)},
                    {"Units", units}, {"Dest", dest.isEmpty() ? QVariant() : QVariant(dest.toInt())},
                    {"Class", cls.isEmpty() ? QVariant() : QVariant(cls)},
                    {"Key", written > 0 ? QVariant(key) : QVariant()}};
                if (added)
                    dbUtil::ExecBoundSQL(QStringLiteral(
                                             "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, "
                                             "VarietyID, Receipt, Area, TheDate, UnitPrice, TotUnits, PABRID, HarvDestID, "
                                             "Class, HarvRecsKey) VALUES (:Client, :JobNo, :Pdk, :Year, :Code, :Crop, "
                                             ":Variety, :Receipt, :Area, :TheDate, :Price, :Units, 0, :Dest, :Class, :Key)"),
                                         values);
                else
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE HarvRecs SET Area = :Area, UnitPrice = :Price, TotUnits = "
                                                        ":Units, PABRID = 0, HarvDestID = :Dest, Class = :Class, "
                                                        "HarvRecsKey = :Key WHERE JobNo = :JobNo AND ClientID = :Client "
                                                        "AND PdkID = :Pdk AND [Year] = :Year AND CropCode = :Code AND "
                                                        "CropID = :Crop AND VarietyID = :Variety AND Receipt = :Receipt "
                                                        "AND TheDate = :TheDate"),
                                         values);
                if (written == 0)
                    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM HarvRecsMon WHERE HarvRecsKey = :Key"),
                                         {{"Key", key}});
                // Deleting before inserting leaves one note row per job. Notes already stored for
                // an updated job are replaced by the fields of the file.
                dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM JobNotes WHERE JobNo = :JobNo"), {{"JobNo", jobNo}});
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (:Client, "
                                                    ":JobNo, :Notes)"),
                                     {{"Client", AppContext::CurrentClientID}, {"JobNo", jobNo},
                                      {"Notes", notes.join(QStringLiteral("\r\n"))}});
            });
            // Counted only after the savepoint has succeeded, so the load that fails is in neither
            // total.
            ++(added ? result.Added : result.Updated);
            result.Log << QStringLiteral("Record %1 (Import_HarvestData) : ")
                                  .arg(added ? QStringLiteral("Added") : QStringLiteral("Updated")) +
                              logged;
            // Each date is listed once, as the diary is checked per day and many loads share one.
            if (!changedDates.contains(theDate))
                changedDates << theDate;
            // Names the crop area whose costs have to be worked out again. Paddock 12, season
            // 2023, code W and 40.5 ha give "12,2023,W,40.5".
            const QString areaKey = QStringLiteral("%1,%2,%3,%4").arg(pdk).arg(Season, cropCode).arg(area);
            if (!changedAreas.contains(areaKey))
                changedAreas << areaKey;
            // Only written loads count towards a batch. With 250 of them there are commits after
            // 100 and 200, and the last 50 are committed after the loop. Clearing ownBatch makes
            // the next load open a new transaction.
            if (ownBatch && ++inBatch == kLoadsPerCommit) {
                db->Commit();
                ownBatch = false;
                inBatch = 0;
            }
            if (Progress)
                Progress->setProgress((n + 1) * 100 / int(all.size()));
        }
        // Reached only when no exception ended the loop, so Completed means that every load was
        // either written or skipped for a logged reason.
        result.Completed = !stopped;
    } catch (const EAbort &) {
    } catch (...) {
        failure = std::current_exception();
    }
    // The loads written before a cancel or a failure are kept (the failing one was taken back by its savepoint).
    // A caller's own transaction is left to the caller.
    if (ownBatch && db->InTransaction()) {
        try {
            db->Commit();
        } catch (...) {
            // Takes back the current batch alone. The import then no longer counts as completed,
            // and an earlier error is kept in preference to this one.
            db->Rollback();
            result.Completed = false;
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        Errors::ShowErrorTrap(failure, QStringLiteral("ProcessingFunc_ImportFile()"));
    // What was written is costed and in the diary, whatever ended the run.
    TProgress *recalc = result.Completed ? Progress : nullptr;
    ImportMapper::UpdateFinancials(changedAreas, recalc);
    ImportMapper::ValidateDiary(changedDates, recalc);
    // Dropped whatever the outcome, and only after the loads have been read into memory and their
    // tests used.
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(WorkTable));
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(WorkTestTable));
    // The loads are in; matches that cannot be kept are reported and the earlier ones stay as they were.
    if (result.Completed) {
        try {
            // The new matches are saved before those of other seasons are deleted. If saving
            // throws, the deletion is not reached.
            ImportMapper::SaveMappings(Lists, Season, nullptr);
            ImportMapper::DeleteOtherSeasonMappings(Lists, Season);
        } catch (const EAbort &) {
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ProcessingFunc_ImportFile()"));
        }
    }
    return result;
}

} // namespace HarvestDelivery
