/*
 * Keeps the current record context, builds the SQL conditions that select records by PABRID, type,
 * budget, paddock, season and crop, and writes and numbers the PABR and PlannedJobs rows. The
 * ID-based builders hand a template to Build, which qualifies field names first and fills in
 * values second. PABRIDs 0, -1 and -2 are fixed and stand for actual, plan and verifiable records,
 * so these are selected by ID; recommendations and budgets have rows of their own and are selected
 * by PABRType. The context and its saved copy are shared by the whole program.
 */
#include "vek/records/PABR.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QRegularExpression>

namespace PABR {

namespace {

TPABRContext context;
// Holds one level only: a second save overwrites the first, so save and restore pairs must not be
// nested.
TPABRContext saved;

// Qualifies every field name of a condition template with the table, ignoring case. Done on the template, before
// the values go in, so a quoted value never changes.
QString Qualify(QString Template, const QString &TableName)
{
    if (TableName.isEmpty())
        return Template;
    const QString prefix = QStringLiteral("[%1].").arg(TableName);
    // A field used in a new template must be added here, or it stays unqualified and may be
    // ambiguous in a join. Year is matched only in its brackets, so templates have to write
    // [Year].
    static const QRegularExpression fields(QStringLiteral("(\\[Year\\]|\\bPABRID\\b|\\bPdkID\\b|\\bCropCode\\b|"
                                                          "\\bBudgetID\\b|\\bPABRType\\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The captured name is put back as written: for table T, "(PABRID = %1)" becomes "([T].PABRID
    // = %1)".
    return Template.replace(fields, prefix + QStringLiteral("\\1"));
}

QString Finish(const QString &Condition, bool AddWhere)
{
    // No blank follows WHERE because the conditions passed in start with one.
    return AddWhere ? QStringLiteral(" WHERE") + Condition : Condition;
}

QString Build(const QString &Template, const QStringList &Values, bool AddWhere, const QString &TableName)
{
    QString text = Qualify(Template, TableName);
    // Each arg() call fills the lowest numbered marker left, so the values must be given in marker
    // order, one for each marker.
    for (const QString &value : Values)
        text = text.arg(value);
    return Finish(text, AddWhere);
}

QString Q(const QString &Text)
{
    return dbUtil::Quote(Text);
}

QString N(int Value)
{
    return QString::number(Value);
}

int ClientOrCurrent(int ClientID)
{
    return ClientID <= 0 ? MultiClient::CurrentClientID : ClientID;
}

// Runs a statement on the client database with bound values; names are the ":name" parameters of SQL.
void ExecBound(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(SQL);
    for (const auto &value : Values) {
        TParam &param = query.ParamByName(value.first);
        // Doubles are bound as date-times, since TDateTime is a double; everything else goes in as
        // text.
        if (value.second.typeId() == QMetaType::Double)
            param.SetAsDateTime(value.second.toDouble());
        else
            param.SetAsString(value.second.toString());
    }
    query.ExecSQL();
}

// The next number of a MAX query: one more than a maximum above 0, else 1; errors reported under Routine.
int NextNumber(const QString &SQL, const QString &Routine)
{
    try {
        const int max = dbUtil::GetSQLIntegerEx(SQL, 0, dbUtil::CurrentDataAlias);
        // A table without matching rows gives 1, and so does a failed query. The number is not
        // reserved: until a row using it is stored, the next call returns the same one.
        return max > 0 ? max + 1 : 1;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
        return 1;
    }
}

QString UnknownText()
{
    return QStringLiteral("**") + QStringLiteral("Unknown");
}

} // namespace

// Gives the live context itself, not a copy, so a change made through the reference takes effect
// everywhere at once.
TPABRContext &Context()
{
    return context;
}

void SavePABRContext()
{
    saved = context;
}

void RestorePABRContext()
{
    // The saved copy stays as it was, so it can be restored again; without an earlier save this
    // sets a default context.
    context = saved;
}

void ResetPABRContext()
{
    // The saved copy is reset too, so a later restore cannot bring back values from before the
    // reset.
    context = TPABRContext();
    saved = TPABRContext();
}

bool InBudgetMode()
{
    // The budget mode alone is not enough: conversions other than 0 and 6 make this false even
    // while CurrentPABRMode is ptBudget.
    return context.CurrentPABRMode == ptBudget && (context.PABRConversion == 0 || context.PABRConversion == 6);
}

QString BuildPABRIDWhere(int PABRID, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRID = %1) "), {N(PABRID)}, AddWhere, TableName);
}

QString BuildPABRIDNotWhere(int PABRID, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRID <> %1) "), {N(PABRID)}, AddWhere, TableName);
}

QString BuildPABRIDPdkIDWhere(int PABRID, int PdkID, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRID = %1) and (PdkID = %2) "), {N(PABRID), N(PdkID)}, AddWhere, TableName);
}

QString BuildPABRIDPdkIDYearWhere(int PABRID, int PdkID, const QString &Year, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRID = %1) and (PdkID = %2) and ([Year] = %3) "), {N(PABRID), N(PdkID), Q(Year)},
                 AddWhere, TableName);
}

