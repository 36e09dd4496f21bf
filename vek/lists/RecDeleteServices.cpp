#include "vek/lists/RecDeleteServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/YearAlloc.h"
#include "vek/records/PABR.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace RecDeleteServices {

namespace {

TServices Defaults()
{
    TServices s;
    s.ShowCropRecDelete = [](int Flags, bool &Keep, bool &DeletePerennial) {
        return ShowCropRecDeleteDialog(Flags, Keep, DeletePerennial);
    };
    s.SetMainWindowEnabled = SetApplicationMainWindowEnabled;
    s.CalculateTotalsForPaddockYear = [](int PdkID, const QString &Year, bool Hidden) {
        CalculateTotals::CalculateTotalsForPaddockYear(PdkID, Year, !Hidden);
    };
    s.UpdateFPYCosts = [](int PdkID, const QString &Year) {
        FPYStatsCosts::UpdateFPYCosts(PdkID, Year, FPYStatsCosts::KindRange(3, 22), false);
    };
    s.RecalcCropStatsCosts = [](int PdkID, const QString &Year, const QString &CropCode, double Area) {
        CropStatsCosts::RecalcCropStatsCosts(PdkID, Year, CropCode, Area,
                                             FPYStatsCosts::KindRange(3, 22), false);
    };
    s.RecalcYearAllocForAreaList = [](TAreaList &Areas, bool UpdateCosts) {
        PadGlobals::RecalcYearAllocForAreaList(&Areas, UpdateCosts);
    };
    s.UseHorticulture = [] { return ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseHorticulture"), false); };
    s.UseIAR = [] { return ConfigFiler::GetConfigBoolean(4, QStringLiteral("UseIAR"), false); };
    return s;
}

// The crop-record question: keep or delete the crop's other records, and with flag 4 the perennial setup.
class TCropRecDeleteForm : public QDialog {
public:
    TCropRecDeleteForm(int Flags, bool Keep, bool DeletePerennial, QWidget *Parent) : QDialog(Parent)
    {
        setObjectName(QStringLiteral("CropRecDeleteForm"));
        const QString kind = (Flags & 4) ? QStringLiteral("Perennial Crop") : QStringLiteral("Seeding and Planting");
        setWindowTitle(QStringLiteral("%1 Delete").arg(kind));
        auto *layout = new QVBoxLayout(this);
        auto *warning = new QLabel(QStringLiteral(" Warning!  You have chosen to delete a %1 record!").arg(kind));
        warning->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(warning);
        layout->addWidget(new QLabel(QStringLiteral("Any associated Harvesting or Crop Monitoring records will be DELETED!")));
        layout->addWidget(new QLabel(QStringLiteral("What would you like to do with any other associated records?")));
        FKeep = new QRadioButton(QStringLiteral("Don't delete them - assign their costs to the paddock"));
        FKeep->setObjectName(QStringLiteral("rbNoDelete"));
        FDelete = new QRadioButton(QStringLiteral("Delete them!"));
        FDelete->setObjectName(QStringLiteral("rbDelete"));
        (Keep ? FKeep : FDelete)->setChecked(true);
        layout->addWidget(FKeep);
        layout->addWidget(FDelete);
        FPerennial = new QCheckBox(
            QStringLiteral("This Planting record also has an associated Perennial Crop configuration record.\n\n"
                           "VEK can safely remove the Perennial Crop Setup / Paddock record if you no longer "
                           "require it.\n\nSelect this option if you wish to remove the configuration record now."));
        FPerennial->setObjectName(QStringLiteral("cbxDeletePerennialConfig"));
        FPerennial->setChecked((Flags & 4) && DeletePerennial);
        FPerennial->setVisible(Flags & 4);
        layout->addWidget(FPerennial);
        auto *buttons = new QHBoxLayout;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("OK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("Cancel"));
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(ok, &QPushButton::clicked, this, [this, kind] {
            if (FDelete->isChecked() &&
                VekMessage::AskYesNoNoDefault(
                    QStringLiteral("Delete..."), QStringLiteral("Confirmation"),
                    QStringLiteral("Are you sure you want to delete all associated records for this %1?").arg(kind), 0,
                    0) != VekMessage::mrYes)
                return;
            accept();
        });
    }
    bool Keep() const { return FKeep->isChecked(); }
    bool DeletePerennial() const { return !FPerennial->isHidden() && FPerennial->isChecked(); }

private:
    QRadioButton *FKeep;
    QRadioButton *FDelete;
    QCheckBox *FPerennial;
};

} // namespace

TServices &Services()
{
    static TServices services = Defaults();
    return services;
}

void ResetServices()
{
    Services() = Defaults();
}

bool ShowCropRecDeleteDialog(int Flags, bool &Keep, bool &DeletePerennial, QWidget *Parent)
{
    TCropRecDeleteForm form(Flags, Keep, DeletePerennial, Parent);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Keep = form.Keep();
    DeletePerennial = (Flags & 4) && form.DeletePerennial();
    return true;
}

void SetApplicationMainWindowEnabled(bool Enabled)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(w)) {
            w->setEnabled(Enabled);
            w->repaint();
            break;
        }
    }
    if (Enabled)
        QCoreApplication::processEvents();
}

} // namespace RecDeleteServices
