#include "lib/kestrabase/KestrabaseGlobal.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/DataLocations.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovdata/ovDBUtil.h"
#include "lib/ovutil/ovSysUtils.h"
#include "lib/ovutil/BusyCount.h"
#include "lib/ovutil/Datefuncs.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/NTReg.h"
#include "lib/ovutil/ovFileUtils.h"
#include "platform/rtl/Classes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

namespace KestrabaseGlobal {
namespace {

// The type letters in the order of the chemical types after cdctAny.
const QString kLetters = QStringLiteral("DRHIFWAOSNTGZVE");

const char *const kDescriptions[] = {"Defoliant",   "Regulator",   "Herbicide",     "Insecticide",
                                     "Fungicide",   "Wetting Agent", "Adjuvant",    "Spraying Oil",
                                     "Seed Dressing", "Nutrient",   "Attractant",    "Organic",
                                     "Fertiliser",  "Veterinary Treatment", "Rodenticide"};

TBusyCount &Busy()
{
    static TBusyCount count;
    return count;
}

TKestrabaseDialog &Dialog()
{
    static TKestrabaseDialog dialog;
    return dialog;
}

TKestrabaseDialog &Browser()
{
    static TKestrabaseDialog browser;
    return browser;
}

// Only ASCII letters change: the database compares text folding those alone, so a literal keeps matching.
QString UpperAscii(const QString &Text)
{
    QString out = Text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

// One term per member in ordinal order: "(" + prefix + column + " = " + quoted code + ")", joined by " OR ".
template <typename E>
QString MembersWhere(const std::set<E> &Set, E Any, const QString &Column, const QString &Alias,
                     const std::function<QString(E)> &Code)
{
    if (Set.empty() || Set.count(Any))
        return QString();
    const QString prefix = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
    QStringList terms;
    for (E member : Set)
        terms << QLatin1Char('(') + prefix + Column + QStringLiteral(" = ") + Quote(Code(member)) + QLatin1Char(')');
    const QString joined = terms.join(QStringLiteral(" OR "));
    return joined.isEmpty() ? QString() : QLatin1Char('(') + joined + QLatin1Char(')');
}

void SpliceEnclosed(TovQuery *Query, const QString &Condition)
{
    if (!Query || Condition.isEmpty())
        return;
    QString sql = Query->SQL().Text();
    InsertSQLWhere(sql, QLatin1Char('(') + Condition + QLatin1Char(')'));
    Query->SetSQL(sql);
}

QString ErrorText(const std::exception &e)
{
    if (const auto *ours = dynamic_cast<const Exception *>(&e))
        return ours->Message();
    return QString::fromLocal8Bit(e.what());
}

const QString kBreak = QStringLiteral("\n\n");

// The first occurrence of the keyword that is not inside a string literal or a bracketed name: a product called
// "Order By Hill" must not cut its own statement.
qsizetype FindKeyword(const QString &SQL, QLatin1String Keyword)
{
    QChar closing;
    for (qsizetype i = 0; i < SQL.size(); ++i) {
        const QChar c = SQL.at(i);
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            closing = c;
        else if (c == QLatin1Char('['))
            closing = QLatin1Char(']');
        else if (QStringView(SQL).mid(i, Keyword.size()) == Keyword)
            return i;
    }
    return -1;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool IsUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool IsLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

bool MakeDatabaseNameResolvable()
{
    ovData::Initialise();
    TSession *session = ovData::ovSession();
    if (!session->IsAlias(kKestrabaseAlias))
        return false;
    const QString path = session->AliasPath(kKestrabaseAlias);
    if (path.isEmpty())
        return false;
    if (session->IsAlias(gDatabaseName)) {
        if (session->AliasPath(gDatabaseName) == path)
            return true;
        session->DeleteAlias(gDatabaseName);
    }
    // A connection the session made for the name earlier still reaches the old file: it goes.
    for (int i = session->DatabaseCount() - 1; i >= 0; --i) {
        TDatabase *db = session->Databases(i);
        if (db->Temporary() && db->DatabaseName().compare(gDatabaseName, Qt::CaseInsensitive) == 0)
            session->CloseDatabase(db);
    }
    session->AddStandardAlias(gDatabaseName, path);
    return true;
}

void ResetState()
{
    gCompanyCodes.clear();
    gIndustryTypes.clear();
    gChemTypes.clear();
    gTargetType = cdttAny;
    gKestrabaseOperatingModes.clear();
    gStandAlone = false;
    gSharedData = true;
    gPageChanging = false;
    gLastProduct.clear();
    gLastNRACode.clear();
    gLastChemTypeCode.clear();
    gLastActive.clear();
    gLastGroup.clear();
    gLastPest.clear();
    gDatabaseName = QStringLiteral("KestrabaseLocal");
    gProgramPath.clear();
    gAppPath.clear();
    gKestrabasePath.clear();
    gNRACodeLookup.clear();
    gMultiClient = gMultiClientMultiUser = gSharedMappingData = false;
    gPrivateDataPath.clear();
    Dialog() = nullptr;
}

// ---- SQL text

QString Quote(const QString &Text)
{
    const bool apostrophe = Text.contains(QLatin1Char('\''));
    if (apostrophe && Text.contains(QLatin1Char('"')))
        throw Exception(QStringLiteral("Sorry, but you can't have a ' and \" in your name"));
    return apostrophe ? QLatin1Char('"') + Text + QLatin1Char('"') : QLatin1Char('\'') + Text + QLatin1Char('\'');
}

QString SQLLike(const QString &Text)
{
    return Quote(Text);
}

void InsertSQLWhere(QString &SQL, const QString &Condition)
{
    const QString upper = UpperAscii(SQL);
    SQL = upper;
    if (SQL.isEmpty())
        return;
    try {
        QString sql = upper;
        for (qsizetype at = FindKeyword(sql, QLatin1String(";")); at >= 0; at = FindKeyword(sql, QLatin1String(";")))
            sql[at] = QLatin1Char(' ');
        QString tail;
        const qsizetype order = FindKeyword(sql, QLatin1String("ORDER BY"));
        if (order >= 0) {
            tail = QLatin1Char(' ') + sql.mid(order);
            sql.truncate(order);
        }
        const auto addWhere = [&](QString &head) {
            const qsizetype where = FindKeyword(head, QLatin1String("WHERE"));
            if (where >= 0) {
                head.insert(where + 5, QStringLiteral(" ("));
                head += QStringLiteral(") AND ");
            } else {
                head += QStringLiteral(" WHERE ");
            }
            head += QStringLiteral(" (") + Condition + QLatin1Char(')');
        };
        qsizetype split = FindKeyword(sql, QLatin1String("GROUP BY"));
        if (split < 0)
            split = FindKeyword(sql, QLatin1String("PIVOT"));
        if (split >= 0) {
            QString head = sql.left(split);
            const QString rest = sql.mid(split);
            addWhere(head);
            SQL = head + QLatin1Char(' ') + rest + tail;
        } else {
            addWhere(sql);
            SQL = sql + tail;
        }
    } catch (const std::exception &) {
        SQL = upper;
    }
}

QString GetCompanyCodesSQLWhere(const TKestrabaseCompanyCodes &Codes, const QString &Alias)
{
    return MembersWhere<TKestrabaseCompanyCode>(Codes, cdccAny, QStringLiteral("CompanyCode"), Alias,
                                                Kestrabase_GetCompanyCodeNameForCompanyCode);
}

QString GetIndustryTypesSQLWhere(const TKestrabaseIndustryTypes &Types, const QString &Alias)
{
    return MembersWhere<TKestrabaseIndustryType>(Types, cditAny, QStringLiteral("INDUSTRYTYPE"), Alias,
                                                 IndustryTypeLetter);
}

QString GetConsumableTypesSQLWhere(const TKestrabaseChemTypes &Types, const QString &Alias)
{
    return MembersWhere<TKestrabaseChemType>(Types, cdctAny, QStringLiteral("CHEMTYPE"), Alias, ChemTypeLetter);
}

void SetCompanyCodesWhereForDataset(const TKestrabaseCompanyCodes &Codes, TovQuery *Query, const QString &Alias)
{
    SpliceEnclosed(Query, GetCompanyCodesSQLWhere(Codes, Alias));
}

void SetIndustryTypeWhereForDataset(const TKestrabaseIndustryTypes &Types, TovQuery *Query, const QString &Alias)
{
    SpliceEnclosed(Query, GetIndustryTypesSQLWhere(Types, Alias));
}

void SetChemTypeWhereForDataset(const TKestrabaseChemTypes &Types, TovQuery *Query, const QString &Alias)
{
    SpliceEnclosed(Query, GetConsumableTypesSQLWhere(Types, Alias));
}

// ---- Codes

QString ChemTypeLetter(TKestrabaseChemType Type)
{
    const int index = int(Type) - 1;
    return index >= 0 && index < kLetters.size() ? QString(kLetters.at(index)) : QString();
}

QString GetConsumableTypeDescriptionForChemType(const QString &Letter)
{
    if (Letter.size() == 1) {
        const qsizetype at = kLetters.indexOf(Letter.at(0).toUpper());
        if (at >= 0)
            return QLatin1String(kDescriptions[at]);
    }
    return QStringLiteral("Other");
}

QString GetKestrabaseTargetNameForTargetType(TKestrabaseTargetType Type)
{
    switch (Type) {
    case cdttAny:
        break;
    case cdttBlackSpot:
        return QStringLiteral("Black Spot");
    case cdttBotrytis:
        return QStringLiteral("Botrytis");
    case cdttDownyMildew:
        return QStringLiteral("Downy Mildew");
    case cdttPowderyMildew:
        return QStringLiteral("Powdery Mildew");
    case cdttLBAM:
        return QStringLiteral("Lightbrown Apple Moth");
    case cdttMealybug:
        return QStringLiteral("Mealybugs");
    }
    return QString();
}

QString IndustryTypeLetter(TKestrabaseIndustryType Type)
{
    switch (Type) {
    case cditViticulture:
        return QStringLiteral("V");
    case cditBroadAcre:
        return QStringLiteral("B");
    case cditAny:
        break;
    }
    return QString();
}

QString Kestrabase_GetCompanyCodeNameForCompanyCode(TKestrabaseCompanyCode Code)
{
    switch (Code) {
    case cdccMerado:
        return QStringLiteral("Merado");
    case cdccInfoPest:
        return QStringLiteral("InfoPest");
    case cdccAny:
        break;
    }
    return QString();
}

TKestrabaseCompanyCode Kestrabase_GetCompanyCodeForCompanyName(const QString &Name)
{
    for (TKestrabaseCompanyCode code : {cdccMerado, cdccInfoPest})
        if (Name.compare(Kestrabase_GetCompanyCodeNameForCompanyCode(code), Qt::CaseInsensitive) == 0)
            return code;
    throw Exception(QStringLiteral("KestrabaseGlobal.Kestrabase_GetCompanyCodeForCompanyName() - Unknown Company Code "
                                   "for Company Code Name \"%1\"")
                        .arg(Name));
}

// ---- Messages

int ShowMessageRequest(const QString &Caption, const QString &Heading, const QString &Text, int Kind, int Alignment,
                       TAppButtons Buttons, int DefaultResult, const QString &OKCaption, const QString &NoCaption)
{
    TAppMessageRequest request;
    request.Caption = Caption.isEmpty() ? QCoreApplication::applicationName() : Caption;
    request.Heading = Heading;
    request.Text = Text;
    request.Kind = Kind;
    request.Alignment = Alignment;
    request.Buttons = Buttons;
    request.DefaultResult = DefaultResult;
    request.OKCaption = OKCaption;
    request.NoCaption = NoCaption;
    return AppHooks::ShowMessageBox(request);
}

void ShowFailure(const QString &Heading, const QString &Text, const QString &Message)
{
    ForceDefaultCursor();
    ShowMessageRequest(QString(), Heading, Text + kBreak + Message, pmError, pmCenter);
}

// ---- Busy cursor

void PushCursorWait()
{
    Busy().Begin();
}

void PopCursorWait()
{
    Busy().End();
}

void ForceDefaultCursor()
{
    Busy().Reset();
}

int CursorWaitCount()
{
    return Busy().Count();
}

// ---- The program's helpers

double SafeDiv(double Numerator, double Denominator)
{
    return ovSysUtils::SafeDivide(Numerator, Denominator);
}

bool IsDuplicatesError(const std::exception &E)
{
    return ovDBUtil::IsDuplicateKeyError(E);
}

QString GetWindowsUserName()
{
    return ovSysUtils::GetWindowsUserName();
}

// ---- Datasets

void OpenTb(TDataSet *DataSet)
{
    if (!DataSet || DataSet->Active())
        return;
    try {
        DataSet->Open();
    } catch (const std::exception &e) {
        QString text = QStringLiteral("Open Dataset") + kBreak + ErrorText(e);
        if (auto *query = dynamic_cast<TovQuery *>(DataSet))
            text += kBreak + QStringLiteral("Dataset Name : \"") + DataSet->Name() + QLatin1Char('"') + kBreak +
                    query->SQL().Text().trimmed();
        try {
            DataSet->Close();
        } catch (const std::exception &) {
        }
        ForceDefaultCursor();
        ShowMessageRequest(QString(), QStringLiteral("Error"), text, pmError, pmCenter);
    }
}

void CloseTb(TDataSet *DataSet)
{
    if (!DataSet)
        return;
    try {
        DataSet->Close();
        if (auto *query = dynamic_cast<TQuery *>(DataSet))
            query->UnPrepare();
        else if (auto *proc = dynamic_cast<TStoredProc *>(DataSet))
            proc->UnPrepare();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Close Dataset"), ErrorText(e));
    }
}

namespace {
bool Editing(TDataSet *DataSet)
{
    return DataSet && (DataSet->State() == dsEdit || DataSet->State() == dsInsert || DataSet->State() == dsSetKey);
}
} // namespace

void PostIfEditing(TDataSet *DataSet)
{
    if (!Editing(DataSet))
        return;
    try {
        DataSet->Post();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Save Dataset : ") + DataSet->Name(), ErrorText(e));
    }
}

void CancelIfEditing(TDataSet *DataSet)
{
    if (!Editing(DataSet))
        return;
    try {
        DataSet->Cancel();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Cancel Dataset : ") + DataSet->Name(), ErrorText(e));
    }
}

std::unique_ptr<TovQuery> CreateQuery(const QString &Text, bool RequestLive)
{
    auto query = std::make_unique<TovQuery>();
    query->SetName(QStringLiteral("qryKestrabase"));
    MakeDatabaseNameResolvable();
    query->SetDatabaseName(gDatabaseName);
    query->SetRequestLive(RequestLive);
    const QString trimmed = Text.trimmed();
    query->SetSQL(trimmed.left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
                      ? Text
                      : QStringLiteral("SELECT * FROM ") + Text);
    OpenTb(query.get());
    return query;
}

void FillObject(TStringList &Target, const QString &SQL, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    auto query = std::make_unique<TovQuery>();
    query->SetName(QStringLiteral("qryFill"));
    MakeDatabaseNameResolvable();
    query->SetDatabaseName(gDatabaseName);
    query->SetSQL(SQL);
    FillObject(Target, *query, DisplayField, ValueField, MappedValues);
}

void FillObject(TStringList &Target, TDataSet &DataSet, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    CloseTb(&DataSet);
    OpenTb(&DataSet);
    Target.Clear();
    if (!DataSet.Active())
        return;
    TField *display = DataSet.FieldByName(DisplayField);
    TField *value = ValueField.isEmpty() ? nullptr : DataSet.FieldByName(ValueField);
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        if (MappedValues && value)
            Target.Add(display->AsString() + QLatin1Char('\t') + value->AsString());
        else if (value)
            Target.AddObject(display->AsString(), reinterpret_cast<void *>(quintptr(value->AsInteger())));
        else
            Target.Add(display->AsString());
    }
}

void CloseDatabase(const QString &AliasName)
{
    TSessionList &sessions = Sessions();
    for (int s = 0; s < sessions.Count(); ++s) {
        TSession *session = sessions.Sessions(s);
        for (int d = session->DatabaseCount() - 1; d >= 0; --d) {
            TDatabase *db = session->Databases(d);
            if (db->AliasName().compare(AliasName, Qt::CaseInsensitive) == 0)
                db->Close();
        }
    }
}

void CloseAllDatabases()
{
    Session().SetKeepConnections(false);
    TSessionList &sessions = Sessions();
    for (int s = 0; s < sessions.Count(); ++s) {
        TSession *session = sessions.Sessions(s);
        for (int d = session->DatabaseCount() - 1; d >= 0; --d) {
            TDatabase *db = session->Databases(d);
            db->Close();
            db->SetKeepConnection(false);
        }
        session->DropConnections();
    }
}

// ---- Alias paths

QString VekAliasName(TVekAlias Alias)
{
    static const char *const names[] = {"VEK",     "VEKMaster",     "VEKClientsAndBudgets", "VEKWork",
                                        "Mapping", "KRNKestrabase", "VEKQueries"};
    return QLatin1String(names[int(Alias)]);
}

QString GetVekDBPath(TVekAlias Alias)
{
    const HKEY root = gSharedData || Alias == TVekAlias::VEKQueries ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    try {
        return DBAlias::VaziGetAliasPath(VekAliasName(Alias), root);
    } catch (const std::exception &) {
        return QString();
    }
}

bool SetVekDBPath(TVekAlias Alias, const QString &Path)
{
    if (Alias == TVekAlias::VEKWork || Alias == TVekAlias::Mapping)
        return true;
    const HKEY root = gSharedData ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    try {
        DBAlias::VaziSetAliasPath(VekAliasName(Alias), Path, root);
    } catch (const std::exception &e) {
        AppHooks::ShowMessage(QStringLiteral("Unable to update database alias ") + VekAliasName(Alias) +
                              QStringLiteral(" to refer to database ") + Path + kBreak +
                              QStringLiteral("This may be because your login does not have sufficient ") +
                              QStringLiteral("permissions to change the value...") + kBreak + ErrorText(e));
        return false;
    }
    return true;
}

// ---- Text

const QStringList &KnownWords()
{
    static const QStringList words = {
        "mg",   "mL",  "Kg",   "KL",   "cm",    "mm",   "sm",   "lg",  "One",  "Two",  "Three", "Four", "Five",
        "Six",  "Seven", "Eight", "Nine", "Ten", "Red", "Blu",  "Tan", "On",   "Off",  "to",    "in",   "for",
        "the",  "at",  "so",   "Adv.", "DIY",   "High", "Low",  "old", "my",   "Top",  "of",    "it",   "up",
        "to",   "Use", "Get",  "Uni",  "Set",   "Oil",  "All",  "Duo", "Flo",  "Gel",  "Gro",   "Pro",  "Bug",
        "Bio",  "ISO", "Dry",  "Wet",  "Cow",   "Gun",  "Rid",  "Out", "Ban",  "RTU",  "Cat",   "Dog",  "Ant",
        "Rat",  "Fly", "Dis",  "Toy",  "Gon",   "Gas",  "Jet",  "Key", "Tea",  "Vet",  "Sun",   "Dye",  "Aid",
        "Spa",  "Co",  "Oi",   "& En", "DPI",   "Ind",  "Ltd",  "Pty", "Pharmaceut,", "BASF", "Dow", "4 Farmers",
        "Bob",  "Du Pont", "NuFarm", "Sulph"};
    return words;
}

QString StrProperTextWithKnownWords(const QString &Text)
{
    QString s = Text;
    const QChar none(QLatin1Char(' '));
    // Positions are 0-based here; the rules' "i is 2, 3 or n - 1" become 1, 2 or n - 2.
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype n = s.size();
        QChar c = s.at(i);
        const QChar prev = i > 0 ? s.at(i - 1) : none;
        const QChar next = i < n - 1 ? s.at(i + 1) : none;
        const QChar next2 = i < n - 2 ? s.at(i + 2) : none;
        if (!IsAsciiLetter(prev)) {
            bool matched = false;
            for (const QString &word : KnownWords()) {
                const qsizetype len = word.size();
                if (i + len > n || QStringView(s).mid(i, len).compare(word, Qt::CaseInsensitive) != 0)
                    continue;
                if (i + len < n && IsAsciiLetter(s.at(i + len)))
                    continue;
                s.replace(i, len, word);
                qsizetype resume = i + len;
                const bool openingWord = i == 0 || s.at(i - 1) == QLatin1Char('(');
                if (word == QLatin1String("sm")) {
                    s.insert(i + 2, QLatin1Char('l'));
                    resume = i + 3;
                } else if (word == QLatin1String("lg")) {
                    s.insert(i + 2, QLatin1Char('e'));
                    resume = i + 3;
                } else if (word == QLatin1String("4 Farmers")) {
                    s.remove(i + 1, 1);
                    resume = i + 8;
                } else if (word == QLatin1String("Pharmaceut,")) {
                    s.replace(i + 10, 1, QStringLiteral("ical"));
                    resume = i + 14;
                } else if (word == QLatin1String("& En")) {
                    s.insert(i + 4, QStringLiteral("v."));
                    resume = i + 6;
                } else if (word == QLatin1String("Ind")) {
                    s.insert(i + 3, QLatin1Char('.'));
                    resume = i + 4;
                } else if (word == QLatin1String("Co") || word == QLatin1String("Oi")) {
                    if (openingWord) {
                        resume = i + 2;
                    } else {
                        s.insert(i + 2, word == QLatin1String("Co") ? QLatin1Char('.') : QLatin1Char('l'));
                        resume = i + 3;
                    }
                } else if (word == QLatin1String("Sulph")) {
                    s.insert(i + 5, QStringLiteral("ur"));
                    resume = i + 7;
                }
                if (i == 0 && IsLower(s.at(0)))
                    s[0] = s.at(0).toUpper();
                i = resume;
                matched = true;
                break;
            }
            if (matched)
                continue;
        }
        const bool edge = i == 1 || i == 2 || i == n - 2;
        if (IsLower(c)) {
            if (!IsAsciiLetter(prev) && prev != QLatin1Char('\''))
                c = c.toUpper();
            else if (IsUpper(prev) && (!IsAsciiLetter(next) || (!IsAsciiLetter(next2) && edge)))
                c = c.toUpper();
        } else if (IsUpper(c)) {
            if (prev == QLatin1Char('\'') || IsLower(prev) ||
                (IsUpper(prev) && IsAsciiLetter(next) && (IsAsciiLetter(next2) || !edge)))
                c = c.toLower();
        }
        s[i] = c;
        ++i;
    }
    return s;
}

QString SplitText(const QString &Text, const QString &Delimiter, bool Before)
{
    if (Delimiter.isEmpty())
        return QString();
    const qsizetype at = Text.indexOf(Delimiter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    return Before ? Text.left(at) : Text.mid(at + Delimiter.size(), 999);
}

QString RemoveQuotes(const QString &Text)
{
    QString s = Text;
    if (s.startsWith(QLatin1Char('"')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('"')))
        s.chop(1);
    return s;
}

double StrToFloatDef(const QString &Text, double Default)
{
    return SysUtils::StrToFloatDef(Text, Default);
}

QString GetDayExtension(TDateTime Date)
{
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(Date, year, month, day);
    return Datefuncs::GetDayExtention(day);
}

QString FormatDateWithGetDayExtension(TDateTime Date, const QString &DayFormat, const QString &MonthFormat,
                                      const QString &YearFormat)
{
    return SysUtils::FormatDateTime(DayFormat, Date) + GetDayExtension(Date) + QLatin1Char(' ') +
           SysUtils::FormatDateTime(MonthFormat, Date) + QLatin1Char(' ') + SysUtils::FormatDateTime(YearFormat, Date);
}

// ---- Data locations

QString GetAppPath()
{
    return DataLocations::Folder(QCoreApplication::applicationDirPath());
}

QString GetMyDocumentsPath()
{
    return DataLocations::PersonalFolder(GetAppPath());
}

QString GetDataTemplatePath()
{
    return DataLocations::TemplateFolder(GetAppPath());
}

QString GetUserDataPath()
{
    return DataLocations::UserDataFolder(GetAppPath(), gMultiClientMultiUser, gSharedData);
}

QString GetVEKDataPath()
{
    const DataLocations::TDataFolder Data = DataLocations::DataFolder(GetAppPath(), gMultiClient, GetWindowsUserName());
    gSharedData = Data.SharedData;
    if (Data.MultiClientMultiUser) {
        gMultiClientMultiUser = true;
        gPrivateDataPath = Data.PrivateDataPath;
        gSharedMappingData = false;
    }
    return Data.Folder;
}

QString GetTemporaryPath()
{
    return ovFileUtils::GetTemporaryPath();
}

QString GetWorkPath()
{
    DataLocations::TWorkFolderRules Rules;
    Rules.AppFolder = GetAppPath();
    Rules.ShellFolderValue = QStringLiteral("Local AppData");
    Rules.MultiClientMultiUser = gMultiClientMultiUser;
    Rules.SharedData = gSharedData;
    Rules.SharedDataInProgramFolder = true;
    Rules.UserName = GetWindowsUserName();
    QString Folder;
    try {
        Folder = DataLocations::WorkFolderName(Rules);
        SysUtils::ForceDirectories(Folder);
    } catch (...) {
        const QString Message = MessageHooks::ExceptionMessage(std::current_exception());
        throw Exception(SysUtils::Format(QStringLiteral("Unable to determine work path (\"%s\")- Reason: %s"),
                                         {Folder, Message}));
    }
    DataLocations::EnsureWorkFolder(Folder);
    return Folder;
}

QStringList GetGlobalPathsInfo()
{
    const auto ZeroOne = [](bool Flag) { return Flag ? QStringLiteral("1") : QStringLiteral("0"); };
    QString Work;
    try {
        Work = GetWorkPath();
    } catch (...) {
        Work = MessageHooks::ExceptionMessage(std::current_exception());
    }
    return {QStringLiteral("UserName=") + GetWindowsUserName(),
            QStringLiteral("AppPath=") + gAppPath,
            QStringLiteral("DBPath=") + gKestrabasePath,
            QStringLiteral("TempPath=") + GetTemporaryPath(),
            QStringLiteral("UserPath=") + GetUserDataPath(),
            QStringLiteral("PrivateDataPath=") + gPrivateDataPath,
            QStringLiteral("WorkPath=") + Work,
            QStringLiteral("MultiClient=") + ZeroOne(gMultiClient),
            QStringLiteral("MultiClientMultiUser=") + ZeroOne(gMultiClientMultiUser),
            QStringLiteral("ShareData=") + ZeroOne(gSharedData),
            QStringLiteral("ShareMap=") + ZeroOne(gSharedMappingData)};
}

QString GetComputerName()
{
    return QSysInfo::machineHostName().left(50);
}

int FindStrInObject(const TStringList &List, const QString &Text, bool Partial, int StartIndex, bool CaseSensitive,
                    int *Position)
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = qMax(0, StartIndex); i < List.Count(); ++i) {
        const QString &item = List.Strings(i);
        const qsizetype at = Partial ? item.indexOf(Text, 0, cs) : (item.compare(Text, cs) == 0 ? 0 : -1);
        if (at >= 0) {
            if (Position)
                *Position = int(at);
            return i;
        }
    }
    return -1;
}

// ---- Registry values

int GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, int Default)
{
    return NTReg::GetRegistryInteger(Root, Key, Name, Default);
}

