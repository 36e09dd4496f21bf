#pragma once
// The activity wizard's list of paddock operations.

class QListWidget;
class QWidget;

namespace PadOperations {

// The operations of the group whose primary activity is enabled, ordered by stored name and shown by catalogue
// name, each item holding its TOperation; the default selected, else the first. Raises "No Operations have been
// defined!" when there are none.
void FillOperationsList(QListWidget *List, int GroupID, int DefaultOperationID);
// Frees the list's operations and empties it; raises "Unknown Control Type" for anything but a list widget.
void ClearOperationsList(QWidget *Control);

} // namespace PadOperations
