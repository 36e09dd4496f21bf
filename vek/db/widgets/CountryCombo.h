#pragma once
// The country picker.

class QComboBox;

namespace Country {

// Names with their CountryID as item data, ordered by name.
void FillCountryCombo(QComboBox *Combo, int Options);

} // namespace Country
