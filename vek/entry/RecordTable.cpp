/*
 * Gives the record writers their target table and tolerant reads of an entry row's fields. A
 * writer makes a TRecordTable and works through its DataSet, which is open once the constructor
 * returns, because both ways of opening it pass ooReRaise.
 */
#include "vek/entry/RecordTable.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

namespace RecordTable {

TRecordTable::TRecordTable(const QString &Table)
{
    if (Direct)
        DataSet = Direct->FindDataset(Table);
    if (DataSet) {
        if (!DataSet->Active())
            dbUtil::SafeOpenDataset(DataSet, dbUtil::ooReRaise);
    } else {
        // The condition 1 = 0 matches no row, so the query loads nothing and serves for appending.
        Own = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Table),
                                dbUtil::ooLive | dbUtil::ooReRaise);
        // Own keeps the query alive while DataSet points into it; a direct table stays the
        // property of Direct.
        DataSet = Own.get();
    }
}

TRecordTable::~TRecordTable() = default;

double FloatOf(TDataSet *Row, const char *Name)
{
    TField *field = Row->FindField(QLatin1String(Name));
    return field ? field->AsFloat() : 0;
}

int IntOf(TDataSet *Row, const char *Name)
{
    TField *field = Row->FindField(QLatin1String(Name));
    return field ? field->AsInteger() : 0;
}

QString TextOf(TDataSet *Row, const char *Name)
{
    TField *field = Row->FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

bool IsSpaceOrEmpty(const QString &Text)
{
    const QString t = Text.trimmed();
    return t.isEmpty() || t.compare(QStringLiteral("(space)"), Qt::CaseInsensitive) == 0;
}

bool IsEditedArea(const TAreaInfo &Area)
{
    // False when no record is being edited.
    const TAreaInfo *edited = WizardData().EditedArea.get();
    return edited && edited->PdkID == Area.PdkID && edited->CropCode.compare(Area.CropCode, Qt::CaseInsensitive) == 0;
}

} // namespace RecordTable
