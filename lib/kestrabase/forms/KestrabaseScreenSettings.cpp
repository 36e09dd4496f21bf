/*
 * Lets the user pick a colour scheme from radio buttons and applies it to the program at the
 * click, before the dialog is closed. ShowScreenSettings selects the stored scheme with Preparing
 * set, so that RadioGroup1Click sets the scheme without applying it, then clears the flag and runs
 * the dialog. The scheme is held by ovGlobal, and a stand-alone program writes it back to the
 * settings at the end.
 */
#include "lib/kestrabase/forms/KestrabaseScreenSettings.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TKestrabaseScreenSettingsForm::TKestrabaseScreenSettingsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("KestrabaseScreenSettingsForm"));
    setWindowTitle(QStringLiteral("Screen Settings..."));
    setProperty("HelpContext", KestrabaseScreenSettings::kHelpContext);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    FHeading = new QLabel(QStringLiteral("Screen Settings"), this);
    FHeading->setObjectName(QStringLiteral("pnlHeading"));
    QFont heading = FHeading->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    FHeading->setFont(heading);
    FHeading->setFrameShape(QFrame::StyledPanel);
    FHeading->setMargin(6);
    layout->addWidget(FHeading);
    FGroup = new QGroupBox(QStringLiteral(" Screen Colour Scheme "), this);
    FGroup->setObjectName(QStringLiteral("RadioGroup1"));
    auto *grid = new QGridLayout(FGroup);
    FButtons = new QButtonGroup(this);
    const QStringList &captions = SchemeCaptions();
    // Three columns, filled column by column as a radio group does.
    const int rows = int((captions.size() + 2) / 3);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], FGroup);
        button->setObjectName(QStringLiteral("rb%1").arg(i));
        grid->addWidget(button, i % rows, i / rows);
        // The caption's index becomes the button's id, which ItemIndex and SetItemIndex rely on.
        FButtons->addButton(button, i);
    }
    layout->addWidget(FGroup);
    FOK = new QPushButton(QStringLiteral("OK"), this);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOK);
    layout->addLayout(buttons);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    // idClicked comes from the user's click, not from setChecked; the toggle handler below covers
    // selections made by code. A user's click also toggles, but Preparing is false by then, so the
    // scheme is not set twice.
    connect(FButtons, &QButtonGroup::idClicked, this, [this](int) { AppHooks::Guarded([this] { RadioGroup1Click(); }); });
    connect(FButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A selection made while preparing acts as the platform's click: it sets the scheme, applies nothing.
        if (checked && Preparing)
            AppHooks::Guarded([this] { RadioGroup1Click(); });
    });
}

// The captions double as the scheme names given to SetScheme and looked up in the settings.
// Changing a spelling, even "Forrest", would make a value stored under the old one unknown.
const QStringList &TKestrabaseScreenSettingsForm::SchemeCaptions()
{
    static const QStringList captions = {"Default", "Beaches", "Blue Yonder", "Forrest", "Harvest", "Sunset",
                                         "Billabong", "Summer", "Autumn", "Winter", "Spring"};
    return captions;
}

QRadioButton *TKestrabaseScreenSettingsForm::Item(int Index) const
{
    return qobject_cast<QRadioButton *>(FButtons->button(Index));
}

// Gives -1 while no button is checked.
int TKestrabaseScreenSettingsForm::ItemIndex() const
{
    return FButtons->checkedId();
}

// An index without a button is ignored and leaves the selection as it was.
void TKestrabaseScreenSettingsForm::SetItemIndex(int Index)
{
    if (QRadioButton *button = Item(Index))
        button->setChecked(true);
}

// Does nothing before a selection exists or without ovGlobal.
void TKestrabaseScreenSettingsForm::RadioGroup1Click()
{
    if (!ovGlobal || ItemIndex() < 0)
        return;
    ovGlobal->SetScheme(FButtons->button(ItemIndex())->text());
    if (!Preparing)
        ovGlobal->ApplySchemeGlobally();
}

namespace KestrabaseScreenSettings {

void ShowScreenSettings()
{
    auto form = std::make_unique<TKestrabaseScreenSettingsForm>();
    // Runs after a normal close and after an exception alike. It saves the scheme ovGlobal holds
    // at that point, not the button selected.
    const auto cleanUp = [&] {
        form->SchemeNames.clear();
        if (KestrabaseGlobal::gStandAlone && ovGlobal)
            ConfigFiler::SetConfigString(2, QStringLiteral("ColourScheme"), ovGlobal->GetScheme());
    };
    try {
        // Must be set before SetItemIndex and cleared before exec(); otherwise opening the dialog
        // would not set the scheme, or clicks would not apply it.
        form->Preparing = true;
        form->StoredScheme = ConfigFiler::GetConfigString(2, QStringLiteral("ColourScheme"), QString());
        form->SchemeNames = TKestrabaseScreenSettingsForm::SchemeCaptions();
        const int stored = int(form->SchemeNames.indexOf(form->StoredScheme));
        // A stored name that is not in the list gives -1 and selects item 0, "Default".
        form->SetItemIndex(stored < 0 ? 0 : stored);
        form->Preparing = false;
        // The result is not read, because a clicked scheme is already in force: closing by the
        // title bar keeps it just as OK does.
        form->exec();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

} // namespace KestrabaseScreenSettings
