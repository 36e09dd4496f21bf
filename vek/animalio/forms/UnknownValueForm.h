#pragma once
// The "Unknown Value" dialog of the imports: a replacement for a sex word or a date the import cannot use, or for
// dates the format of the incoming column.

#include "vek/animalio/ImportPrompts.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

class TfmCSVPrompUser : public QDialog {
    Q_OBJECT
public:
    explicit TfmCSVPrompUser(const ImportPrompts::TUnknownValueRequest &Request, QWidget *parent = nullptr);

    QLabel *lblPrompt = nullptr;
    QButtonGroup *rgSex = nullptr;
    QDateEdit *dtpDate = nullptr;
    QComboBox *cbxFormat = nullptr;
    QPushButton *btok = nullptr;
    QPushButton *btnAbort = nullptr;

    // OK for a sex; for a date OK with no format or with a format that fits the value.
    void btokClick();
    // Asks whether to abort; Yes closes as cancelled.
    void btnAbortClick();
    ImportPrompts::TUnknownValueAnswer Answer() const;

    static ImportPrompts::TUnknownValueAnswer Ask(const ImportPrompts::TUnknownValueRequest &Request);

private:
    ImportPrompts::TUnknownValueRequest FRequest;
};
