#include "vek/records/PadGlobals.h"

#include "vek/db/dbUtil.h"
#include "vek/shell/Errors.h"

namespace PadGlobals {

QStringList CroppingRecordTables()
{
    return {QStringLiteral("ChemRecs"), QStringLiteral("IrriRecs"),    QStringLiteral("FertRecs"),
            QStringLiteral("ManuRecs"), QStringLiteral("HarvRecs"),    QStringLiteral("HarvRecsOther"),
            QStringLiteral("CropRecs"), QStringLiteral("MachRecs"),    QStringLiteral("SundRecs"),
            QStringLiteral("CMonRecs"), QStringLiteral("PastureRecs"), QStringLiteral("DiseaseAssessmentRecs")};
}

void GetValueFromCroppingRecs(const QString &TableName, int Aggregate, const QString &Expression,
                              const QString &WhereText, int Options, const QVariant &Default, QVariant &Value)
{
    Value = 0;
    try {
        QString sql;
        if (!TableName.isEmpty()) {
            sql = SysUtils::Format(QStringLiteral("SELECT %s FROM [%s] LEFT JOIN PABR ON [%s].PABRID = PABR.PABRID %s"),
                                   {Expression, TableName, TableName, WhereText});
        } else {
            QStringList parts;
            for (const QString &table : CroppingRecordTables())
                parts << SysUtils::Format(QStringLiteral(" SELECT %s FROM [%s] %s "), {Expression, table, WhereText});
            sql = SysUtils::Trim(parts.join(QStringLiteral(" UNION ALL ")));
        }
        std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        bool have = false;
        QVariant result = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            TField *first = query->Field(0);
            if ((Options & 2) && first->IsNull())
                continue;
            const QVariant v = first->IsNull() ? QVariant() : first->Value();
            switch (Aggregate) {
            case 0:
            case 3:
                if (v.isValid())
                    result = result.toDouble() + v.toDouble();
                break;
            case 1:
            case 2:
                // A NULL row (a table without rows) never hides the values of the other tables.
                if (!have && !v.isValid()) {
                    result = QVariant();
                } else if (v.isValid() && (!have || (Aggregate == 1 ? v.toDouble() < result.toDouble()
                                                                    : v.toDouble() > result.toDouble()))) {
                    result = v;
                    have = true;
                }
                break;
            default:
                break;
            }
        }
        Value = result.isValid() && !result.isNull() ? result : Default;
    } catch (...) {
        Value = 0;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.GetValueFromCroppingRecs()"));
    }
}

} // namespace PadGlobals
