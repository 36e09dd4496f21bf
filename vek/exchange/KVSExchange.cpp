/*
 * Writes stock numbers and live weights as KVS XML files and mails them, and reads KVS list files
 * into the program's own tables. The exports take their queries, dates and database from the one
 * shared Inputs() object, which has to be filled before they run. Stock figures pass through the
 * work table stockreturn, which is emptied for each calculation, so one block must be written
 * before the next is calculated. An export file exists only until it is mailed: a scope guard
 * deletes it on each way out. The import walks the tables of the file and adds, renames, merges or
 * renumbers list rows by name, with savepoints around changes that touch several tables.
 */
#include "vek/exchange/KVSExchange.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Win1252.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/MailSender.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ClientUpdate.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSLookups.h"

#include <QFile>
#include <QScopeGuard>

#include <memory>

namespace {

// Reads the literal as Latin-1, one character per byte, so only Latin-1 text belongs in the
// literals passed here.
QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

QString ShortDate(TDateTime Date)
{
    return SysUtils::DateToStr(Date);
}

// The name is read from Inputs() at each call, so a changed input counts from the next query on; a
// blank one means the local work database.
QString Database()
{
    const QString db = KVSExchange::Inputs().Database;
    return db.isEmpty() ? S("VekWorkLocal") : db;
}

// The KVS header: declaration, root, station, budget name, the file's date lines and the tables element.
void WriteStationLines(int StationID, bool IsBudget, const std::function<void(const QString &)> &Line,
                       const QStringList &DateLines)
{
    // Line is a callback because two writer classes share this header, each passing its own
    // WriteLine. The root and tables elements stay open here, and the exports call WriteFooters
    // once their tables are written.
    Line(S("<?xml version=\"1.0\"?>"));
    Line(S("<root>"));
    Line(ClientExchange::HeaderLine(S("StationID"), QString::number(StationID)));
    Line(IsBudget ? S("  <BudgetName> ") + MultiClient::GetCurrentClientName() + S(" </BudgetName>")
                  : S("  <BudgetName> </BudgetName>"));
    for (const QString &l : DateLines)
        Line(l);
    Line(S("  <tables>"));
}

void Problem(const QString &Text)
{
    VekMessage::ShowMessageBox(KVSExchange::Inputs().Caption, S("Problem"), Text, VekMessage::mkError,
                               VekMessage::taCenter);
}

// The result matters to the stock number changes export, which moves its stored last date on only
// when this returns true.
bool Send(const QString &File, const QString &Subject)
{
    QString recipient;
    return MailSender::Send({File}, Subject, false, false, recipient);
}

QString StationName()
{
    QString name;
    TableObjects::GetCurrentStationName(name);
    return name;
}

} // namespace

