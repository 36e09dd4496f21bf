#pragma once
// The chemical database's screen settings: the colour scheme of every window, picked from eleven schemes. A click
// applies the scheme to every open window at once; the choice is stored only when the library runs stand-alone.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TKestrabaseScreenSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TKestrabaseScreenSettingsForm(QWidget *Parent = nullptr);

    static const QStringList &SchemeCaptions();
    QGroupBox *RadioGroup1() const { return FGroup; }
    QRadioButton *Item(int Index) const;
    int ItemIndex() const;
    void SetItemIndex(int Index);
    QPushButton *btnOK() const { return FOK; }

    // The names of the schemes, the scheme read from the settings, and whether the dialog is preparing itself.
    QStringList SchemeNames;
    QString StoredScheme;
    bool Preparing = true;

    void RadioGroup1Click();

private:
    QLabel *FHeading;
    QGroupBox *FGroup;
    QButtonGroup *FButtons;
    QPushButton *FOK;
};

namespace KestrabaseScreenSettings {

inline constexpr int kHelpContext = 15700;
// Shows the dialog modally (see the class).
void ShowScreenSettings();

} // namespace KestrabaseScreenSettings
