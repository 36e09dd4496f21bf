/*
 * Feeds the matching engine from two sources: BreedPlan records already in memory, and a LambPlan
 * dBase table read through a temporary Access database. Both paths fill a TImportInputs and pass
 * it to ImportAnimalData. The LambPlan path depends on its order: clear the old temporary file,
 * create and link a new one, read the IDs and sort the columns, run the engine, then unlink and
 * delete.
 */
#include "vek/animalio/BreedPlanFiles.h"

#include "lib/ovdata/unMDBUtil.h"
#include "platform/db/DBErrors.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace BreedPlanFiles {

bool ImportBreedPlanData(TReadResult &Records, const QString &FileName, const QString &Caption, int Kind,
                         TDateTime Date)
{
    ImportMatching::TImportInputs inputs;
    inputs.Kind = Kind;
    inputs.FileName = FileName;
    inputs.Caption = Caption;
    inputs.ImportDate = Date;
    // Only the address is passed, so the caller's Records must stay alive until the engine
    // returns.
    inputs.Records = &Records.List;
    return ImportMatching::ImportAnimalData(inputs);
}

QString LambPlanTempFile()
{
    return QFileInfo(Global::GetAliasPath(Global::TVekAlias::VEK)).absolutePath() + QStringLiteral("/VEK_LP.mdb");
}

QString LambPlanQuery(const QString &TableFile, const QString &TempFile)
{
    // Only the last extension is dropped: "lambs.2.dbf" gives "lambs.2".
    const QString table = QFileInfo(TableFile).completeBaseName();
    // A "]" would close the bracketed name early in the SQL below.
    if (table.contains(u']'))
        throw EDatabaseError(QStringLiteral("The table \"%1\" cannot be read: its name holds \"]\".").arg(table));
    return QStringLiteral("SELECT * FROM [%1%2] IN %3 ORDER BY ID")
        .arg(unMDBUtil::_PrefixForExternal, table, dbUtil::QuoteSQLString(TempFile));
}

void SortLambPlanFields(const QStringList &FieldNames, QStringList &AnimalColumns, QStringList &TraitColumns,
                        QStringList &WeightColumns)
{
    AnimalColumns.clear();
    TraitColumns.clear();
    WeightColumns.clear();
    // Names are lower-cased because QSet lookups are case-sensitive; the fields are lower-cased
    // the same way before the tests.
    const auto names = [](const char *SQL) {
        QSet<QString> set;
        for (const auto q = dbUtil::OpenBoundQuery(QLatin1String(SQL), {{QStringLiteral("C"), AppContext::CurrentClientID}});
             !q->Eof(); q->Next())
            set.insert(q->Field(0)->AsString().toLower());
        return set;
    };
    const QSet<QString> traits = names("SELECT TraitShortName FROM SA_TraitList WHERE ClientID = :C AND "
                                       "Nz(IsLambPlan, 0) <> 0 AND TraitShortName IS NOT NULL");
    const QSet<QString> weights = names("SELECT WeightShortName FROM SA_WeightList WHERE ClientID = :C AND "
                                        "Nz(IsLambPlan, 0) <> 0 AND WeightShortName IS NOT NULL");
    static const QSet<QString> animal{QStringLiteral("sire"), QStringLiteral("dob"), QStringLiteral("sex"),
                                      QStringLiteral("dam")};
    // The first matching list wins, so a trait called "Sex" still goes to the animal columns, and
    // a name that is both trait and weight counts as a trait. With "WWT" only in the weight list,
    // the fields ID, Sire, WWT give "sire" and "wwt" in their lists.
    for (const QString &field : FieldNames) {
        const QString name = field.toLower();
        if (name == u"id")
            continue;
        if (animal.contains(name))
            AnimalColumns << name;
        else if (traits.contains(name))
            TraitColumns << name;
        else if (weights.contains(name))
            WeightColumns << name;
    }
}

bool ImportLambPlanTable(const QString &TableFile, const QString &Caption, TDateTime TraitsDate,
                         const std::function<void(int)> &Start, const std::function<void()> &Step)
{
    const QString temp = LambPlanTempFile();
    if (QFileInfo::exists(temp))
        QFile::remove(temp);
    // The result of remove is not used; a file that still exists, for instance because another
    // program holds it open, stops the import here.
    if (QFileInfo::exists(temp)) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Error"),
                                   QStringLiteral("Could not remove the temporary database file"), VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return false;
    }
    if (!Global::CreateBlankMDB(temp, false))
        return false;
    bool done = false;
    try {
        TMDBUtil().EstLinkDosDBtoDB(temp, QFileInfo(TableFile).absolutePath(), QStringLiteral("dBASE 5.0;"), false);
        ImportMatching::TImportInputs inputs;
        inputs.SQL = LambPlanQuery(TableFile, temp);
        TIncomingList records;
        {
            // This block ends the query's scope before the engine runs and before the temporary
            // file is unlinked and deleted.
            const auto q = dbUtil::OpenQuery(inputs.SQL);
            if (Start)
                Start(q->RecordCount());
            QStringList fields;
            for (const TField *f : q->Fields())
                fields << f->FieldName();
            SortLambPlanFields(fields, inputs.AnimalColumns, inputs.TraitColumns, inputs.WeightColumns);
            for (; !q->Eof(); q->Next()) {
                // The list carries the ID alone with a null record; the engine also receives the
                // SQL and the column lists.
                records.push_back({q->FieldByName(QStringLiteral("ID"))->AsString(), nullptr});
                if (Step)
                    Step();
            }
        }
        inputs.Kind = ImportMatching::ikLambPlan;
        inputs.FileName = TableFile;
        inputs.Caption = Caption;
        inputs.ImportDate = TraitsDate;
        inputs.Records = &records;
        // The engine's answer is not kept, so true means no exception was raised, even if the user
        // closed the screen without importing.
        ImportMatching::ImportAnimalData(inputs);
        done = true;
    } catch (const std::exception &) {
        // The exception ends here with done still false, so the cleanup below runs after a failed
        // import too.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportBreedPlan.ImportLambPlanTraits()"));
    }
    // An error while unlinking is swallowed so that the file is still deleted and the import's own
    // result returned.
    try {
        TMDBUtil().FreeLinkDosDBtoDB(temp);
    } catch (const std::exception &) {
    }
    QFile::remove(temp);
    return done;
}

} // namespace BreedPlanFiles