namespace KVSExchange {

TInputs &Inputs()
{
    // Created at the first call and shared by all exports for the rest of the run; callers get a
    // reference, so what they set stays set until it is changed again.
    static TInputs inputs;
    return inputs;
}

// A fixed name in the user's folder: each list of negative closing numbers replaces the one
// before.
QString ZeroStockReturnFileName()
{
    return Global::GetUserPath() + S("ZeroStockReturn.Txt");
}

// Refills stockreturn for one block of the export: first the tallies from StockReturnSource, then
// the losses up to the query's :TheDate, both into the value column named by Column. That name is
// put into the SQL text because a column name cannot be bound; the exports here pass only
// "Opening" and "Closing". An exception of any kind is shown to the user and becomes false, and
// the callers then stop without sending.
bool CalcStockNumbers(const QString &Column, TDateTime Date)
{
    TInputs &in = Inputs();
    try {
        // Without this the rows of the previous calculation would be added to the new ones, for
        // example the opening rows to the closing ones.
        dbUtil::ExecBoundSQL(S("DELETE FROM stockreturn"), {}, Database());
        LSGrazingCalcs::IsBeforeLastDiaryDate(in.LastDiaryDate, Date);
        const QString insert = S("INSERT INTO stockreturn (farmid,category,catid,sex,subcategory,subcatid,stockclass,"
                                 "yearborn,") +
                               Column +
                               S(",JobDate) VALUES (-1, :Category, :CatID, :Sex, :SubCategory, :SubCatID, "
                                 ":StockClass, :YearBorn, :Value, :JobDate)");
        // Loss rows carry no JobDate, so the column is left out and keeps the table's default.
        const QString loss = S("INSERT INTO stockreturn (farmid,category,catid,sex,subcategory,subcatid,stockclass,"
                               "yearborn,") +
                             Column +
                             S(") VALUES (-1, :Category, :CatID, :Sex, :SubCategory, :SubCatID, :StockClass, "
                               ":YearBorn, :Value)");
        // The sex code of a run of rows of one category, sub-category and sex.
        QString groupKey, sexCode;
        // IsSubCatMale is asked only when the key changes, which saves a lookup for each row as
        // long as the rows come grouped. The 0x1F between the parts keeps different rows apart:
        // "1" and "23" would otherwise give the same key as "12" and "3".
        const auto sexOf = [&](TDataSet &Row) {
            const QString cat = Row.FieldByName(S("CatID"))->AsString();
            const QString sub = Row.FieldByName(S("SubCatID"))->AsString();
            const QString sex = Row.FieldByName(S("Sex"))->AsString();
            const QString key = cat + QChar(0x1F) + sub + QChar(0x1F) + sex;
            if (key != groupKey) {
                groupKey = key;
                sexCode = LSLookups::IsSubCatMale(cat, sub, sex) ? S("M") : S("F");
            }
            return sexCode;
        };
        // The names here must match the placeholders of both INSERT texts. ValueField is "tally"
        // for the stock rows and "Loss" for the losses; an empty shortname is stored as one blank.
        const auto values = [&](TDataSet &Row, const QString &ValueField) {
            QString shortName = Row.FieldByName(S("shortname"))->AsString();
            if (shortName.isEmpty())
                shortName = S(" ");
            return dbUtil::TBoundValues{{S("Category"), Row.FieldByName(S("Category"))->AsString()},
                                        {S("CatID"), Row.FieldByName(S("CatID"))->AsInteger()},
                                        {S("Sex"), sexOf(Row)},
                                        {S("SubCategory"), Row.FieldByName(S("SubCategory"))->AsString()},
                                        {S("SubCatID"), Row.FieldByName(S("SubCatID"))->AsString()},
                                        {S("StockClass"), shortName},
                                        {S("YearBorn"), Row.FieldByName(S("YearBrn"))->AsString()},
                                        {S("Value"), Row.FieldByName(ValueField)->AsInteger()}};
        };
        {
            const auto source = dbUtil::OpenBoundQuery(in.StockReturnSource, {}, Database());
            for (source->First(); !source->Eof(); source->Next()) {
                dbUtil::TBoundValues v = values(*source, S("tally"));
                // JobDate is bound only for this INSERT, as the one for the losses has no such
                // placeholder.
                v << std::pair<QString, QVariant>(S("JobDate"), source->FieldByName(S("theDate"))->Value());
                dbUtil::ExecBoundSQL(insert, v, Database());
            }
        }
        // A real key holds two separators and is never empty, so clearing it forces a new lookup
        // for the first loss row.
        groupKey.clear();
        const auto losses = dbUtil::OpenBoundQuery(in.LossesQuery, {{S("TheDate"), Date}}, Database());
        for (losses->First(); !losses->Eof(); losses->Next())
            dbUtil::ExecBoundSQL(loss, values(*losses, S("Loss")), Database());
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), S("CalcStockNumbers()"));
        return false;
    }
}

} // namespace KVSExchange

// These four columns are left out of the file; the comparison ignores case, so the spelling in the
// query does not matter.
bool KVSExchange::TXMLExportStockNumbers::ExportField(const QString &FieldName)
{
    const QString upper = FieldName.toUpper();
    return upper != S("MOBID") && upper != S("PDKID") && upper != S("SUBCATID") && upper != S("SUBCATEGORY");
}

// Adds the type and date of a stock block to its records. With both flags off nothing is added,
// which is how the movements between the two dates go out. A closing block carries ToDate; an
// opening block carries ToDate in an "OSN" file and FromDate in any other.
void KVSExchange::TXMLExportStockNumbers::WriteExtraInformation(TRowReader &)
{
    if (!Opening && !Closing)
        return;
    const TInputs &in = Inputs();
    const TDateTime date = (Closing || FileKind == S("OSN")) ? in.ToDate : in.FromDate;
    // Each of the two lines is one write; the first holds its line break inside.
    WriteLine(S("        <TallyChangeType>") + (Opening ? S("Opening Stock") : S("Closing Stock")) +
              S("        </TallyChangeType>") + S("\r\n") + S("        <TheDate>") + ShortDate(date) +
              S("        </TheDate>"));
}

