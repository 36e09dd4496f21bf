#pragma once
// The notice list's filter of one user: what it holds, its stored comma text (CurrentUsers.SANListFilter) and the
// condition it puts on QV_AllSANs.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TSANFilter {
public:
    QString Company;
    QString Owner;
    QString FarmName; // client IDs, ", "-separated
    QString SANType;  // type codes, ", "-separated
    QString Status = QStringLiteral("'O'");
    int CustomerNo = -1;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    int SANNo = -1;
    QString ConsignedFrom;
    QString ConsignedTo;

    QString SaveToText() const;
    // A stored text back; the ID and status lists are kept only in their own forms (integers; the quoted letters
    // O, C, B, R), anything else takes the default, so that a damaged text never reaches the statement.
    void LoadFromText(const QString &Text);
    // The condition over QV_AllSANs; empty when nothing is set.
    QString GetWhereClause() const;
};

namespace SANFilter {

// The user's stored filter, read into Filter (left as it is without one).
void ReadUserFilter(TSANFilter &Filter, int UserID);
// Stores the filter's text for the user, bound as a parameter.
void StoreUserFilter(const TSANFilter &Filter, int UserID);
// The ORDER BY suffix of the sorted columns (each "Name" ascending or "-Name" descending), empty when none.
QString SortSuffix(const QStringList &Columns);

} // namespace SANFilter
