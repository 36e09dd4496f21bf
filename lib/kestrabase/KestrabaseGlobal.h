#pragma once
// The chemical database library's shared state and helpers: the filters and last selections of the process, the
// code tables of its letters and provider names, the SQL text helpers that splice filter conditions into its
// statements, the exports the program's consumables screens call, and the dataset, alias, text and password
// helpers of the library. Messages go through the application's message box request (lib/ovutil/AppRequests.h).

#include "lib/kestrabase/KestrabaseTypes.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovutil/ChemTypes.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataSet;
class TovQuery;
class TStringList;

namespace KestrabaseGlobal {

// ---- Library state (one set per process; the browser sets the filters before it opens any dataset)
inline TKestrabaseCompanyCodes gCompanyCodes;
inline TKestrabaseIndustryTypes gIndustryTypes;
inline TKestrabaseChemTypes gChemTypes;
inline TKestrabaseTargetType gTargetType = cdttAny;
inline TKestrabaseOperatingModes gKestrabaseOperatingModes;
inline bool gStandAlone = false;
inline bool gSharedData = true;
// True while the browser switches pages: the last-selection tracking is off.
inline bool gPageChanging = false;
inline QString gLastProduct, gLastNRACode, gLastChemTypeCode, gLastActive, gLastGroup, gLastPest;
inline QString gDatabaseName = QStringLiteral("KestrabaseLocal");
inline QString gProgramPath, gAppPath, gKestrabasePath, gNRACodeLookup;
inline bool gMultiClient = false, gMultiClientMultiUser = false, gSharedMappingData = false;
inline QString gPrivateDataPath;

// Whether the consumables screens offer the chemical database's products: set by the browser's Register() once the
// chemical database's screens are in the program; until then they keep to the program's master lists.
inline bool gScreensPresent = false;

// The alias the chemical database file is reached through.
inline const QString kKestrabaseAlias = QStringLiteral("KRNKestrabase");
// Makes gDatabaseName resolvable through the session as the file of kKestrabaseAlias (the consumables screens'
// queries use the name whether or not the data module is there). False when that alias has no file.
bool MakeDatabaseNameResolvable();
// Everything above back to its initial value (tests).
void ResetState();

// ---- SQL text helpers
// The text as a literal: in double quotes when it holds an apostrophe, else in single quotes, nothing doubled.
// Raises "Sorry, but you can't have a ' and " in your name" for a text holding both quote characters.
QString Quote(const QString &Text);
QString SQLLike(const QString &Text);
// Splices Condition into the SELECT statement: before its GROUP BY (or a crosstab's PIVOT), else at the end, and
// before ORDER BY; ANDed with the first WHERE, wherever it stands. The statement comes back upper-cased (its
// ASCII letters: the database folds only those, so a literal still matches) with ";" as blanks.
void InsertSQLWhere(QString &SQL, const QString &Condition);

// The filter conditions; empty for an empty set and one holding its Any member. Alias "P" gives "P.Column".
QString GetCompanyCodesSQLWhere(const TKestrabaseCompanyCodes &Codes, const QString &Alias);
QString GetIndustryTypesSQLWhere(const TKestrabaseIndustryTypes &Types, const QString &Alias);
QString GetConsumableTypesSQLWhere(const TKestrabaseChemTypes &Types, const QString &Alias);
// The condition above, enclosed once more, spliced into the query's SQL; nothing without a condition.
void SetCompanyCodesWhereForDataset(const TKestrabaseCompanyCodes &Codes, TovQuery *Query, const QString &Alias);
void SetIndustryTypeWhereForDataset(const TKestrabaseIndustryTypes &Types, TovQuery *Query, const QString &Alias);
void SetChemTypeWhereForDataset(const TKestrabaseChemTypes &Types, TovQuery *Query, const QString &Alias);

// ---- Code conversions
// The type letter of a chemical type ("" for cdctAny).
QString ChemTypeLetter(TKestrabaseChemType Type);
// The one naming of the type letters, shared with the program's consumables.
using ChemTypes::GetConsumableTypeDescriptionForChemType;
QString GetKestrabaseTargetNameForTargetType(TKestrabaseTargetType Type);
QString IndustryTypeLetter(TKestrabaseIndustryType Type);
QString Kestrabase_GetCompanyCodeNameForCompanyCode(TKestrabaseCompanyCode Code);
// Raises for any name but "Merado" and "InfoPest" (any case).
TKestrabaseCompanyCode Kestrabase_GetCompanyCodeForCompanyName(const QString &Name);

// ---- Messages: the application's box with the library's caption (the application title when empty)
int ShowMessageRequest(const QString &Caption, const QString &Heading, const QString &Text, int Kind, int Alignment,
                       TAppButtons Buttons = TAppButtons::OK, int DefaultResult = kAppResultYes,
                       const QString &OKCaption = QString(), const QString &NoCaption = QString());
// Busy cursor reset, then the box as an error: application title, Heading, Text + two line breaks + Message, centred.
void ShowFailure(const QString &Heading, const QString &Text, const QString &Message);

// ---- Busy cursor of the library (its own count; the one screen cursor)
void PushCursorWait();
void PopCursorWait();
void ForceDefaultCursor();
int CursorWaitCount();

// ---- The program's own helpers under the library's names
double SafeDiv(double Numerator, double Denominator);
bool IsDuplicatesError(const std::exception &E);
QString GetWindowsUserName();

// ---- Dataset helpers: failures are shown, never raised
void OpenTb(TDataSet *DataSet);
void CloseTb(TDataSet *DataSet);
void PostIfEditing(TDataSet *DataSet);
void CancelIfEditing(TDataSet *DataSet);
// A query on gDatabaseName, opened (closed after a failure); a text not starting with SELECT is a table name.
std::unique_ptr<TovQuery> CreateQuery(const QString &Text, bool RequestLive);
// Fills the list from the statement's rows: the display field's text with the value field's integer attached
// (none when ValueField is empty). Mapped: "display<TAB>value" lines.
void FillObject(TStringList &Target, const QString &SQL, const QString &DisplayField, const QString &ValueField,
                bool MappedValues = false);
void FillObject(TStringList &Target, TDataSet &DataSet, const QString &DisplayField, const QString &ValueField,
                bool MappedValues = false);
// Closes every database of every session on the alias (any case).
void CloseDatabase(const QString &AliasName);
void CloseAllDatabases();

// ---- Alias paths, by the library's own names
enum class TVekAlias { VEK, VEKMaster, VEKClientsAndBudgets, VEKWork, Mapping, KRNKestrabase, VEKQueries };
QString VekAliasName(TVekAlias Alias);
// "Path" of the alias: machine hive when gSharedData or VEKQueries, else the user's; empty when missing.
QString GetVekDBPath(TVekAlias Alias);
// Writes "Path" (machine hive with gSharedData, else the user's); VEKWork and Mapping are never written. True
// also when the key cannot be opened; false after the message when writing fails.
bool SetVekDBPath(TVekAlias Alias, const QString &Path);

// ---- Data locations, by the library's own flags (gSharedData, gMultiClient, gMultiClientMultiUser, ...)
// The folder of the program file.
QString GetAppPath();
QString GetMyDocumentsPath();
// The program folder + "Template/"; raises when it is missing.
QString GetDataTemplatePath();
QString GetUserDataPath();
// Sets gSharedData from the machine settings; in multi-client mode a configured private data path is the data
// folder (per-user data: gMultiClientMultiUser and gPrivateDataPath set, shared data and shared map data off).
QString GetVEKDataPath();
QString GetTemporaryPath();
// The work folder: with per-user data the machine's "WorkPath" + the user's name; with shared data alone the
// program folder; otherwise the user's local data folder + "Olvenmar/VEK/". Created. Raises "Unable to determine
// work path (...)- Reason: ..." with the folder's message.
QString GetWorkPath();
// "UserName=...", "AppPath=", "DBPath=", "TempPath=", "UserPath=", "PrivateDataPath=", "WorkPath=",
// "MultiClient=", "MultiClientMultiUser=", "ShareData=", "ShareMap=" (flags as 0 or 1).
QStringList GetGlobalPathsInfo();

// ---- Text helpers
// Tidies the capitals of a provider's text, with the table of known words and their completions.
QString StrProperTextWithKnownWords(const QString &Text);
// The words of the capitaliser, in the order they are tried.
const QStringList &KnownWords();
// The part before (or after, at most 999 characters) the first Delimiter (any case); empty without one.
QString SplitText(const QString &Text, const QString &Delimiter, bool Before);
QString RemoveQuotes(const QString &Text);
double StrToFloatDef(const QString &Text, double Default);
// "st.", "nd.", "rd." or "th." for the date's day.
QString GetDayExtension(TDateTime Date);
QString FormatDateWithGetDayExtension(TDateTime Date, const QString &DayFormat, const QString &MonthFormat,
                                      const QString &YearFormat);

// The machine's name, at most 50 characters.
QString GetComputerName();
// The first string that equals Text (or starts with it, Partial), from StartIndex; -1 when none. Position is where
// the text was found in it.
int FindStrInObject(const TStringList &List, const QString &Text, bool Partial, int StartIndex, bool CaseSensitive,
                    int *Position = nullptr);

// ---- Registry values: the key is opened without creating it for reading (the default when it or the value is
// missing), created for writing (nothing when it cannot be opened; a failed write raises).
int GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, int Default);
bool GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, bool Default);
QString GetRegistryValue(HKEY Root, const QString &Key, const QString &Name, const QString &Default);
void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, int Value);
void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, bool Value);
void SetRegistryValue(HKEY Root, const QString &Key, const QString &Name, const QString &Value);

