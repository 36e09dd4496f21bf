#include "vek/machinery/forms/ContactsForm.h"

#include "vek/machinery/Contacts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TContactsForm::TContactsForm(int Kind, QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("ContactsForm"));
    setWindowTitle(QStringLiteral("Vendors, Customers, Carriers and Contractors..."));
    grdContacts = new QTableWidget(this);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    grdContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContacts->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList titles{QStringLiteral("Contact"), QStringLiteral("Vendor"), QStringLiteral("Customer"),
                             QStringLiteral("Agent"), QStringLiteral("Carrier"), QStringLiteral("Current")};
    grdContacts->setColumnCount(int(titles.size()));
    grdContacts->setHorizontalHeaderLabels(titles);
    grdContacts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QList<Contacts::TContactRow> rows = Contacts::ContactRows(Kind);
    grdContacts->setRowCount(int(rows.size()));
    const auto yes = [](bool B) { return new QTableWidgetItem(B ? QStringLiteral("Yes") : QString()); };
    for (int r = 0; r < rows.size(); ++r) {
        const Contacts::TContactRow &c = rows[r];
        grdContacts->setItem(r, 0, new QTableWidgetItem(c.Supplier));
        grdContacts->setItem(r, 1, yes(c.Vendor));
        grdContacts->setItem(r, 2, yes(c.Client));
        grdContacts->setItem(r, 3, yes(c.Agent));
        grdContacts->setItem(r, 4, yes(c.Carrier));
        grdContacts->setItem(r, 5, yes(c.Current));
    }
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grdContacts);
    auto *body = new QWidget(this);
    body->setLayout(layout);
    body->setGeometry(0, 0, 560, 360);
    resize(560, 400);
    // Nothing is changed here: the list is closed, not confirmed.
    btOK()->setText(QStringLiteral("&Close"));
    btCancel()->hide();
}

namespace ContactsForm {

void ShowContacts(int Kind, int)
{
    TContactsForm form(Kind);
    KeyForms::ShowModal(&form);
}

} // namespace ContactsForm