bool GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, bool Default)
{
    return NTReg::GetRegistryBoolean(Root, Key, Name, Default);
}

QString GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, const QString &Default)
{
    return NTReg::GetRegistryString(Root, Key, Name, Default);
}

void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, int Value)
{
    NTReg::SetRegistryInteger(Root, Key, Name, Value);
}

void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, bool Value)
{
    NTReg::SetRegistryBoolean(Root, Key, Name, Value);
}

void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, const QString &Value)
{
    NTReg::SetRegistryString(Root, Key, Name, Value);
}

// ---- Password

QString PasswordHash(const QString &Password, const QByteArray &Salt)
{
    QByteArray salt = Salt;
    if (salt.isEmpty()) {
        salt.resize(16);
        for (char &b : salt)
            b = char(QRandomGenerator::system()->bounded(256));
    }
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(salt + Password.toUpper().toUtf8()), QCryptographicHash::Sha256);
    return QString::fromLatin1(salt.toHex()) + QLatin1Char(':') + QString::fromLatin1(hash.toHex());
}

void SetMaintenancePassword(const QString &Password)
{
    TNTRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(kPasswordKey, true))
        throw Exception(QStringLiteral("Unable to store the maintenance password"));
    reg.WriteString(kPasswordValue, PasswordHash(Password));
}