// ---- Maintenance password (the machine's settings keep a salted hash of the upper-cased password)
inline const QString kPasswordKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\Kestrabase");
inline const QString kPasswordValue = QStringLiteral("MaintenancePasswordHash");
// "salt:hash" of the password (hex), hashed upper-cased; a fresh salt when Salt is empty.
QString PasswordHash(const QString &Password, const QByteArray &Salt = QByteArray());
// Stores the hash in the machine settings (installation, tests).
void SetMaintenancePassword(const QString &Password);
// Whether the typed text is the maintenance password (any letter case); false without the setting.
bool PasswordMatches(const QString &Typed);

} // namespace KestrabaseGlobal

// ---- Exports the program calls (plain names)

// Ands the three filter conditions (" and ") into the query's SQL; nothing for a null query.
void Kestrabase_SetSQLWhereClause(TovQuery *Query, const TKestrabaseCompanyCodes &Codes,
                                  const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes,
                                  const QString &Alias);
// The set of the types whose letters (D R H I F W A O S N T G Z V E, any case) occur in Letters; {cdctAny} when
// none does.
TKestrabaseChemTypes GetKestrabaseChemicalTypesForConsumableTypes(const QString &Letters);
QString Kestrabase_GetLastSelectedProductName();
QString Kestrabase_GetLastSelectedNRACode();
QString Kestrabase_GetLastSelectedChemTypeCode();
QString Kestrabase_GetLastSelectedActiveName();
QString Kestrabase_GetLastSelectedGroupName();
QString Kestrabase_GetLastSelectedPestName();
// The lowest provider of the filter; cdccAny when it is empty.
TKestrabaseCompanyCode Kestrabase_GetLastSelectedCompanyCode();
void Kestrabase_SetLastSelectedProductName(const QString &Name);
void Kestrabase_SetLastSelectedNRACode(const QString &Code);
void Kestrabase_SetLastSelectedActiveName(const QString &Name);

