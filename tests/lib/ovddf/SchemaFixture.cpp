#include "tests/lib/ovddf/SchemaFixture.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovddf/ProcDDFAccess.h"

namespace SchemaFixture {

QString SchemaDir()
{
    return QStringLiteral(VEK_SCHEMA_DIR);
}

QString SchemaFile(const QString &kind)
{
    static const QStringList main = {QStringLiteral("VEKClientsAndBudgets"), QStringLiteral("VEKWork"),
                                     QStringLiteral("VEKQueries"), QStringLiteral("VEK")};
    QString file;
    if (main.contains(kind, Qt::CaseInsensitive))
        file = QStringLiteral("dbSchema.xml");
    else if (kind.compare(QLatin1String("Mapping"), Qt::CaseInsensitive) == 0)
        file = QStringLiteral("dbMapSchema.xml");
    else if (kind.compare(QLatin1String("Kestrabase"), Qt::CaseInsensitive) == 0)
        file = QStringLiteral("KestrabasedbSchema.xml");
    else
        throw Exception(QStringLiteral("No schema file for database kind \"%1\"").arg(kind));
    return SchemaDir() + QLatin1Char('/') + file;
}

QStringList Kinds()
{
    return {QStringLiteral("VEKClientsAndBudgets"),
            QStringLiteral("VEKWork"),
            QStringLiteral("VEKQueries"),
            QStringLiteral("VEK"),
            QStringLiteral("Mapping"),
            QStringLiteral("Kestrabase")};
}

void CreateDatabase(const QString &kind, const QString &path)
{
    static int counter = 0;
    const QString alias = QStringLiteral("SchemaFixture%1").arg(++counter);
    DBAlias::SetUserDatabaseAlias(alias, path);
    QStringList log;
    try {
        TAccessDDF ddf;
        ddf.OnLog = [&log](TCustomDDF *, const QString &text) { log << text; };
        ddf.ApplySchemaFromFile(SchemaFile(kind), kind, alias, {doForceUpdate});
        if (ddf.HasErrors)
            throw Exception(QStringLiteral("Schema \"%1\" applied with errors:\n%2").arg(kind, log.join(u'\n')));
    } catch (...) {
        DBAlias::DeleteDatabaseAlias(alias, true);
        throw;
    }
    DBAlias::DeleteDatabaseAlias(alias, true);
}

} // namespace SchemaFixture
