/*
 * Lets the user choose, add and edit variable-rate projects through two modal dialogs. The pick
 * dialog lists the records of the Projects table, can append one with starting values, and gives
 * back the ID of the selected item. The set-up dialog loads one record by that ID into its boxes,
 * checks them on OK and writes them back. Each dialog has its own data module, and the project ID
 * is what links the two. Load must succeed before the set-up dialog is run, since Save works on
 * the table that Load opened.
 */
#include "vek/farmmap/forms/VRTProjects.h"

#include "lib/ovmapbase/MapVRTData.h"
#include "lib/ovmapbase/MapVRTGlobal.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/rtl/SysUtils.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace VRTProjects {

namespace {

const QString kProjectName = QStringLiteral("ProjectName");

// The controller file kinds a project can name, in the order of their ordinals; the two without a text are left out.
QList<TVRTOutput> OutputKinds()
{
    QList<TVRTOutput> kinds;
    // The loop relies on the order of the TVRTOutput values: a kind placed before voFarmScan or
    // after voRaven would not be offered.
    for (int i = voFarmScan; i <= voRaven; ++i)
        if (i != voUnknown)
            kinds << TVRTOutput(i);
    return kinds;
}

void Note(QWidget *Parent, const QString &Caption, const QString &Text)
{
    Q_UNUSED(Parent);
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *button = new QPushButton(Text, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

// The dialog's OK and Cancel, at the right of a row under the rest.
std::pair<QPushButton *, QPushButton *> OkCancel(QWidget *Dialog, QVBoxLayout *Layout)
{
    // Only builds the row. The callers connect the buttons, because OK means something different
    // in each dialog.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ok = Button(Dialog, "btOK", QStringLiteral("OK"));
    QPushButton *cancel = Button(Dialog, "btCancel", QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    Layout->addLayout(buttons);
    return {ok, cancel};
}

// "VRT Projects": the projects by name, a new one named in the box below the list.
class TPickForm : public QDialog {
public:
    explicit TPickForm(QWidget *Parent) : QDialog(Parent ? Parent : QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("VRTProjects"));
        setWindowTitle(QStringLiteral("VRT Projects"));
        auto *layout = new QVBoxLayout(this);
        FList = new QListWidget(this);
        FList->setObjectName(QStringLiteral("lbProjects"));
        layout->addWidget(FList, 1);
        auto *add = new QHBoxLayout;
        FName = new QLineEdit(this);
        FName->setObjectName(QStringLiteral("edNewProject"));
        FName->setMaxLength(100);
        add->addWidget(new QLabel(QStringLiteral("New Project:"), this));
        add->addWidget(FName, 1);
        QPushButton *btNew = Button(this, "btNew", QStringLiteral("&Add"));
        add->addWidget(btNew);
        layout->addLayout(add);
        const auto [btOK, btCancel] = OkCancel(this, layout);
        btOK->setDefault(true);
        connect(btNew, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { AddProject(); }); });
        // OK does nothing while no project is selected, so an accepted dialog normally has an ID
        // to give back.
        connect(btOK, &QPushButton::clicked, this, [this] {
            if (FList->currentItem())
                accept();
        });
        connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
        // Runs last, as it needs the list; 0 asks for a default selection.
        Fill(0);
    }

    // The ID comes from the item's user data, not from its row, so it stays right after sorting.
    // It is 0 when nothing is selected.
    int Chosen() const { return FList->currentItem() ? FList->currentItem()->data(Qt::UserRole).toInt() : 0; }

private:
    void Fill(int Select)
    {
        // Rebuilds the list from the table and selects the project with ID Select.
        FList->clear();
        TovTable &projects = *FData.Projects;
        projects.Open();
        for (projects.First(); !projects.Eof(); projects.Next()) {
            const int id = projects.FieldByName(QStringLiteral("ProjectID"))->AsInteger();
            auto *item = new QListWidgetItem(projects.FieldByName(kProjectName)->AsString(), FList);
            item->setData(Qt::UserRole, id);
            // An item joins the list when it is constructed, so count() is 1 for the first record
            // read. With Select 0 that record is selected.
            if (id == Select || (Select == 0 && FList->count() == 1))
                FList->setCurrentItem(item);
        }
        // Sorting comes after the selection, and the selection stays with its item when the rows
        // move.
        FList->sortItems();
    }

    void AddProject()
    {
        const QString name = SysUtils::LeftChars(FName->text().trimmed(), 100);
        if (name.isEmpty()) {
            Note(this, windowTitle(), QStringLiteral("\"Project Name\" must have a value"));
            return;
        }
        // Names are compared without regard to case, so "North" is refused when "NORTH" is in the
        // list.
        for (int i = 0; i < FList->count(); ++i)
            if (FList->item(i)->text().toCaseFolded() == name.toCaseFolded()) {
                Note(this, windowTitle(), QStringLiteral("Project \"%1\" already exists").arg(name));
                return;
            }
        // The next ID is one above the largest in use: with a largest ID of 7 the new project gets
        // 8. A result below 0 counts as 0, which makes the first ID 1.
        const int id = std::max(0, dbMapUtil::MapSQLScalar(QStringLiteral("SELECT MAX(ProjectID) FROM VRTProjects"))) + 1;
        TovTable &projects = *FData.Projects;
        projects.Append();
        projects.FieldByName(QStringLiteral("ProjectID"))->SetAsInteger(id);
        projects.FieldByName(kProjectName)->SetAsString(name);
        // Cuts off the time of day: a date value of 45000.75 is stored as 45000.
        projects.FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(std::trunc(double(SysUtils::ProgramNow())));
        projects.FieldByName(QStringLiteral("VRTType"))->SetAsString(MapVRTGlobal::VRTOutputAsText(voXMLPolygon));
        projects.Post();
        FName->clear();
        // Reads the table again so that the new project is in its sorted place and selected.
        Fill(id);
    }

    TVRTDataModule FData;
    QListWidget *FList;
    QLineEdit *FName;
};

// The set-up of one project.
class TSetupForm : public QDialog {
public:
    // Builds the boxes empty; Load fills them and sets the window title.
    TSetupForm(int ProjectID, QWidget *Parent)
        : QDialog(Parent ? Parent : QApplication::activeWindow()), FProjectID(ProjectID)
    {
        setObjectName(QStringLiteral("VRTProject"));
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        const auto edit = [this](const char *Name, int MaxLength) {
            auto *box = new QLineEdit(this);
            box->setObjectName(QString::fromLatin1(Name));
            // A MaxLength of 0 means that the box sets no limit of its own.
            if (MaxLength > 0)
                box->setMaxLength(MaxLength);
            return box;
        };
        FName = edit("edProjectName", 100);
        FDate = edit("edDate", 0);
        FType = new QComboBox(this);
        FType->setObjectName(QStringLiteral("cbVRTType"));
        for (TVRTOutput kind : OutputKinds())
            FType->addItem(MapVRTGlobal::VRTOutputAsText(kind));
        FPixel = edit("edPixelSize", 0);
        FFallback = edit("edFallbackRate", 0);
        FUnits = new QComboBox(this);
        FUnits->setObjectName(QStringLiteral("cbUnitType"));
        FUnits->addItems({QStringLiteral("Hectares"), QStringLiteral("Acres")});
        FComment = edit("edComment", 255);
        form->addRow(QStringLiteral("Project Name"), FName);
        form->addRow(QStringLiteral("Date"), FDate);
        form->addRow(QStringLiteral("Controller File"), FType);
        form->addRow(QStringLiteral("Pixel Size (m)"), FPixel);
        form->addRow(QStringLiteral("Fallback Rate"), FFallback);
        form->addRow(QStringLiteral("Area Units"), FUnits);
        form->addRow(QStringLiteral("Comment"), FComment);
        layout->addLayout(form);
        const auto [btOK, btCancel] = OkCancel(this, layout);
        connect(btOK, &QPushButton::clicked, this, [this] {
            // The dialog closes only when Save succeeds. After a refusal it stays open with the
            // user's text in place.
            AppHooks::Guarded([this] {
                if (Save())
                    accept();
            });
        });
        connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // False when the project is not there.
    bool Load()
    {
        TovTable &projects = *FData.Projects;
        projects.Open();
        // A missing record gives false before any box is filled, and ShowVRTProject then does not
        // run the dialog.
        if (!projects.Locate(QStringLiteral("ProjectID"), FProjectID))
            return false;
        FName->setText(projects.FieldByName(kProjectName)->AsString());
        setWindowTitle(QStringLiteral("VRT Project - ") + FName->text());
        const TDateTime date = projects.FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        // A date value of 0 or less is shown as an empty box.
        FDate->setText(date > 0 ? SysUtils::DateToStr(date) : QString());
        const int type = FType->findText(projects.FieldByName(QStringLiteral("VRTType"))->AsString());
        // findText gives -1 for a text that is not in the list; the first kind is then shown.
        FType->setCurrentIndex(std::max(0, type));
        FPixel->setText(SysUtils::FloatToStr(projects.FieldByName(QStringLiteral("PixelSize"))->AsFloat()));
        FFallback->setText(SysUtils::FloatToStr(projects.FieldByName(QStringLiteral("FallbackRate"))->AsFloat()));
        // The stored unit is 0 for hectares, and any other value shows as acres. The indexes match
        // the order in which the two names were added, because Save stores the index itself.
        FUnits->setCurrentIndex(projects.FieldByName(QStringLiteral("UnitType"))->AsInteger() == 0 ? 0 : 1);
        FComment->setText(projects.FieldByName(QStringLiteral("Comment"))->AsString());
        return true;
    }

private:
    bool Refuse(QLineEdit *Box, const QString &Text)
    {
        // Gives false every time, so that a check in Save can show its message, move the focus and
        // leave in one return.
        Note(this, windowTitle(), Text + QStringLiteral("\n\nPlease try again."));
        Box->setFocus();
        return false;
    }

    bool Save()
    {
        // Every check runs before Edit, so a refused entry leaves the record untouched.
        const QString name = FName->text().trimmed();
        if (name.isEmpty())
            return Refuse(FName, QStringLiteral("\"Project Name\" must have a value"));
        // The default of -1 marks text that is not a date, so a date that falls below 0 is refused
        // as well.
        const TDateTime date = SysUtils::StrToDateDef(FDate->text().trimmed(), -1);
        if (date < 0)
            return Refuse(FDate, QStringLiteral("\"%1\" is not a valid date").arg(FDate->text()));
        double pixel = 0, fallback = 0;
        // Zero is accepted, but negative values, infinity and NaN are not. The same holds for the
        // fallback rate.
        if (!SysUtils::TryStrToFloat(FPixel->text().trimmed(), pixel) || !std::isfinite(pixel) || pixel < 0)
            return Refuse(FPixel, QStringLiteral("\"%1\" is not a valid pixel size").arg(FPixel->text()));
        if (!SysUtils::TryStrToFloat(FFallback->text().trimmed(), fallback) || !std::isfinite(fallback) ||
            fallback < 0)
            return Refuse(FFallback, QStringLiteral("\"%1\" is not a valid rate").arg(FFallback->text()));
        TovTable &projects = *FData.Projects;
        for (projects.First(); !projects.Eof(); projects.Next())
            if (projects.FieldByName(QStringLiteral("ProjectID"))->AsInteger() != FProjectID &&
                projects.FieldByName(kProjectName)->AsString().toCaseFolded() == name.toCaseFolded())
                return Refuse(FName, QStringLiteral("Project \"%1\" already exists").arg(name));
        // The loop above has moved the table to its end, so the record must be found again before
        // Edit. This also notices a project deleted while the dialog was open.
        if (!projects.Locate(QStringLiteral("ProjectID"), FProjectID))
            return Refuse(FName, QStringLiteral("The project has been removed."));
        projects.Edit();
        projects.FieldByName(kProjectName)->SetAsString(name);
        projects.FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(date);
        projects.FieldByName(QStringLiteral("VRTType"))->SetAsString(FType->currentText());
        projects.FieldByName(QStringLiteral("PixelSize"))->SetAsFloat(pixel);
        projects.FieldByName(QStringLiteral("FallbackRate"))->SetAsFloat(fallback);
        projects.FieldByName(QStringLiteral("UnitType"))->SetAsInteger(FUnits->currentIndex());
        projects.FieldByName(QStringLiteral("Comment"))->SetAsString(FComment->text());
        projects.Post();
        return true;
    }

    // Load and Save share this module, and with it the open Projects table.
    TVRTDataModule FData;
    int FProjectID;
    QLineEdit *FName, *FDate, *FPixel, *FFallback, *FComment;
    QComboBox *FType, *FUnits;
};

} // namespace

int PickVRTProject(QWidget *Parent)
{
    TPickForm form(Parent);
    // Cancelling gives 0 even if a project was selected.
    return form.exec() == QDialog::Accepted ? form.Chosen() : 0;
}

bool ShowVRTProject(int ProjectID, TMapView *MapView, QWidget *Parent)
{
    Q_UNUSED(MapView);
    TSetupForm form(ProjectID, Parent);
    // Load decides whether there is anything to edit, so it comes before exec().
    if (!form.Load()) {
        Note(Parent, QStringLiteral("VRT Project"), QStringLiteral("The prescription project is not there."));
        return false;
    }
    return form.exec() == QDialog::Accepted;
}

} // namespace VRTProjects
