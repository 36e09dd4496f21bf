#include "vek/cropreports/BudgetAndDates.h"

#include "vek/db/dbUtil.h"

namespace BudgetAndDates {

void Narrow(QString &SQL, QString &Suffix, const QString &Table, int BudgetID, const QString &BudgetName, bool TwoDates,
            TDateTime FromDate, TDateTime ToDate)
{
    if (BudgetID > 0) {
        Suffix = QStringLiteral(" - Budget: ") + BudgetName;
        dbUtil::ReplaceTableNameInSQL(SQL, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        SQL.replace(QStringLiteral("(%1.CropCode = CropStats_Budget.CropCode)").arg(Table),
                    QStringLiteral("(%1.CropCode = CropStats_Budget.CropCode) AND (%1.PABRID = CropStats_Budget.BudgetID)")
                        .arg(Table));
    }
    if (TwoDates) {
        const QString between = SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                 {SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)});
        // "9999" is the selector's word for no single season: the dates take its place (the title puts the blank
        // before a season text), never beside it.
        if (Suffix == QLatin1String("9999"))
            Suffix = between;
        else
            Suffix += QStringLiteral(" ") + between;
        dbUtil::InsertSQLWhere(SQL, QStringLiteral("(%1.TheDate >= %2) AND (%1.TheDate <= %3)")
                                        .arg(Table, dbUtil::DateToSQL(FromDate), dbUtil::DateToSQL(ToDate)));
    }
}

} // namespace BudgetAndDates
