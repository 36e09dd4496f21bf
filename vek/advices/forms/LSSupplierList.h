#pragma once
// "Transport Modes, Destination Yards and Other Charges": the notices' pick lists, one page each, a list of names
// on the left and the chosen item's name and current flag on the right.

#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class TLS_SupplierList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TLS_SupplierList(QWidget *Parent = nullptr);

    // Shows the pages of the mode, on Page (1 stations ... 5 trucking combinations).
    void Prepare(int Page);
    int CurrentPage() const;
    void LoadOutline(int Page, const QString &Select = QString());
    void SelectItem(int Page);
    void btAddClick();
    // Stores the item in edit; False when refused (the message shown).
    bool btPostClick();
    void btCancelClick();
    void btDelClick();

    struct TPage {
        QWidget *Page = nullptr;
        QListWidget *Outline = nullptr;
        QLineEdit *Name = nullptr;
        QCheckBox *IsCurrent = nullptr;
        QPushButton *Add = nullptr;
        QPushButton *Delete = nullptr;
        QPushButton *Post = nullptr;
        QPushButton *Cancel = nullptr;
        int Key = 0; // the item in edit, 0 for a new one
        bool Editing = false;
    };
    TPage Pages[5];
    QTabWidget *pcLists = nullptr;
    QLabel *lblViewMode = nullptr;
    QPushButton *btClose = nullptr;
    bool ViewMode = false;

private:
    void CloseClick();
    TPage &Current();
};

namespace LSSupplierList {

// The window on the page asked for; any other page, and stations when they are hidden, give transport modes.
void ShowTransportAndChargesLists(int Page);

} // namespace LSSupplierList
