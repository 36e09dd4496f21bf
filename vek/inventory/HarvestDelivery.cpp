#include "vek/inventory/HarvestDelivery.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/HarvestDeliveryFile.h"

#include <QCoreApplication>
#include <QFile>

namespace HarvestDelivery {

void AddPages(TMapListItems &Lists, const QString &Season)
{
    Lists.ImportType = ImportType;
    using L = TMapListItem;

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
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Area"), -1, QString(), false, true, false,
                     QStringLiteral("(%sHa) "));
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("CropCode"), -1, QStringLiteral("CropCode"), true, true,
                     true, QStringLiteral("(%s)"));

    TMapListItem &sites = Lists.Add(
        QStringLiteral("Site"), QStringLiteral("Site Number"), QStringLiteral("Harvest Delivery Destinations"),
        QStringLiteral("HarDsLst"),
        QStringLiteral("(((OnFarm<>0) AND (InventoryStore<>0)) OR ((OnFarm = 0) AND (InventoryStore = 0)))"), false,
        true);
    L::AddMapDefItem(&sites.SourceDefItems, QStringLiteral("Site"), 0, QString(), false, true, true);
    L::AddMapDefItem(&sites.MasterDefItems, QStringLiteral("Destination"), -1, QStringLiteral("HarvDestID"), false,
                     true, true);

    TMapListItem &grades = Lists.Add(QStringLiteral("LoadGrade"), QStringLiteral("Load Grade"),
                                     QStringLiteral("Harvest Classes"), QStringLiteral("HarvestClassesBrowse"),
                                     QString(), false, true);
    L::AddMapDefItem(&grades.SourceDefItems, QStringLiteral("LoadGrade"), 0, QString(), true, true, true);
    L::AddMapDefItem(&grades.MasterDefItems, QStringLiteral("Class"), -1, QStringLiteral("Class"), true, true, true);

    TMapListItem &tests = Lists.Add(QStringLiteral("HarvMon"), QStringLiteral("Test Name"),
                                    QStringLiteral("Crop Harvest Monitoring Items"), QStringLiteral("HarvMonMaster"),
                                    QString(), false, true);
    L::AddMapDefItem(&tests.SourceDefItems, QStringLiteral("TestName"), 0, QString(), false, true, true);
    L::AddMapDefItem(&tests.MasterDefItems, QStringLiteral("Item"), -1, QStringLiteral("HarvMonID"), true, true, true);
}

const QString WorkTable = QStringLiteral("Import_HarvestData");
const QString WorkTestTable = QStringLiteral("Import_HarvestData_HarvMon");

namespace {

// The texts of the named children of every element named Parent, in document order (an empty child gives none).
void ChildTexts(const TXMLElement *E, const QString &Parent, const QStringList &Names, QStringList &Out)
{
    if (!E)
        return;
    for (int i = 0; i < E->Children.Count(); ++i) {
        const TXMLElement *c = E->Children.Items(i);
        if (c->ElementType != xtElement)
            continue;
        if (c->Name.compare(Parent, Qt::CaseInsensitive) == 0) {
            for (int k = 0; k < c->Children.Count(); ++k) {
                const TXMLElement *v = c->Children.Items(k);
                if (v->ElementType != xtElement)
                    continue;
                if (!Names.isEmpty() && !Names.contains(v->Name, Qt::CaseInsensitive))
                    continue;
                QString text;
                for (int t = 0; t < v->Children.Count(); ++t)
                    if (v->Children.Items(t)->ElementType == xtText)
                        text += v->Children.Items(t)->Text;
                if (!text.trimmed().isEmpty())
                    Out << text.trimmed();
            }
        } else {
            ChildTexts(c, Parent, Names, Out);
        }
    }
}

} // namespace

TDeliveryFile::~TDeliveryFile()
{
    DeleteTempXMLFile();
}

