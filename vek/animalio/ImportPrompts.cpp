/*
 * Answers import values that did not convert, looking first in one store of earlier answers and
 * calling the registered prompt only when nothing there fits. A date answer given as a format is
 * stored as that format and applied afresh to later values of the column, while a sex word or a
 * picked date is returned as stored. ApplyDateFormat rearranges the text, and IsDateForFormat
 * tests whether the result converts. Cancelled questions leave the store unchanged.
 */
#include "vek/animalio/ImportPrompts.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

namespace ImportPrompts {

TKnownAnswersObj &TKnownAnswersObj::Instance()
{
    static TKnownAnswersObj store;
    return store;
}

void TKnownAnswersObj::Reset()
{
    Instance().FItems.clear();
}

// The pointer leads into the vector, so it holds only until the next Add or Reset.
// AskForImportValue is done with it before it adds an answer.
const TKnownAnswersListObj *TKnownAnswersObj::Find(const QString &ColumnKind, const QString &ColumnName,
                                                   const QString &Value, quint8 ValueKind) const
{
    // A column's format goes before an answer for the exact value, so the caller must still test
    // that the format fits this value.
    if (ValueKind == vkDate)
        for (const TKnownAnswersListObj &a : FItems)
            if (a.IsFormat && a.ColumnKind == ColumnKind && a.ColumnName == ColumnName)
                return &a;
    for (const TKnownAnswersListObj &a : FItems)
        if (a.ColumnKind == ColumnKind && a.ColumnName == ColumnName && a.Value == Value)
            return &a;
    return nullptr;
}

const QStringList &DateFormats()
{
    static const QStringList formats{"YYYYMMDD",   "YYYY/MM/DD", "YYYY-MM-DD", "DDMMYYYY", "DD/MM/YYYY", "DD-MM-YYYY",
                                     "MMDDYYYY",   "MM/DD/YYYY", "MM-DD-YYYY", "YYYY"};
    return formats;
}

QString ApplyDateFormat(const QString &Format, const QString &Value)
{
    // Tested before the lengths are compared, so a longer value is accepted too: "2019-20" gives
    // "01/01/2019".
    if (Format == QLatin1String("YYYY"))
        return QStringLiteral("01/01/") + Value.left(4);
    if (Format.length() != Value.length())
        return QString();
    QString day, month, year;
    const QString upper = Format.toUpper();
    // Characters are sorted by position: "YYYYMMDD" with "20210403" collects 2021, 04 and 03 and
    // returns "03/04/2021". Separator positions are skipped without being compared.
    for (int i = 0; i < upper.length(); ++i) {
        if (upper[i] == u'D')
            day += Value[i];
        else if (upper[i] == u'M')
            month += Value[i];
        else if (upper[i] == u'Y')
            year += Value[i];
    }
    return day + u'/' + month + u'/' + year;
}

bool IsDateForFormat(const QString &Format, const QString &Value)
{
    TDateTime date = 0;
    const QString text = ApplyDateFormat(Format, Value);
    return !text.isEmpty() && SysUtils::TryStrToDate(text, date);
}

QString AskForImportValue(const QString &ColumnKind, const QString &ColumnName, const QString &Value, quint8 ValueKind,
                          bool AbortAllowed, bool &Aborted)
{
    Aborted = false;
    TKnownAnswersObj &store = TKnownAnswersObj::Instance();
    if (const TKnownAnswersListObj *known = store.Find(ColumnKind, ColumnName, Value, ValueKind)) {
        if (ValueKind == vkSex || !known->IsFormat)
            return known->Answer;
        // A remembered format that does not fit this value falls through to the question instead
        // of returning unusable text.
        if (IsDateForFormat(known->Answer, Value))
            return ApplyDateFormat(known->Answer, Value);
    }
    const auto &prompt = Registry::Entry<TUnknownValuePrompt>();
    // Calling an empty std::function would throw, so without a prompt the default answer, which is
    // not accepted, takes the cancel path below.
    const TUnknownValueAnswer reply =
        prompt ? prompt({ColumnKind, ColumnName, Value, ValueKind, AbortAllowed}) : TUnknownValueAnswer{};
    if (!reply.Accepted) {
        Aborted = true;
        return Value;
    }
    TKnownAnswersListObj known{ColumnKind, ColumnName, Value, QString(), false, ValueKind};
    QString answer;
    if (ValueKind == vkSex) {
        answer = reply.Sex;
        known.Answer = answer;
    } else if (!reply.Format.isEmpty()) {
        answer = ApplyDateFormat(reply.Format, Value);
        known.Answer = reply.Format;
        known.IsFormat = true;
    } else {
        answer = SysUtils::DateToStr(reply.Date);
        known.Answer = answer;
    }
    store.Add(known);
    return answer;
}

} // namespace ImportPrompts
