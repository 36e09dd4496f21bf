#pragma once
// Small helpers of the crop report listings: bold printables and a row's field values, empty or 0 for a null or
// missing field.

#include "lib/ovdata/ovData.h"
#include "platform/report/QuickRpt.h"

namespace ListingText {

inline void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

inline QString Str(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

inline double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

inline int Int(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace ListingText