QString BuildPABRIDYearWhere(int PABRID, const QString &Year, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRID = %1) and ([Year] = %2) "), {N(PABRID), Q(Year)}, AddWhere, TableName);
}

QString BuildPABRIDPdkIDYearCropCodeWhere(int PABRID, int PdkID, const QString &Year, const QString &CropCode,
                                          bool AddWhere, const QString &TableName)
{
    // For 0, 12, "2020" and "WHT" on table T the text reads ([T].PABRID = 0) and ([T].PdkID = 12),
    // followed by the season and crop tests with their values quoted. Numbers go in bare.
    return Build(QStringLiteral(" (PABRID = %1) and (PdkID = %2) and ([Year] = %3) and (CropCode = %4) "),
                 {N(PABRID), N(PdkID), Q(Year), Q(CropCode)}, AddWhere, TableName);
}

QString BuildPABRTypeWhere(int PABRType, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (PABRType = %1) "), {N(PABRType)}, AddWhere, TableName);
}

QString BuildBudgetIDWhere(int BudgetID, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (BudgetID = %1) "), {N(BudgetID)}, AddWhere, TableName);
}

QString BuildBudgetIDPdkIDWhere(int BudgetID, int PdkID, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (BudgetID = %1) and (PdkID = %2) "), {N(BudgetID), N(PdkID)}, AddWhere, TableName);
}

QString BuildBudgetIDPdkIDYearWhere(int BudgetID, int PdkID, const QString &Year, bool AddWhere,
                                    const QString &TableName)
{
    return Build(QStringLiteral(" (BudgetID = %1) and (PdkID = %2) and ([Year] = %3) "),
                 {N(BudgetID), N(PdkID), Q(Year)}, AddWhere, TableName);
}

QString BuildBudgetIDPdkIDYearCropCodeWhere(int BudgetID, int PdkID, const QString &Year, const QString &CropCode,
                                            bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (BudgetID = %1) and (PdkID = %2) and ([Year] = %3) and (CropCode = %4) "),
                 {N(BudgetID), N(PdkID), Q(Year), Q(CropCode)}, AddWhere, TableName);
}

QString BuildBudgetIDYearWhere(int BudgetID, const QString &Year, bool AddWhere, const QString &TableName)
{
    return Build(QStringLiteral(" (BudgetID = %1) and ([Year] = %2) "), {N(BudgetID), Q(Year)}, AddWhere, TableName);
}

QString BuildExcludeBudgetsWhere(bool AddWhere)
{
    // The table name is fixed in the text, so the query must include PABR under that name.
    return Finish(QStringLiteral(" ( pabr.pabrtype <> %1) ").arg(int(ptBudget)), AddWhere);
}