bool PasswordMatches(const QString &Typed)
{
    QString stored;
    try {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey(kPasswordKey, false) || !reg.ValueExists(kPasswordValue))
            return false;
        stored = reg.ReadString(kPasswordValue);
    } catch (const std::exception &) {
        return false;
    }
    const qsizetype colon = stored.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(stored.left(colon).toLatin1());
    return !salt.isEmpty() && PasswordHash(Typed, salt) == stored;
}

void SetKestrabaseDialog(TKestrabaseDialog Dialog_)
{
    Dialog() = std::move(Dialog_);
}

void SetKestrabaseBrowser(TKestrabaseDialog Browser_)
{
    Browser() = std::move(Browser_);
}

namespace {
TProviderFilterRule &FilterRule()
{
    static TProviderFilterRule rule;
    return rule;
}
} // namespace

void SetProviderFilterRule(TProviderFilterRule Rule)
{
    FilterRule() = std::move(Rule);
}

void ApplyProviderFilterRule(TKestrabaseCompanyCodes &Codes)
{
    if (FilterRule())
        FilterRule()(Codes);
}

} // namespace KestrabaseGlobal

using namespace KestrabaseGlobal;

void Kestrabase_SetSQLWhereClause(TovQuery *Query, const TKestrabaseCompanyCodes &Codes,
                                  const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes,
                                  const QString &Alias)
{
    if (!Query)
        return;
    QStringList parts;
    for (const QString &part : {GetCompanyCodesSQLWhere(Codes, Alias), GetIndustryTypesSQLWhere(Industries, Alias),
                                GetConsumableTypesSQLWhere(ChemTypes, Alias)})
        if (!part.isEmpty())
            parts << part;
    QString sql = Query->SQL().Text();
    if (!parts.isEmpty())
        InsertSQLWhere(sql, parts.join(QStringLiteral(" and ")));
    Query->SetSQL(sql);
}

