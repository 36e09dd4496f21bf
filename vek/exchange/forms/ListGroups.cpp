/*
 * Builds the shared list-group check boxes, keeps their enabled and checked states in step, and
 * asks for a list file. Create must run first, because the other methods use the box pointers
 * without testing them. The boxes belong to the parent widget, and TListGroups merely points at
 * them. The dialogs decide when EnableGroups and FollowGroups run, by connecting them to clicks.
 */
#include "vek/exchange/forms/ListGroups.h"

#include "vek/db/Version.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

void TListGroups::Create(QWidget *Parent, QVBoxLayout *Layout, const QString &AllCaption)
{
    const auto box = [Parent, Layout](const char *Name, const QString &Caption, int Indent) {
        auto *b = new QCheckBox(Caption, Parent);
        b->setObjectName(QLatin1String(Name));
        // Indent works as a yes/no switch: any value but 0 gives the same 18 pixel margin.
        b->setStyleSheet(Indent ? QStringLiteral("margin-left: 18px") : QString());
        Layout->addWidget(b);
        return b;
    };
    RestoreAll = box("RestoreAll", AllCaption, 0);
    cbNumericTags = box("cbNumericTags", QStringLiteral("General Purpose Diary Numeric Data Types"), 1);
    cbConsumables = box("cbConsumables",
                        Version::Flags().UseLivestock
                            ? QStringLiteral("Consumables (Fertilisers, Chemicals, Feeds, Vet. Drugs etc)")
                            : QStringLiteral("Consumables (Fertilisers, Chemicals etc)"),
                        1);
    cbLivestock = box("cbLivestock", QStringLiteral("Livestock Categories, Activities and Methods "), 1);
    cbCrops = box("cbCrops", QStringLiteral("Crops and Associated Lists"), 1);
    cbLabTests = box("cbLabTests", QStringLiteral("Laboratory Test Items (Soil, Tissue, Water tests)"), 1);
    RestoreAll->setChecked(true);
}

void TListGroups::SetVisible(bool Visible)
{
    for (QCheckBox *b : {RestoreAll, cbNumericTags, cbConsumables, cbLivestock, cbCrops, cbLabTests})
        b->setVisible(Visible);
}

void TListGroups::EnableGroups(bool CropFeaturesOnly, bool CropFeatures)
{
    // With "all lists" checked this is false and the five boxes are greyed, but they keep their
    // check marks for when they are enabled again.
    const bool on = !RestoreAll->isChecked();
    cbNumericTags->setEnabled(on);
    cbConsumables->setEnabled(on);
    cbLivestock->setEnabled(on && Version::Flags().UseLivestock);
    // EnableGroups(false, true) leaves crops and tests to follow "all lists" alone;
    // EnableGroups(true, false) keeps them greyed even when it is unchecked.
    cbCrops->setEnabled(on && (!CropFeaturesOnly || CropFeatures));
    cbLabTests->setEnabled(on && (!CropFeaturesOnly || CropFeatures));
}

void TListGroups::FollowGroups()
{
    // setChecked would emit toggled when the value changes; the blocker keeps that from whoever
    // listens, as this is no choice made by the user.
    const QSignalBlocker quiet(RestoreAll);
    RestoreAll->setChecked(cbNumericTags->isChecked() && cbConsumables->isChecked() && cbLivestock->isChecked() &&
                           cbCrops->isChecked());
}

namespace ListGroups {

QString ChooseFile(QWidget *Parent, const QString &ObjectName, bool Save, const QString &Current)
{
    QFileDialog dialog(Parent, Save ? QStringLiteral("Export Configuration Lists")
                                    : QStringLiteral("Import Configuration Lists"));
    dialog.setObjectName(ObjectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("XML Files (*.XML *.xml)"));
    dialog.setDefaultSuffix(QStringLiteral("XML"));
    const QFileInfo current(Current.trimmed());
    // With "/data/lists/Farm.XML" as the current file the dialog opens in "/data/lists" with
    // "Farm.XML" selected. A blank one leaves the directory to Qt and proposes "ListData.XML".
    if (!Current.trimmed().isEmpty())
        dialog.setDirectory(current.absolutePath());
    dialog.selectFile(Current.trimmed().isEmpty() ? QStringLiteral("ListData.XML") : current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace ListGroups