QString BuildPABRTypesWhere(TPABRTypes Types, const QString &TableName)
{
    // With no known type bit set the condition falls back to the NoPABRID value itself; it is not
    // replaced by the current PABRID as in SetRecordPABRID. Without this the result would be "()",
    // which is not valid SQL.
    if ((Types & (TypeBit(ptActual) | TypeBit(ptRecommendation) | TypeBit(ptPlan) | TypeBit(ptBudget) |
                  TypeBit(ptVerifiable))) == 0)
        return BuildPABRIDWhere(NoPABRID, false, TableName);
    QStringList parts;
    if (Types & TypeBit(ptPlan))
        parts << BuildPABRIDWhere(-1, false, TableName);
    if (Types & TypeBit(ptActual))
        parts << BuildPABRIDWhere(0, false, TableName);
    if (Types & TypeBit(ptVerifiable))
        parts << BuildPABRIDWhere(-2, false, TableName);
    // Recommendations and budgets are tested on PABR whatever TableName says, so a query asking
    // for them has to join that table.
    if (Types & TypeBit(ptRecommendation))
        parts << BuildPABRTypeWhere(ptRecommendation, false, QStringLiteral("PABR"));
    if (Types & TypeBit(ptBudget))
        parts << BuildPABRTypeWhere(ptBudget, false, QStringLiteral("PABR"));
    // The brackets hold the OR list together beside other AND conditions; plan and actual give
    // PABRID = -1 OR PABRID = 0.
    return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

void SetRecordPABRID(TDataSet *DataSet, int PABRID)
{
    // Datasets without the field are left alone. NoPABRID stands for the context's PABRID: with 57
    // current, NoPABRID stores 57 while 0 stores 0. The dataset must already be in edit or insert
    // state.
    if (TField *field = DataSet->FindField(QStringLiteral("PABRID")))
        field->SetAsInteger(PABRID == NoPABRID ? context.CurrentPABRID : PABRID);
}

int GetRecordPABRID(TDataSet *DataSet)
{
    TField *field = DataSet->FindField(QStringLiteral("PABRID"));
    // A missing field or a null counts as 0, the ID of actual records.
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

// The name and URI are bound, not pasted: a budget name is typed by the user and may hold both quote characters.
void InsertPABRRecord(int ClientID, int PABRID, const QString &PABRName, int PABRType, TDateTime StartOrRecheckedDate,
                      TDateTime EndDate, int RecNum, int BudgetType, int Season, bool HasRecheckDate)
{
    // Without a recheck date the given start date is dropped and 0 stored, so the date and its
    // flag cannot disagree.
    const TDateTime start = HasRecheckDate ? StartOrRecheckedDate : 0.0;
    // The nine markers are filled in a single arg() call, the most it takes; a further column
    // needs a bound parameter or a second step. True is written as -1.
    ExecBound(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType, StartOrRecheckedDate, EndDate, "
                             "RecNum, HasRecheckDate, BudgetType, Season, URI) VALUES (%1, %2, :PABRName, %3, %4, %5, "
                             "%6, %7, %8, %9, :URI)")
                  .arg(N(ClientOrCurrent(ClientID)), N(PABRID), N(PABRType), dbUtil::DateTimeToSQL(start),
                       dbUtil::DateTimeToSQL(EndDate), N(RecNum), N(HasRecheckDate ? -1 : 0), N(BudgetType), N(Season)),
              {{QStringLiteral("PABRName"), PABRName}, {QStringLiteral("URI"), URI::GenerateURI()}});
}

void UpdatePABRRecord(int PABRID, const QString &PABRName, int PABRType, TDateTime StartOrRecheckedDate,
                      TDateTime EndDate, int RecNum, int BudgetType, bool HasRecheckDate)
{
    const TDateTime start = HasRecheckDate ? StartOrRecheckedDate : 0.0;
    // ClientID, Season and URI are not in the list and keep the values given at insertion. The
    // WHERE is added after the markers are filled, and without it every PABR row would be
    // overwritten.
    ExecBound(QStringLiteral("UPDATE PABR SET PABRName = :PABRName, PABRType = %1, StartOrRecheckedDate = %2, "
                             "EndDate = %3, RecNum = %4, BudgetType = %5, HasRecheckDate = %6")
                      .arg(N(PABRType), dbUtil::DateTimeToSQL(start), dbUtil::DateTimeToSQL(EndDate), N(RecNum),
                           N(BudgetType), N(HasRecheckDate ? -1 : 0)) +
                  BuildPABRIDWhere(PABRID, true),
              {{QStringLiteral("PABRName"), PABRName}});
}

void EnsureFixedPABRRows()
{
    const std::pair<int, int> fixed[] = {{0, ptActual}, {-1, ptPlan}, {-2, ptVerifiable}};
    // Only missing rows are added, so repeated calls change nothing. They are stored under
    // ClientID 0 rather than the current client.
    for (const auto &[id, type] : fixed)
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM PABR") + BuildPABRIDWhere(id, true), 0,
                                    dbUtil::CurrentDataAlias) == 0)
            ExecBound(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType, StartOrRecheckedDate, "
                                     "RecNum, HasRecheckDate, BudgetType, URI) VALUES (0, %1, '', %2, 0, 0, 0, 0, "
                                     ":URI)")
                          .arg(N(id), N(type)),
                      {{QStringLiteral("URI"), URI::GenerateURI()}});
}