void KVSExchange::TXMLExportStockNumbers::WriteKVSHeader(int StationID, bool IsBudget)
{
    const TInputs &in = Inputs();
    WriteStationLines(StationID, IsBudget, [this](const QString &L) { WriteLine(L); },
                      {ClientExchange::HeaderLine(S("fromdate"), ShortDate(in.FromDate)),
                       ClientExchange::HeaderLine(S("todate"), ShortDate(in.ToDate))});
}

void KVSExchange::TXMLExportLiveWeights::WriteKVSHeader(int StationID, bool IsBudget)
{
    WriteStationLines(StationID, IsBudget, [this](const QString &L) { WriteLine(L); },
                      {ClientExchange::HeaderLine(S("exportdate"), ShortDate(Inputs().ExportDate))});
}

// Keeps one entry for each category, stock class and year born, in order of first appearance.
// CatID is not compared, so the first row's stays. Totals are summed rather than averages: 100
// head at 450 and 50 head at 480 give a tally of 150 and a total of 45000 + 24000 = 69000, which
// WriteWeights turns into 460.00.
void KVSExchange::TXMLExportLiveWeights::AddWeight(const TLiveWeightInfo &Row)
{
    for (TLiveWeightInfo &w : Weights)
        if (w.Category == Row.Category && w.StockClass == Row.StockClass && w.YearBorn == Row.YearBorn) {
            w.Tally += Row.Tally;
            w.TotalWeight += Row.TotalWeight;
            return;
        }
    Weights << Row;
}

// Gathers the weights of all mobs before anything is written, so one mob without a usable weight
// leaves no partial table in the file. The result tells the export whether the file may be sent.
// An empty mob list counts as success and gives an empty table. Weights is not cleared here, so a
// writer serves for one collection.
bool KVSExchange::TXMLExportLiveWeights::CollectWeights(TProgress *Progress)
{
    const TInputs &in = Inputs();
    const auto mobs = dbUtil::OpenBoundQuery(in.MobListQuery, {});
    if (Progress)
        Progress->setMaximum(mobs->RecordCount() + 1);
    bool ok = true;
    for (mobs->First(); ok && !mobs->Eof(); mobs->Next()) {
        const auto weights =
            dbUtil::OpenBoundQuery(in.WeightsQuery, {{S("MobID"), mobs->FieldByName(S("MobID"))->AsInteger()},
                                                     {S("PdkID"), mobs->FieldByName(S("PdkID"))->AsInteger()},
                                                     {S("TheDate"), in.ExportDate}});
        // A weight counts only when it was recorded for the mob's present tally: a mob of 120
        // whose weight row says 100 stops the export just as a mob without a weight does.
        if (weights->IsEmpty() ||
            weights->FieldByName(S("Tally"))->AsInteger() != mobs->FieldByName(S("Tally"))->AsInteger()) {
            ok = false;
            break;
        }
        TLiveWeightInfo w;
        w.Category = weights->FieldByName(S("Category"))->AsString();
        w.CatID = weights->FieldByName(S("CatID"))->AsInteger();
        w.StockClass = weights->FieldByName(S("StockClass"))->AsString();
        w.YearBorn = weights->FieldByName(S("YearBorn"))->AsString();
        w.Tally = weights->FieldByName(S("Tally"))->AsInteger();
        // BodyWgt is the weight per head; multiplied by the tally it can be added up across mobs
        // of different size.
        w.TotalWeight = w.Tally * weights->FieldByName(S("BodyWgt"))->AsFloat();
        AddWeight(w);
        if (Progress)
            Progress->step();
    }
    if (ok)
        WriteWeights();
    else
        Problem(S("There are mobs which do not have weights recorded against them on or before this date") + S("\n") +
                S("Please ensure all mobs have weights recorded before continuing the Export"));
    // The maximum was set to one more than the number of mobs; this fills the bar, also after an
    // early stop.
    if (Progress)
        Progress->setProgress(Progress->maximum());
    return ok;
}

