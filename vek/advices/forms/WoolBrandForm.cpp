/*
 * Runs the dialog that adds or edits a wool brand. The functions at the end put the brand's ID in
 * a shared static and open the form, which Prepare fills before it is shown. OK copies the fields
 * into Brand, has them checked and then saves them. Only a stored brand closes the form through OK
 * with result 1, the value ShowWoolBrandDialog tests for before it hands back the brand text.
 */
#include "vek/advices/forms/WoolBrandForm.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TWoolBrandForm::TWoolBrandForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("WoolBrandForm"));
    setWindowTitle(QStringLiteral("Wool Brand"));
    paData = new QWidget(this);
    paData->setObjectName(QStringLiteral("paData"));
    auto *form = new QFormLayout(paData);
    edBrand = new QLineEdit(paData);
    edBrand->setObjectName(QStringLiteral("edBrand"));
    edBrand->setMaxLength(20);
    cbWoolType = new QComboBox(paData);
    cbWoolType->setObjectName(QStringLiteral("cbWoolType"));
    // The items follow the order of TypeNames, and OKClick uses the chosen index to pick from
    // TypeLetters, so the two arrays must keep the same order.
    for (const char *name : WoolBrands::TypeNames)
        cbWoolType->addItem(QLatin1String(name));
    edLongName = new QLineEdit(paData);
    edLongName->setObjectName(QStringLiteral("edLongName"));
    edLongName->setMaxLength(50);
    chkCurrent = new QCheckBox(paData);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    const auto row = [form, this](const QString &Caption, QWidget *Field) {
        auto *label = new QLabel(Caption, paData);
        label->setBuddy(Field);
        form->addRow(label, Field);
        return label;
    };
    row(QStringLiteral("&Brand: "), edBrand);
    row(QStringLiteral(" Wool &Type: "), cbWoolType);
    lblLongName = row(QStringLiteral("Long &Name: "), edLongName);
    lblCurrent = row(QStringLiteral("Current: "), chkCurrent);
    connect(edBrand, &QLineEdit::textChanged, this,
            [this](const QString &Text) { btOK()->setEnabled(!Text.isEmpty()); });
    // The connections the button already has are dropped, so that a click closes the dialog only
    // after OKClick has stored the brand.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (OKClick())
            done(1);
    });
}

void TWoolBrandForm::Prepare(int WoolBrandID)
{
    const bool existing = WoolBrands::ReadBrand(WoolBrandID, Brand);
    setWindowTitle(existing ? QStringLiteral("Edit a %1").arg(QStringLiteral("Wool Brand"))
                            : QStringLiteral("Add a %1").arg(QStringLiteral("Wool Brand")));
    edBrand->setText(Brand.Descr);
    cbWoolType->setCurrentIndex(WoolBrands::TypeIndex(Brand.WoolType));
    edLongName->setText(Brand.LongName);
    chkCurrent->setChecked(Brand.IsCurrent);
    // Set here as well, because textChanged stays silent when an empty text goes into a box that
    // is already empty.
    btOK()->setEnabled(!Brand.Descr.isEmpty());
    // The long name and the current mark are kept in New Zealand only.
    const bool nz = ProgramOptions::LastInputs().IsCountry(1);
    for (QWidget *w : std::initializer_list<QWidget *>{lblLongName, edLongName, lblCurrent, chkCurrent})
        w->setVisible(nz);
    // In New Zealand the dialog becomes 283 by 218 (168 + 16 + 34), elsewhere 283 by 158. The
    // panel's 250 + 32 = 282 falls just under the minimum width of 283.
    paData->setGeometry(16, 8, 250, nz ? 168 : 108);
    // Wide enough for the button bar, which FormResize puts under the panel.
    setFixedSize(std::max(283, paData->width() + 32), paData->height() + 16 + 34);
    FormResize();
    edBrand->setFocus();
}

bool TWoolBrandForm::OKClick()
{
    Brand.Descr = edBrand->text();
    // With no type chosen the index is -1, which max turns into 0, the first letter.
    Brand.WoolType = QLatin1String(WoolBrands::TypeLetters[std::max(0, cbWoolType->currentIndex())]);
    // Where the long name and the current mark are hidden, the widgets still hold what Prepare
    // loaded, so both go back as they were.
    Brand.LongName = edLongName->text();
    Brand.IsCurrent = chkCurrent->isChecked();
    try {
        const QString refused = WoolBrands::CheckBrand(Brand);
        if (!refused.isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), refused, VekMessage::mkNote,
                                       VekMessage::taCenter);
            edBrand->setFocus();
            return false;
        }
        WoolBrands::SaveWoolBrand(Brand);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SaveData"));
        return false;
    }
}

namespace WoolBrandForm {

int &WoolBrandID()
{
    static int id = -1;
    return id;
}

bool ShowWoolBrandDialog(QString &Descr)
{
    TWoolBrandForm form(QApplication::activeWindow());
    form.Prepare(WoolBrandID());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Descr = form.Brand.Descr;
    return true;
}

bool AddWoolBrand(QString &Descr)
{
    WoolBrandID() = -1;
    return ShowWoolBrandDialog(Descr);
}

bool EditWoolBrand(int ID)
{
    WoolBrandID() = ID;
    QString descr;
    const bool ok = ShowWoolBrandDialog(descr);
    // Back to -1, so that a later ShowWoolBrandDialog starts a new brand instead of opening this
    // one again.
    WoolBrandID() = -1;
    return ok;
}

} // namespace WoolBrandForm