QVariant GetPABRValue(const QString &FieldName, const QString &Condition, const QVariant &Default,
                      bool NullGivesDefault)
{
    QString sql = QStringLiteral("SELECT %1 FROM PABR").arg(FieldName);
    // Condition comes without the word WHERE, so use the builders here with AddWhere false.
    if (!Condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    // No row gives Default whatever NullGivesDefault says; that flag only decides about a row
    // whose field is null, where false yields an invalid QVariant. With several rows the first one
    // counts.
    if (query->IsEmpty())
        return Default;
    TField *field = query->Field(0);
    if (field->IsNull())
        return NullGivesDefault ? Default : QVariant();
    return field->Value();
}

void AddPlanRecord(int JobNo, int PlanNo, const QString &PABRName, const QString &Season)
{
    try {
        TovQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        // The result set is edited in place below, which needs a live query.
        query.SetRequestLive(true);
        query.SetSQL(QStringLiteral("SELECT * FROM PlannedJobs WHERE JobNo = %1").arg(JobNo));
        query.Open();
        // One row is kept per JobNo: a second call for the same job updates its plan number, name
        // and season. ClientID is set only on a new row, and only where the table has that field.
        if (query.IsEmpty()) {
            query.Append();
            query.FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobNo);
            if (TField *client = query.FindField(QStringLiteral("ClientID")))
                client->SetAsInteger(MultiClient::CurrentClientID);
        } else {
            query.Edit();
        }
        query.FieldByName(QStringLiteral("PlanNo"))->SetAsInteger(PlanNo);
        query.FieldByName(QStringLiteral("PABRName"))->SetAsString(PABRName);
        query.FieldByName(QStringLiteral("Season"))->SetAsString(Season);
        query.Post();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PABR.AddPlanRecord()"));
    }
}

int GetNextRecommendationNumber()
{
    return NextNumber(QStringLiteral("SELECT Max(RecNum) FROM PABR") + BuildPABRTypeWhere(ptRecommendation, true),
                      QStringLiteral("PABR.GetNextRecommendationNumber"));
}

void GetNextRecommendationNumberDisplay(int &Number, QString &Text)
{
    try {
        Number = GetNextRecommendationNumber();
        // Only the last five digits of the client ID are used: client 1234567 with number 42 shows
        // "34567 - 00042".
        const QString id = QString::number(MultiClient::CurrentClientID).right(5).trimmed();
        Text = SysUtils::Format(QStringLiteral("%s - %.5d"), {id, Number});
    } catch (...) {
        Text = UnknownText();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PABR.GetNextRecommendationNumberDisplay()"));
    }
}

int GetNextPlanNumber(const QString &Season)
{
    QString sql;
    try {
        // Numbers run separately for each season, so the first plan of a new season gets 1.
        // Building the text has its own handler because NextNumber catches only what happens while
        // the query runs.
        sql = QStringLiteral("SELECT Max(PlanNo) FROM PlannedJobs WHERE Season = %1").arg(Q(Season));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PABR.GetNextPlanNumber"));
        return 1;
    }
    return NextNumber(sql, QStringLiteral("PABR.GetNextPlanNumber"));
}

void GetNextPlanNumberDisplay(const QString &Season, int &Number, QString &Text)
{
    try {
        Number = GetNextPlanNumber(Season);
        QString name = MultiClient::GetCurrentClientName();
        // Ampersands and blanks go before the cut to four letters, so "J & B Farm" with number 7
        // gives "JBFA - 00007".
        name.remove(QLatin1Char('&')).remove(QLatin1Char(' '));
        const QString prefix = name.toUpper().left(4).trimmed();
        Text = SysUtils::Format(QStringLiteral("%s - %.5d"), {prefix, Number});
    } catch (...) {
        Text = UnknownText();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PABR.GetNextPlanNumberDisplay()"));
    }
}

bool IsActualsEntry()
{
    const Version::TVersionFlags &flags = Version::Flags();
    // Crop-only use without viticulture never counts as actuals entry, whatever the context holds.
    if (flags.UseCropOnly && !flags.UseViticulture)
        return false;
    // Conversions 1, 3, 5 and 7 count as actuals entry in any mode, 0 leaves it to the current
    // mode, and the rest, such as 6, give false.
    switch (context.PABRConversion) {
    case 0:
        return context.CurrentPABRMode == ptActual;
    case 1:
    case 3:
    case 5:
    case 7:
        return true;
    default:
        return false;
    }
}

QColor GetPABRTypeColour(int PABRType)
{
    switch (PABRType) {
    case ptRecommendation:
        return QColor(0, 0, 255); // clBlue
    case ptPlan:
        return QColor(255, 0, 0); // clRed
    case ptVerifiable:
        return QColor(0, 128, 0); // clGreen
    // Actual and budget records, like unknown types, are shown in black.
    default:
        return QColor(0, 0, 0);
    }
}

} // namespace PABR
