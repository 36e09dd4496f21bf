#pragma once
// The questions an import asks about values it cannot use (a sex word it does not know, a date that does not
// convert) and the answers it remembers for the rest of the program run, so that a value, or for dates a column's
// chosen format, is asked about once.

#include <QString>

#include <functional>
#include <vector>

namespace ImportPrompts {

enum TValueKind : quint8 { vkSex = 0, vkDate = 1 };

// One answer given.
struct TKnownAnswersListObj {
    QString ColumnKind, ColumnName, Value;
    QString Answer; // the sex word; the chosen format, or the picked date as text
    bool IsFormat = false;
    quint8 ValueKind = vkSex;
};

// The answers in the order they were given; one store for the program run.
class TKnownAnswersObj {
public:
    static TKnownAnswersObj &Instance();
    // Empties the store (tests: a new program run).
    static void Reset();

    void Add(const TKnownAnswersListObj &Answer) { FItems.push_back(Answer); }
    int Count() const { return int(FItems.size()); }
    const TKnownAnswersListObj &Item(int Index) const { return FItems.at(size_t(Index)); }
    // The first date-format answer of the column, else (and always for a sex) the first answer of the column and
    // value; null when none. Exact comparisons.
    const TKnownAnswersListObj *Find(const QString &ColumnKind, const QString &ColumnName, const QString &Value,
                                     quint8 ValueKind) const;

private:
    std::vector<TKnownAnswersListObj> FItems;
};

// The formats the "Unknown Value" dialog offers for dates after its blank entry ("YY" is left out: no value could
// ever be accepted with it).
const QStringList &DateFormats();

// "YYYY": "01/01/" and the value's first four characters; a format as long as the value sorts the value's
// characters into day, month and year by the format's letters; otherwise empty.
QString ApplyDateFormat(const QString &Format, const QString &Value);
// ApplyDateFormat's text converts with the program's short date setting.
bool IsDateForFormat(const QString &Format, const QString &Value);

// What the dialog is asked and what it answers.
struct TUnknownValueRequest {
    QString ColumnKind, ColumnName, Value;
    quint8 ValueKind = vkSex;
    bool AbortAllowed = false;
};
struct TUnknownValueAnswer {
    bool Accepted = false; // false: cancelled (abort confirmed, or the window closed)
    QString Sex;           // the chosen word
    QString Format;        // the chosen date format, empty for none
    double Date = 0;       // the picked date when no format was chosen
};
// The "Unknown Value" dialog, filled by the import screens' library. Empty: every question is cancelled.
struct TUnknownValuePrompt : std::function<TUnknownValueAnswer(const TUnknownValueRequest &)> {
    using std::function<TUnknownValueAnswer(const TUnknownValueRequest &)>::function;
};

// The replacement for the value: a remembered answer where one fits, else the user's. Aborted: the answer is the
// value.
QString AskForImportValue(const QString &ColumnKind, const QString &ColumnName, const QString &Value, quint8 ValueKind,
                          bool AbortAllowed, bool &Aborted);

} // namespace ImportPrompts
