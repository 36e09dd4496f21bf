#pragma once
// General overheads are costs of the business as a whole, kept as pseudo paddocks on the pseudo farm -20. The
// record dialog names one (a name no other paddock or overhead of the database has) and says whether data entry
// offers it; the routines add, edit and delete them.

#include "vek/clients/forms/ListMaintenance.h"

class TfrmOverheadsEdit : public TNamedRecordDialog {
    Q_OBJECT
public:
    TfrmOverheadsEdit(TDataSet *Query, bool IsEdit, QWidget *Parent = nullptr);

    QLineEdit *edOverhead() const { return edName(); }

    void FormShow() override;

protected:
    void AssignNew() override;
};

namespace OverheadsEdit {

inline constexpr int GeneralOverheadsFarmID = -20;

// The area defaults of an overhead: the nine area fields 1.0 and SeedArea 9999.0 where null or not above 0.000001.
void SetOverheadAreaDefaults(TDataSet *DataSet);

bool AddOverhead(TDataSet *Query);
bool EditOverhead(TDataSet *Query);
// Refused (with a message) once the overhead is in use: more than two rows of the database carry its PdkID.
bool DeleteOverHead(TDataSet *Query);

} // namespace OverheadsEdit