TKestrabaseChemTypes GetKestrabaseChemicalTypesForConsumableTypes(const QString &Letters)
{
    TKestrabaseChemTypes types;
    const QString upper = Letters.toUpper();
    for (int i = 0; i < kLetters.size(); ++i)
        if (upper.contains(kLetters.at(i)))
            types.insert(TKestrabaseChemType(i + 1));
    if (types.empty())
        types.insert(cdctAny);
    return types;
}

QString Kestrabase_GetLastSelectedProductName()
{
    return gLastProduct;
}

QString Kestrabase_GetLastSelectedNRACode()
{
    return gLastNRACode;
}

QString Kestrabase_GetLastSelectedChemTypeCode()
{
    return gLastChemTypeCode;
}

QString Kestrabase_GetLastSelectedActiveName()
{
    return gLastActive;
}

QString Kestrabase_GetLastSelectedGroupName()
{
    return gLastGroup;
}

QString Kestrabase_GetLastSelectedPestName()
{
    return gLastPest;
}

TKestrabaseCompanyCode Kestrabase_GetLastSelectedCompanyCode()
{
    return gCompanyCodes.empty() ? cdccAny : *gCompanyCodes.begin();
}

void Kestrabase_SetLastSelectedProductName(const QString &Name)
{
    gLastProduct = Name;
}

void Kestrabase_SetLastSelectedNRACode(const QString &Code)
{
    gLastNRACode = Code;
}

void Kestrabase_SetLastSelectedActiveName(const QString &Name)
{
    gLastActive = Name;
}

int ShowKestrabaseDlg(int Mode, const QString &Caption, const TKestrabaseCompanyCodes &Codes,
                      const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes, int Filter,
                      const QString &Product, const QString &Active, const QString &Code)
{
    const TKestrabaseDialog &window = Dialog() ? Dialog() : Browser();
    if (!window) {
        ShowMessageRequest(QString(), QStringLiteral("Please Note"),
                           QStringLiteral("The Chemical Database window is not available in this program."), pminfo,
                           pmCenter);
        return 0;
    }
    return window({Mode, Caption, Codes, Industries, ChemTypes, Filter, Product, Active, Code});
}
