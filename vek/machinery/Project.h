#pragma once
// Projects: a named undertaking jobs are booked against; with the capital-project options also a code, start and
// end dates and, for a CAPEX project, its business unit (ClientProjects). The data-access class holds the SQL
// (client 0 throughout, every value bound); the business object checks its fields in the setters and, on saving,
// a code another project active at its start uses and a CAPEX project without a business unit. Its dialogs are
// the screens library's (ProjectForms).

#include "vek/machinery/MachineryErrors.h"

#include "platform/rtl/SysUtils.h"

#include <QString>

class TProjectDA {
public:
    static bool NameExists(int ClientID, int ProjectID, const QString &ProjectName);
    // Another project of the code is active at AtDate: started on or before it, and not ended before it.
    static bool CodeInUse(const QString &Code, int ClientID, int ProjectID, TDateTime AtDate);
    // Raise ERecordExists (no message) when the name is taken; a CAPEX project's business unit is written to
    // ClientProjects in the same transaction.
    static void Insert(int ClientID, int ProjectID, const QString &ProjectName, const QString &Code, bool IsCapex,
                       bool IsCurrent, TDateTime TheDate, TDateTime StartDate, TDateTime EndDate, const QString &Notes,
                       const QString &LinkedDocuments, int BusinessUnitID);
    static void Update(int ClientID, int ProjectID, const QString &ProjectName, const QString &Code, bool IsCapex,
                       bool IsCurrent, TDateTime TheDate, TDateTime StartDate, TDateTime EndDate, const QString &Notes,
                       const QString &LinkedDocuments, int BusinessUnitID);
};

class TProject {
public:
    static constexpr int MaxNameLength = 50;
    static constexpr int MaxCodeLength = 7;

    // A new project: client 0, current, not CAPEX, made and started today, no end.
    static TProject NewProject();
    // Reads the row of ID and its business unit; false when there is none.
    bool Load(int ID);

    // Raise EValidationError with the rule's message; the value is kept only when it passes.
    void SetProjectName(const QString &Value);
    void SetCode(const QString &Value);
    void SetStartDate(TDateTime Value);
    void SetEndDate(TDateTime Value); // 0: none
    // The business unit when CAPEX, else 0.
    int GetBusinessUnitID() const { return IsCapex ? BusinessUnitID : 0; }
    bool CodeInUse() const;

    // The checks (code in use at the start date: ERecordExists; CAPEX without a business unit), then a new ID
    // when it has none and the insert. A taken name arrives as ERecordExists without a message. DataObject of
    // every ERecordExists is this project.
    void Save();
    void Update();

    int ProjectID = -1; // -1: not yet saved
    int ClientID = 0;
    QString ProjectName;
    QString Code;
    bool IsCapex = false;
    bool IsCurrent = true;
    TDateTime TheDate = 0;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    QString Notes;
    QString LinkedDocuments;
    int BusinessUnitID = 0;

private:
    void Check();
};
