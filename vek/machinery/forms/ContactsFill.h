#pragma once
// The contact pick lists: a combo, list box, outline or string list filled with the contacts of chosen kinds (the
// contacts register's statement), each item carrying its contact's SupplierID.

#include "vek/db/widgets/ListFill.h"
#include "vek/machinery/ContactsRegister.h"

namespace ContactsFill {

void FillContactsCombo(TListTarget Control, const ContactsRegister::TContactKinds &Kinds, bool CurrentOnly);

} // namespace ContactsFill