void TDeliveryFile::DeleteTempXMLFile()
{
    if (!TempXMLFileName.isEmpty() && QFile::exists(TempXMLFileName)) {
        QFile::setPermissions(TempXMLFileName, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(TempXMLFileName);
    }
    TempXMLFileName.clear();
}

bool TDeliveryFile::CreateAndRewriteTempXMLFile(const QString &DelivererCode, QString &Problem, bool &Note)
{
    Problem.clear();
    Note = false;
    DeleteTempXMLFile();
    try {
        const QString text = HarvestDeliveryFile::ReadFileText(FileName, Encoding);
        const QStringList lines = HarvestDeliveryFile::RewriteText(text, DelivererCode, HasSeveralDeliverers);
        if (lines.isEmpty())
            return false;
        TempXMLFileName = HarvestDeliveryFile::SaveTempFile(lines, Encoding);
        return true;
    } catch (const HarvestDeliveryFile::ENoLoads &E) {
        Note = true;
        Problem = HarvestDeliveryFile::NoLoadsNote(E.Stage, DelivererCode, FileName);
    } catch (const Exception &E) {
        Problem = HarvestDeliveryFile::RewriteErrorText(FileName, E.Message());
    }
    return false;
}

bool TDeliveryFile::LoadXMLFile()
{
    return GlobalFileIO::fmGlobalFileIO()->LoadXMLDocument(TempXMLFileName);
}

QString TDeliveryFile::ReadFileHeader(TProgress *Progress)
{
    HeaderValues.clear();
    DelivererValues.clear();
    HasSeveralDeliverers = false;
    if (Progress)
        Progress->setText(QStringLiteral("Reading File Header Information"));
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
    if (DelivererValues.isEmpty()) {
        ChildTexts(doc, QStringLiteral("Grower"), pair, DelivererValues);
        HasSeveralDeliverers = DelivererValues.size() > 2;
    }
    if (Progress) {
        Progress->setProgress(60);
        Progress->setText(QStringLiteral("Testing File Header information"));
    }
    const QString problem = HarvestDeliveryFile::HeaderProblem(HeaderValues, DelivererValues);
    if (Progress)
        Progress->setProgress(problem.isEmpty() ? 100 : 80);
    return problem;
}

QString TDeliveryFile::ExtractListsFromFile(TMapListItems &Lists, TProgress *Progress)
{
    if (Progress)
        Progress->setText(QStringLiteral("Extracting Lists from file"));
    QString all, missing;
    for (int p = 0; p < Lists.Count(); ++p) {
        TMapListItem &page = Lists[p];
        const QString names = TMapListItem::GetMapDefItemsAsCSV(page.SourceDefItems, TMapListItem::dpFieldName,
                                                                false, false, false);
        all += QLatin1Char('\n') + names;
        TStringList raw;
        bool cancelled = false;
        GlobalFileIO::fmGlobalFileIO()->ExtractTagDataFromXMLToStringList(names, &raw, true, cancelled);
        QList<QStringList> records;
        for (int i = 0; i < raw.Count(); ++i)
            if (const TStringList *row = raw.ObjectAs<TStringList>(i)) {
                QStringList values;
                for (int k = 0; k < row->Count(); ++k)
                    values << row->Strings(k);
                records << values;
            }
        page.SourceValues.clear();
        page.ConvertStringListObjectToMapValuesObject(records);
        if (page.SortSourceList)
            std::sort(page.SourceValues.begin(), page.SourceValues.end(),
                      [](const TMapValueItem &A, const TMapValueItem &B) {
                          return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0;
                      });
        if (page.MustMap && page.SourceValues.isEmpty())
            missing += (missing.isEmpty() ? QString() : QStringLiteral(", ")) + names;
        if (Progress) {
            Progress->setProgress((p + 1) * 100 / Lists.Count());
            QCoreApplication::processEvents();
            if (Progress->isCancelled())
                return QStringLiteral("Process Cancelled");
        }
    }
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("No %1 information was found in this file.\n\nThis Import file requires the following "
                          "fields of information before proceeding...\n")
               .arg(missing) +
           all.replace(QLatin1Char(','), QStringLiteral(" & ")) +
           QStringLiteral("\n\nPlease check with your vendor if this information is available.");
}

QString TDeliveryFile::FillWorkTables(QStringList &LogLines, bool &Cancelled)
{
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    // Every column takes 255 characters: one long value must not stop the import.
    const QStringList sizes(400, QStringLiteral("255"));
    const QString tests = QStringLiteral("LoadNumber,TestName,TestResult");
    for (const auto &[table, names] : {std::pair{WorkTable, QString()}, std::pair{WorkTestTable, tests}}) {
        LogLines << QStringLiteral("Creating work table - ") + table;
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(table));
        if (!io->CreateWorkTableFromXMLTags(table, QStringLiteral("Load"), names, sizes, Cancelled)) {
            LogLines << QStringLiteral("Unable to Create temporary work table - ") + table;
            return QStringLiteral("Unable to Create temporary work table\n\n'%1'").arg(table);
        }
    }
    for (const auto &[table, names] : {std::pair{WorkTable, QString()}, std::pair{WorkTestTable, tests}}) {
        LogLines << QStringLiteral("Reading Records - ") + table;
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM [%1]").arg(table), true);
        const bool ok = names.isEmpty()
                            ? io->ExtractRecordsFromXMLToObject(q.get(), QStringLiteral("Load"), QString(), 0, 0, true,
                                                                QString(), Cancelled)
                            : io->ExtractRecordsFromXMLToObject(q.get(), QStringLiteral("Load"), names, 1, 2, true,
                                                                QStringLiteral("LoadNumber"), Cancelled);
        if (!ok || Cancelled) {
            LogLines << QStringLiteral("Unable to read Records - ") + table;
            return QStringLiteral("Unable to read Records\n\n(%1)").arg(table);
        }
    }
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(WorkTable), 0,
                                QStringLiteral("VekWorkLocal")) == 0) {
        LogLines << QStringLiteral("No Records found in File - ") + WorkTable;
        return QStringLiteral("No Records found in File");
    }
    return QString();
}

} // namespace HarvestDelivery
