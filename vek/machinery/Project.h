#pragma once
// A project: its row of Projects and the current client's row of ClientProjects. Saving refuses a code that
// another active project uses and a capital project without a business unit. Its dialogs are the screens
// library's (ProjectForms).

#include "platform/rtl/SysUtils.h"

#include <QString>

class TProject {
public:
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

    // A new project: current, not capex, dated today.
    static TProject NewProject();
    // Reads the row of ProjectID; false when there is none.
    bool Load(int ID);
    // The reason the project cannot be saved, empty when it can.
    QString Refusal() const;
    // Inserts (a new ID) or updates the row in one transaction; raises with the refusal's text.
    void Save();
};