// ---- The browser window (built by the chemical database browser; a seam until then)

// What the window was asked for.
struct TKestrabaseDlgRequest {
    int Mode = 0;
    QString Caption;
    TKestrabaseCompanyCodes CompanyCodes;
    TKestrabaseIndustryTypes IndustryTypes;
    TKestrabaseChemTypes ChemTypes;
    int Filter = 0;
    QString Product;
    QString Active;
    QString Code;
};

namespace KestrabaseGlobal {
// Mode bits of the window: cdSelectItem shows "&Select Product", cdSelectProperties "S&elect Properties".
inline constexpr int kdmSelectProduct = 1 << cdSelectItem;
inline constexpr int kdmSelectProperties = 1 << cdSelectProperties;
// The window: returns its result (2 after "&Select Product", 3 after "S&elect Properties", 1 after "E&xit"
// without select buttons, else 0).
using TKestrabaseDialog = std::function<int(const TKestrabaseDlgRequest &Request)>;
void SetKestrabaseDialog(TKestrabaseDialog Dialog);
// The browser window itself, installed by the widget half; an answerer set by SetKestrabaseDialog wins.
void SetKestrabaseBrowser(TKestrabaseDialog Browser);
// The program's rule for the provider filter, applied to the request's providers as the browser opens (the
// filter a caller worked out earlier may predate what the open dataset says); none by default.
using TProviderFilterRule = std::function<void(TKestrabaseCompanyCodes &Codes)>;
void SetProviderFilterRule(TProviderFilterRule Rule);
void ApplyProviderFilterRule(TKestrabaseCompanyCodes &Codes);
} // namespace KestrabaseGlobal

// Opens the window modally; 0 when no window is installed (after a message).
int ShowKestrabaseDlg(int Mode, const QString &Caption, const TKestrabaseCompanyCodes &Codes,
                      const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes, int Filter,
                      const QString &Product, const QString &Active, const QString &Code);
