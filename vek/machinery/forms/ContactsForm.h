#pragma once
// The contacts window as far as it is built: the contacts register listed to look at, closed by the user; the pages
// that open it refill their contact lists afterwards.

#include "vek/base/widgets/KeyForms.h"

class QTableWidget;

class TContactsForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TContactsForm(int Kind, QWidget *Parent = nullptr);
    QTableWidget *grdContacts;
};

namespace ContactsForm {
void ShowContacts(int Kind, int Option);
} // namespace ContactsForm