void KVSExchange::TXMLExportLiveWeights::WriteWeights()
{
    const QString date = ShortDate(Inputs().ExportDate);
    const auto element = [](const QString &Name, const QString &Value) -> QString {
        return S("        <") + Name + QLatin1Char('>') + XMLString(Value) + S("</") + Name + QLatin1Char('>');
    };
    WriteLine(S("    <OpeningClosingLiveWeight>"));
    for (const TLiveWeightInfo &w : Weights) {
        WriteLine(S("      <record>"));
        WriteLine(element(S("Category"), w.Category));
        WriteLine(element(S("CatID"), QString::number(w.CatID)));
        WriteLine(element(S("StockClass"), w.StockClass));
        WriteLine(element(S("YearNumber"), w.YearBorn));
        WriteLine(element(S("TheDate"), date));
        // The average per head, with two decimals and a decimal point whatever the locale. A group
        // with no animals gives 0.00 instead of a division by zero.
        WriteLine(element(S("Weight"), QString::number(w.Tally == 0 ? 0.0 : w.TotalWeight / w.Tally, 'f', 2)));
        WriteLine(S("      </record>"));
    }
    WriteLine(S("    </OpeningClosingLiveWeight>"));
}

namespace KVSExchange {

namespace {

// The default database is worked out anew at each call. Only the movements of the changes export
// name another one, as they come from the client's data and not from the work tables.
void WriteTable(TableObjects::TXMLExportToKVS &Writer, const QString &Table, const QString &SQL,
                const QString &DatabaseName = Database())
{
    TQuery query;
    query.SetDatabaseName(DatabaseName);
    query.SetSQL(SQL);
    TRowReader rows(query);
    Writer.ExportTableContents(Table, rows);
}

void Start(TProgress *Progress, int Maximum)
{
    if (Progress) {
        Progress->setMaximum(Maximum);
        Progress->setProgress(0);
    }
}

void Step(TProgress *Progress)
{
    if (Progress)
        Progress->step();
}

} // namespace

void ExportOpeningStockNumbers(const QString &FileName, TProgress *Progress)
{
    const TInputs &in = Inputs();
    Start(Progress, 4);
    TXMLExportStockNumbers writer;
    // Runs on every return and on exceptions, after the mail has gone out as well. The file is
    // closed first because Windows does not delete an open one. On the full path CloseXMLFile is
    // thus called twice, and on an early return before any file was created, so it has to accept
    // both.
    const auto cleanUp = qScopeGuard([&writer, &FileName] {
        writer.CloseXMLFile();
        QFile::remove(FileName);
    });
    // One day before the chosen date, as stock opening on 1 July is what was there at the end of
    // 30 June.
    const bool calculated = CalcStockNumbers(S("Opening"), in.AsAtDate - 1);
    Step(Progress);
    if (!calculated)
        return;
    writer.FileKind = S("OSN");
    writer.Opening = true;
    writer.CreateXMLFile(FileName);
    writer.WriteKVSHeader(TableObjects::GetCurrentStationID(), TableObjects::IsBudgetDataset());
    Step(Progress);
    WriteTable(writer, S("StockNumbers"), in.StockNumbersQuery);
    Step(Progress);
    writer.WriteFooters();
    // The file must be complete and closed before it is attached to the mail.
    writer.CloseXMLFile();
    Send(FileName, S("Opening Stock Numbers - ") + StationName());
    Step(Progress);
}

// Writes three blocks under the same table name: opening numbers, closing numbers, and the
// movements between the dates. The Opening and Closing flags tell them apart and have to be reset
// after each block. Every early return leaves the file unsent and the guard deletes it, so a
// half-written file does not get out.
void ExportStockNumberChanges(const QString &FileName, TProgress *Progress)
{
    const TInputs &in = Inputs();
    Start(Progress, 6);
    TXMLExportStockNumbers writer;
    const auto cleanUp = qScopeGuard([&writer, &FileName] {
        writer.CloseXMLFile();
        QFile::remove(FileName);
    });
    writer.FileKind = S("SNC");
    writer.CreateXMLFile(FileName);
    writer.WriteKVSHeader(TableObjects::GetCurrentStationID(), TableObjects::IsBudgetDataset());
    if (!CalcStockNumbers(S("Opening"), in.FromDate - 1))
        return;
    writer.Opening = true;
    WriteTable(writer, S("StockNumbers"), in.StockNumbersQuery);
    writer.Opening = false;
    Step(Progress);
    // This empties stockreturn, so the opening block above must already be in the file.
    if (!CalcStockNumbers(S("Closing"), in.ToDate))
        return;
    Step(Progress);
    // One line of text for each group whose closing number is below zero; zero itself is accepted.
    // The query sits in its own block so that it is closed before the table is read again.
    QStringList negative;
    {
        const auto closing = dbUtil::OpenBoundQuery(in.ClosingNumbersQuery, {}, Database());
        for (closing->First(); !closing->Eof(); closing->Next())
            if (closing->FieldByName(S("Closing"))->AsFloat() < 0)
                negative << S("Herd") + S(" : ") + closing->FieldByName(S("Category"))->AsString() + S(", ") +
                                S("Stock Class") + S(" : ") + closing->FieldByName(S("StockClass"))->AsString() +
                                S(", ") + S("Year") + S(" : ") + closing->FieldByName(S("YearBorn"))->AsString() +
                                S(", ") + S("Tally") + S(" : ") + closing->FieldByName(S("Closing"))->AsString();
    }
    // Removed even when nothing is negative, so that no list from an earlier export is left lying
    // about.
    QFile::remove(ZeroStockReturnFileName());
    Step(Progress);
    if (!negative.isEmpty()) {
        QFile list(ZeroStockReturnFileName());
        if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            list.write(Win1252::Encode(negative.join(S("\r\n")) + S("\r\n")));
        list.close();
        Problem(S("One or more of your stock's closing numbers were found with tallies less than zero and cannot be "
                  "sent to KVS.\n\nPlease alter mob numbers for each of these stock classes / year group's before "
                  "proceeding.\n(e.g. record \"recoveries\" or \"split & join\" stock numbers into each stock class / "
                  "year group).") +
                S("\n\n") + S("Please select the OK button to view the list of these stock class / year group's"));
        LogViewer::ShowLogFile(ZeroStockReturnFileName(), S("ZeroStockReturn.Txt"), 600, 400, false, 9);
        // Nothing is sent and LastSNCDate stays as it was, so the same period can be exported
        // again once the numbers are put right.
        return;
    }
    writer.Closing = true;
    WriteTable(writer, S("StockNumbers"), in.StockNumbersQuery);
    writer.Closing = false;
    Step(Progress);
    // Both flags are off here, so these records get no change type or date lines of their own.
    // Both end dates belong to the range.
    WriteTable(writer, S("StockNumbers"),
               S("SELECT * FROM QV_StockNumbers WHERE (TheDate >= ") + dbUtil::DateToSQL(in.FromDate) +
                   S(") AND (TheDate <= ") + dbUtil::DateToSQL(in.ToDate) + S(");"),
               dbUtil::CurrentDataAlias);
    writer.WriteFooters();
    writer.CloseXMLFile();
    Step(Progress);
    if (Send(FileName, S("Stock Number Changes - ") + StationName())) {
        // The day up to which changes were sent only moves forward.
        const int toDay = int(std::floor(in.ToDate));
        // -1 stands for no stored day. The time of day is dropped before comparing: with 45000
        // stored, sending up to 45100.75 stores 45100, while sending an older period up to 44900
        // changes nothing.
        const int stored = ConfigFiler::GetConfigInteger(3, S("LastSNCDate"), -1);
        if (stored < 0 || stored < toDay)
            ConfigFiler::SetConfigInteger(3, S("LastSNCDate"), toDay);
    }
    Step(Progress);
}

void ExportLiveWeights(const QString &FileName, TProgress *Progress)
{
    TXMLExportLiveWeights writer;
    const auto cleanUp = qScopeGuard([&writer, &FileName] {
        writer.CloseXMLFile();
        QFile::remove(FileName);
    });
    writer.CreateXMLFile(FileName);
    writer.WriteKVSHeader(TableObjects::GetCurrentStationID(), TableObjects::IsBudgetDataset());
    // With a mob lacking weights the file is still finished and closed, but then only deleted by
    // the guard and not mailed.
    const bool collected = writer.CollectWeights(Progress);
    writer.WriteFooters();
    writer.CloseXMLFile();
    if (collected)
        Send(FileName, S("Livestock Weights - ") + StationName());
}

void ImportKVSLists(const QString &FileName, TProgress *Progress)
{
    XMLKVSListImport importer;
    importer.CreateImportLog();
    importer.WriteLogLine(S("Import Log for List tables from KVS"));
    importer.WriteLogLine(S("Date Imported : ") + SysUtils::DateToStr(SysUtils::Date()));
    // Closes the file and the log even when opening or reading throws; the exception itself goes
    // on to the caller.
    const auto close = qScopeGuard([&importer] {
        importer.CloseXMLFile();
        importer.CloseImportLog();
    });
    importer.OpenReadXMLFile(FileName);
    importer.ImportLists(Progress);
}

} // namespace KVSExchange

