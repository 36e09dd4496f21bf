#pragma once
// The type-list editor: one named list of short display values of the shared table OV_Type (regions, company
// names, livestock fate types), edited in a picker grid with undo on Cancel.

#include "vek/db/widgets/PickForms.h"

#include <QList>
#include <QString>

// One column the caller wants shown: field, label and width; control kind 0 plain, 1 the grid's own control,
// 2 a check box storing "1" / "0". Extra is kept for the callers and not used by the editor.
class TTypeDisplay {
public:
    TTypeDisplay(const QString &FieldName, const QString &DisplayLabel, int Extra, int DisplayWidth, int ControlKind)
        : FieldName(FieldName), DisplayLabel(DisplayLabel), Extra(Extra), DisplayWidth(DisplayWidth),
          ControlKind(ControlKind)
    {
    }
    QString FieldName;
    QString DisplayLabel;
    int Extra;
    int DisplayWidth;
    int ControlKind;
};

class TOVTypesForm : public T_PickRecsForm {
    Q_OBJECT
public:
    explicit TOVTypesForm(QWidget *Parent = nullptr);

    QString ListName() const { return FListName; }
    void SetListName(const QString &Name) { FListName = Name; }

    void done(int Result) override;

private:
    QString FListName;
    // A duplicate refused the post: the editor stays open.
    bool FStayOpen = false;

    void BeforePost();
};

namespace OVTypes {

// Edits the rows of OV_Type whose Name is ListName; True when the user confirmed with OK. Cancel puts the list
// back as it was (in one transaction).
bool EditTypeCodes(const QString &ListName, const QString &Caption, const QList<TTypeDisplay> &Columns,
                   bool FilterByClient);

} // namespace OVTypes
