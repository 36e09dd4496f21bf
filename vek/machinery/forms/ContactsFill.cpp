/*
 * Fills a pick list from the contacts register's statement, showing Supplier and keeping
 * SupplierID as the item's value.
 */
#include "vek/machinery/forms/ContactsFill.h"

namespace ContactsFill {

void FillContactsCombo(TListTarget Control, const ContactsRegister::TContactKinds &Kinds, bool CurrentOnly)
{
    dBLists::FillObjectFromSQL(Control, ContactsRegister::ContactsComboSQL(Kinds, CurrentOnly), QStringLiteral("Supplier"),
                               QStringLiteral("SupplierID"), true, 0);
}

} // namespace ContactsFill