// ---- the list import

void XMLKVSListImport::ImportLists(TProgress *Progress)
{
    if (Progress) {
        Progress->setMaximum(6);
        Progress->setProgress(0);
    }
    // Fills the bar on every way out, also when the file holds no table data or lacks some of the
    // lists.
    const auto full = qScopeGuard([Progress] {
        if (Progress)
            Progress->setProgress(6);
    });
    if (!FileContainsTableData())
        return;
    // Each entry pairs the table element in the file with its target: table, element holding the
    // name, name column, ID column, then the Suppliers and Stations switches. The element and the
    // column can differ, as with OtherCharge and OtherCharges. Element names are compared with
    // regard to case.
    static const struct {
        const char *Element;
        TNameList List;
    } lists[] = {
        {"BreedsList", {S("QV_Breeds"), S("Breed"), S("Breed"), S("BreedID")}},
        {"NamesList", {S("QV_Suppliers"), S("SupplierName"), S("Supplier"), S("SupplierID"), true, false}},
        {"OtherCharges", {S("QV_OtherCharges"), S("OtherCharge"), S("OtherCharges"), S("OtherChargesID")}},
        {"StationList", {S("QV_Stations"), S("Station"), S("Station"), S("StationID"), false, true}},
        {"TransportModesList", {S("QV_TransportModes"), S("Mode"), S("Mode"), S("ModeID")}},
        {"Yards", {S("QV_Yards"), S("Yard"), S("Yard"), S("YardID")}},
    };
    while (NextTable() != 0) {
        for (const auto &l : lists)
            if (TableName == QLatin1String(l.Element)) {
                ImportList(l.List);
                // A file may hold the same list more than once, so the steps are capped at the
                // maximum.
                if (Progress && Progress->progress() < 6)
                    Progress->step();
                break;
            }
        // Tables that match no entry are passed over, but their records must go too, or they would
        // be taken for those of the next table.
        ClearRecords();
    }
}

