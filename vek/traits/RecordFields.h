#pragma once
// Small readers shared by the record writers of this folder: a Latin-1 name, a day without its time, and a
// column of the current row as a flag, a whole number, a number or a bound held at four decimals.

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace RecordFields {

inline QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}
inline double Day(TDateTime Date)
{
    return std::trunc(double(Date));
}
inline bool Bool(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(S(Field));
    return !f->IsNull() && f->AsInteger() != 0;
}
inline int Int(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(S(Field));
    return f->IsNull() ? 0 : f->AsInteger();
}
inline double Float(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(S(Field));
    return f->IsNull() ? 0 : f->AsFloat();
}
inline qint64 Fixed4(double Value)
{
    return qint64(std::llround(Value * 10000));
}

} // namespace RecordFields
