#pragma once
// The frame the small map dialogs share: a title panel above the dialog's own controls, and OK, Cancel and Help at
// the bottom right (Help opens the mapping help at the dialog's context).

#include <QString>

class QDialog;
class QLayout;
class QPushButton;

namespace MapDialogFrame {

struct TButtons {
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;
};

// Cancel rejects; OK is the caller's to connect.
TButtons Build(QDialog *Dialog, const QString &Caption, const QString &Title, QLayout *Body, int HelpContext);

} // namespace MapDialogFrame