// For plain lists whose ID column is the name column plus "ID", as Breed and BreedID.
void XMLKVSListImport::ImportNameList(const QString &Table, const QString &Element, const QString &Column)
{
    ImportList({Table, Element, Column, Column + S("ID")});
}

// Uses the same settings as the NamesList entry in ImportLists; change both together. The same
// holds for ImportStations and StationList.
void XMLKVSListImport::ImportSuppliers()
{
    ImportList({S("QV_Suppliers"), S("SupplierName"), S("Supplier"), S("SupplierID"), true, false});
}

void XMLKVSListImport::ImportStations()
{
    ImportList({S("QV_Stations"), S("Station"), S("Station"), S("StationID"), false, true});
}

// Handles each record by whether its name exists and whether the file marks it as a variant
// spelling. A new name is added; a new variant is ignored. An existing variant is merged into the
// row of its original name, or renamed to it when that row does not exist. An existing normal name
// is left alone, except that a station takes over the file's ID. Errors while writing one row are
// logged and the next record follows.
void XMLKVSListImport::ImportList(const TNameList &L)
{
    const QString logTable = TableName;
    TableName = L.Table;
    // TableName holds the target table during the import; the guard gives back the file's element
    // name, also on an exception.
    const auto back = qScopeGuard([this, logTable] { TableName = logTable; });
    TovQuery &q = *TargetQuery;
    const auto open = [&] {
        q.Close();
        q.SetSQL(S("select * from [") + L.Table + QLatin1Char(']'));
        // A live result is needed because rows are added and edited through this query.
        q.SetRequestLive(true);
        q.Open();
    };
    open();
    // Names are matched exactly, stations without regard to case.
    const TLocateOptions match = L.Stations ? TLocateOptions{loCaseInsensitive} : TLocateOptions{};
    // Not every list table has this column, so it is set only where it exists.
    const bool hasCurrent = q.FindField(S("IsCurrent")) != nullptr;
    for (const auto &record : Records) {
        CurrentRecord = record.get();
        const QString name = ElementValue(L.Element);
        const QString original = ElementValue(S("original"));
        const bool variant = ElementValue(S("isvariant")).trimmed().compare(S("true"), Qt::CaseInsensitive) == 0;
        if (name.isEmpty())
            continue;
        // Stations keep the ID the file gives them, and get a new one only if that is missing or
        // no number. The other lists always take a new ID for an added row.
        int fileID = 0;
        if (L.Stations && !SysUtils::TryStrToInt(ElementValue(S("StationID")).trimmed(), fileID))
            fileID = Formulae::GetNextPrimaryID();
        const bool found = q.Locate(L.Column, name, match);
        if (!found && !variant) {
            q.Append();
            try {
                const int id = L.Stations ? fileID : Formulae::GetNextPrimaryID();
                q.FieldByName(L.IDColumn)->SetAsInteger(id);
                q.FieldByName(L.Column)->SetAsString(name);
                if (hasCurrent)
                    q.FieldByName(S("IsCurrent"))->SetAsBoolean(true);
                QString line = L.Column + S(" = ") + name;
                if (L.Suppliers) {
                    int type = 0;
                    if (!SysUtils::TryStrToInt(ElementValue(S("SupplierType")).trimmed(), type))
                        type = 0;
                    if (TField *t = q.FindField(S("SupplierType")))
                        t->SetAsInteger(type);
                    line += S(", ") + S("SupplierType = ") + QString::number(type);
                }
                if (L.Stations)
                    line += S(", ") + S("StationID = ") + QString::number(id);
                q.Post();
                LogRecordInserted(line);
            } catch (const std::exception &E) {
                // The failed row has to be dropped, or the query would still be in insert mode
                // when the next record is looked up.
                if (q.State() == dsInsert)
                    q.Cancel();
                LogError(S("Writing to table") + S(" : ") + L.Table, name, QString::fromUtf8(E.what()));
            }
            continue;
        }
        if (found && variant) {
            // Read before the next Locate moves the query to another row.
            const int variantID = q.FieldByName(L.IDColumn)->AsInteger();
            if (!original.isEmpty() && q.Locate(L.Column, original, match)) {
                const int keptID = q.FieldByName(L.IDColumn)->AsInteger();
                // Both names can lead to the same row, for instance two station spellings that
                // differ only in case. Merging would then delete the very row that is to be kept.
                if (keptID != variantID) {
                    MergeListItem(L.Table, L.IDColumn, variantID, keptID);
                    // MergeListItem closed the query, whether it succeeded or not, so it must be
                    // opened again for the next record.
                    open();
                }
            } else if (!original.isEmpty()) {
                // The search for the original name found nothing; this returns to the variant's
                // row by its ID so that the rename edits the right one.
                q.Locate(L.IDColumn, variantID, {});
                try {
                    q.Edit();
                    q.FieldByName(L.Column)->SetAsString(original);
                    q.Post();
                } catch (const std::exception &E) {
                    if (q.State() == dsEdit)
                        q.Cancel();
                    LogError(S("Writing to table") + S(" : ") + L.Table, original, QString::fromUtf8(E.what()));
                }
            }
            continue;
        }
        if (found && L.Stations && q.FieldByName(S("StationID"))->AsInteger() != fileID) {
            // KVS renumbered the station: its notices and mob statistics follow.
            const int old = q.FieldByName(S("StationID"))->AsInteger();
            try {
                // The station and the three columns that refer to it change together or not at
                // all. With 12 stored and 87 in the file, rows holding 12 in these columns get 87.
                dbUtil::RunInSavepoint(q.Database(), [&] {
                    q.Edit();
                    q.FieldByName(S("StationID"))->SetAsInteger(fileID);
                    q.Post();
                    const dbUtil::TBoundValues ids{{S("N"), fileID}, {S("O"), old}};
                    dbUtil::ExecBoundSQL(S("Update QV_SAN Set ConsigneeID = :N Where ConsigneeID = :O"), ids);
                    dbUtil::ExecBoundSQL(S("Update QV_SAN Set ConsignedToID = :N Where ConsignedToID = :O"), ids);
                    dbUtil::ExecBoundSQL(S("Update LS_MobStats Set SupplierID = :N Where SupplierID = :O"), ids);
                });
            } catch (const std::exception &E) {
                if (q.State() == dsEdit)
                    q.Cancel();
                LogError(S("Writing to table") + S(" : ") + L.Table, name, QString::fromUtf8(E.what()));
                // Rereads the rows, as the query may still show the change that was taken back.
                open();
            }
        }
    }
    // The pointer refers to a record owned by Records, which ImportLists clears after the list.
    CurrentRecord = nullptr;
    q.Close();
    // Done once the whole list is in and the query is closed.
    if (L.Suppliers)
        ClientDataServices::ImportContactsFromTable(S("QV_Suppliers"), S("Supplier"), {});
}

// Deletes the variant's row and points everything that referred to it at the kept row, all in one
// savepoint. The referring columns come from FieldList, so a column not listed there keeps the old
// ID. The query used by ImportList is closed here and the caller has to open it again.
bool XMLKVSListImport::MergeListItem(const QString &Table, const QString &IDColumn, int VariantID, int KeptID)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        TargetQuery->Close();
        dbUtil::RunInSavepoint(db, [&] {
            dbUtil::DeleteWhere(Table, S("(") + IDColumn + S(" = ") + QString::number(VariantID) + S(")"));
            const auto refs =
                dbUtil::OpenBoundQuery(S("SELECT DISTINCT TableName, FieldName FROM FieldList WHERE "
                                         "LCase(ForeignKeyTable) = :T AND LCase(ForeignKeyField) = :F"),
                                       {{S("T"), Table.toLower()}, {S("F"), IDColumn.toLower()}}, S("VEKQueriesLocal"));
            for (refs->First(); !refs->Eof(); refs->Next())
                if (!DoChildTableUpdate(refs->Field(0)->AsString().toLower(), refs->Field(1)->AsString().toLower(),
                                        VariantID, KeptID))
                    throw EAbort();
        });
        return true;
    } catch (const std::exception &) {
        // The merge of this variant is taken back; the import goes on.
        return false;
    }
}

// Replaces OldID by NewID in one referring column. One UPDATE for all rows is tried first; if it
// would repeat a key, the rows are changed singly. Example with a key of station and breed,
// merging breed 5 into 9: of (1,5), (2,5) and (1,9), the first would repeat (1,9) and is deleted,
// and the second becomes (2,9).
bool XMLKVSListImport::DoChildTableUpdate(const QString &Table, const QString &Column, int OldID, int NewID)
{
    try {
        try {
            // A savepoint of its own, so that a failed UPDATE is undone without ending the
            // caller's, and the slower way can start from unchanged rows.
            dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
                dbUtil::ExecBoundSQL(S("update ") + Table + S(" set ") + Column + S(" = :N where (") + Column +
                                         S(" = :O)"),
                                     {{S("N"), NewID}, {S("O"), OldID}});
            });
            return true;
        } catch (const std::exception &E) {
            // Only a repeated key is worth the second attempt; other errors go to the outer
            // handler and end the merge.
            if (!Errors::IsDuplicateKeyError(E))
                throw;
        }
        // Row by row: a row whose change would repeat a key is deleted instead, and the walk starts again.
        TovQuery rows;
        rows.SetDatabaseName(dbUtil::CurrentDataAlias);
        rows.SetSQL(S("select * from ") + Table + S(" where (") + Column + S(" = :O)"));
        rows.SetRequestLive(true);
        bool again = true;
        // Each new walk follows a deletion, and rows already changed no longer match OldID, so the
        // set shrinks and the loop ends.
        while (again) {
            again = false;
            rows.Close();
            dbUtil::BindValues(rows, {{S("O"), OldID}});
            rows.Open();
            for (rows.First(); !rows.Eof();) {
                try {
                    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
                        rows.Edit();
                        rows.FieldByName(Column)->SetAsInteger(NewID);
                        rows.Post();
                    });
                    rows.Next();
                } catch (const std::exception &E) {
                    // The row is still in edit mode after a failed Post and must leave it before
                    // it can be deleted.
                    if (rows.State() == dsEdit)
                        rows.Cancel();
                    if (!Errors::IsDuplicateKeyError(E))
                        throw;
                    rows.Delete();
                    again = true;
                    break;
                }
            }
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), S("DoChildTableUpdate"));
        return false;
    }
}
