/*
 * Runs two modal dialogs for map areas, each behind a function that changes the caller's variables
 * only when the user confirms. The colour dialog keeps four colours indexed by a tag from 0 to 3;
 * shapes, rows and Select buttons carry that tag, so all clicks end in SelectColour. The area
 * picker fills a list whose rows own TAreaInfo objects, narrows it to the areas allowed and
 * preselects the current one. Its OK settles the map link ID before closing, and PickAreaParent
 * then clones the chosen area, because the form frees its own objects when destroyed.
 */
#include "vek/paddocks/forms/MapAreaDialogs.h"

#include "lib/ovutil/ovColors.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/Registry.h"

#include <QColorDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sets only the palette's window colour, which shows because the constructor turns on
// autoFillBackground for the shapes.
void Paint(QFrame *Shape, TMapColor Colour)
{
    QPalette palette = Shape->palette();
    palette.setColor(QPalette::Window, ovColors::ToQColor(Colour));
    Shape->setPalette(palette);
}

// A click on a shape or a double-click on its row opens the colour dialog.
class TShapeClicks : public QObject {
public:
    // The form is the parent and so deletes the filter with itself, which keeps FForm valid for
    // the filter's whole life.
    TShapeClicks(TMapAreaConfigForm *Form) : QObject(Form), FForm(Form) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // A single click counts only on a shape; the rows are plain widgets and react to a
        // double-click alone. Both carry the Tag property, so either can be passed to
        // SelectColour. Returning true stops the event, so a double-click on a shape is not
        // handled a second time by its row.
        const bool shape = qobject_cast<QFrame *>(Watched) && Event->type() == QEvent::MouseButtonRelease;
        if (shape || Event->type() == QEvent::MouseButtonDblClick) {
            FForm->SelectColour(Watched);
            return true;
        }
        return false;
    }

private:
    TMapAreaConfigForm *FForm;
};

} // namespace

TMapAreaConfigForm::TMapAreaConfigForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapAreaConfigForm"));
    setWindowTitle(QStringLiteral("Area Selection - Map Configuration Options"));
    auto *main = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Map Configuration Options"), this);
    title->setObjectName(QStringLiteral("laTitle"));
    main->addWidget(title);
    const char *const labels[] = {"Selected Paddocks Colour :", "Selected Crops Colour :", "Selectable Crops Colour :",
                                  "Selectable Un-Cropped Area Colour :"};
    const char *const shapes[] = {"shpSelectedPaddockColour", "shpSelectedCropColour", "shpSelectableCropColour",
                                  "shpSelectableUnCroppedColour"};
    auto *clicks = new TShapeClicks(this);
    // The tag is the index into FRows, FShapes, FSelect and FColours alike. SetColours and Colours
    // must list the members in this same order: selected paddock, selected crop, selectable crop,
    // un-cropped.
    for (int tag = 0; tag < 4; ++tag) {
        FRows[tag] = new QWidget(this);
        FRows[tag]->setProperty("Tag", tag);
        auto *row = new QHBoxLayout(FRows[tag]);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QLatin1String(labels[tag]), FRows[tag]);
        label->setMinimumWidth(210);
        row->addWidget(label);
        FShapes[tag] = new QFrame(FRows[tag]);
        FShapes[tag]->setObjectName(QLatin1String(shapes[tag]));
        FShapes[tag]->setProperty("Tag", tag);
        FShapes[tag]->setFrameShape(QFrame::Box);
        FShapes[tag]->setAutoFillBackground(true);
        FShapes[tag]->setFixedSize(60, 22);
        FShapes[tag]->installEventFilter(clicks);
        row->addWidget(FShapes[tag]);
        FSelect[tag] = new QPushButton(QStringLiteral("Select"), FRows[tag]);
        FSelect[tag]->setProperty("Tag", tag);
        connect(FSelect[tag], &QPushButton::clicked, this, [this, tag] { SelectColour(FSelect[tag]); });
        row->addWidget(FSelect[tag]);
        FRows[tag]->installEventFilter(clicks);
        main->addWidget(FRows[tag]);
    }
    // The un-cropped colour is not offered; its row keeps the value it was given.
    FRows[3]->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FOK = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(FOK);
    buttons->addWidget(FCancel);
    main->addLayout(buttons);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TMapAreaConfigForm::SetColours(const TAreaMapColours &Colours)
{
    const TMapColor colours[] = {Colours.SelectedPaddock, Colours.SelectedCrop, Colours.SelectableCrop,
                                 Colours.SelectableUnCropped};
    for (int tag = 0; tag < 4; ++tag) {
        FColours[tag] = colours[tag];
        Paint(FShapes[tag], colours[tag]);
    }
}

// Gives back all four colours, including the one whose row is hidden, so assigning the result does
// not lose it.
TAreaMapColours TMapAreaConfigForm::Colours() const
{
    TAreaMapColours colours;
    colours.SelectedPaddock = FColours[0];
    colours.SelectedCrop = FColours[1];
    colours.SelectableCrop = FColours[2];
    colours.SelectableUnCropped = FColours[3];
    return colours;
}

QFrame *TMapAreaConfigForm::Shape(int Tag) const
{
    return Tag >= 0 && Tag < 4 ? FShapes[Tag] : nullptr;
}

QPushButton *TMapAreaConfigForm::btSelect(int Tag) const
{
    return Tag >= 0 && Tag < 4 ? FSelect[Tag] : nullptr;
}

// Reads the tag from the control, so a button, a shape or a row will do. A null control, one
// without the property or a tag outside 0 to 3 is ignored.
void TMapAreaConfigForm::SelectColour(QObject *Control)
{
    bool ok = false;
    const int tag = Control ? Control->property("Tag").toInt(&ok) : -1;
    if (!ok || tag < 0 || tag > 3)
        return;
    QColor colour = ovColors::ToQColor(FColours[tag]);
    // A picker entered in the registry takes the place of the standard dialog. It starts from the
    // current colour, changes it in place and returns whether one was chosen.
    const auto &picker = Registry::Entry<TColourPicker>();
    const bool chosen = picker ? picker(colour) : [&] {
        const QColor picked = QColorDialog::getColor(colour, this);
        // On cancel getColor returns an invalid colour. It is copied here regardless, but the
        // false result makes the method return before the colour is used.
        colour = picked;
        return picked.isValid();
    }();
    if (!chosen)
        return;
    FColours[tag] = ovColors::FromQColor(colour);
    Paint(FShapes[tag], FColours[tag]);
}

TPickAreaParentForm::TPickAreaParentForm(const QString &Year, int CropPdkID, const QString &CropCode, int PdkID,
                                         int Options, QWidget *Parent)
    : QDialog(Parent), FYear(Year), FCropPdkID(CropPdkID), FPdkID(PdkID), FOptions(Options), FCropCode(CropCode)
{
    setObjectName(QStringLiteral("PickAreaParentForm"));
    setWindowTitle(QStringLiteral("Sub Area Assign"));
    resize(420, 420);
    auto *main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Pick Area"), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lbAreas"));
    main->addWidget(FList, 1);
    auto *kinds = new QHBoxLayout;
    // Cropped areas take the first place when paddocks are not offered.
    FPaddocks = new QRadioButton(QStringLiteral("Show Paddocks"), this);
    FPaddocks->setObjectName(QStringLiteral("rbPaddocks"));
    FCrops = new QRadioButton(QStringLiteral("Show Cropped Areas"), this);
    FCrops->setObjectName(QStringLiteral("rbCrops"));
    const bool paddocks = Options & poPaddocks;
    // At least one kind has to be on offer, so cropped areas are shown when paddocks are not,
    // whatever poCrops says.
    const bool crops = (Options & poCrops) || !paddocks;
    if (paddocks)
        kinds->addWidget(FPaddocks);
    kinds->addWidget(FCrops);
    kinds->addStretch();
    FPaddocks->setVisible(paddocks);
    FCrops->setVisible(crops);
    main->addLayout(kinds);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FOK = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FHelp = new QPushButton(QStringLiteral("Help"), this);
    for (QPushButton *b : {FOK, FCancel, FHelp})
        buttons->addWidget(b);
    main->addLayout(buttons);
    connect(FOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(0); });
    // The clicked signal comes from the user and not from setChecked, so ShowList can check the
    // button itself without being called again.
    connect(FPaddocks, &QRadioButton::clicked, this, [this] { ShowList(false); });
    connect(FCrops, &QRadioButton::clicked, this, [this] { ShowList(true); });
    Global::BeginBusyCursor();
    // The guard restores the cursor even if filling the list throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    ShowList(!paddocks || (Options & poOpenOnCrops));
}

TPickAreaParentForm::~TPickAreaParentForm()
{
    // The list widget deletes its items but not the area objects attached to them, so they are
    // freed here. A pointer from PickedArea is therefore good only until the list is refilled or
    // the form goes.
    dBLists::FreeAreaInfoObjects(FList);
}

void TPickAreaParentForm::ShowList(bool Crops)
{
    (Crops ? FCrops : FPaddocks)->setChecked(true);
    // Must come before clear, which would drop the items and with them the only way to reach their
    // objects.
    dBLists::FreeAreaInfoObjects(FList);
    FList->clear();
    if (Crops)
        dBLists::FillAreas(FList, 0, FYear, 0, 0);
    else
        dBLists::FillFarmsAndPaddocks(FList, dBLists::fpCurrentOnly, 0, QString());
    const TAreaList *job = WizardData().AreaList.get();
    // With option 4 only the job's own areas stay: its whole paddocks, or its crops.
    const auto inJob = [&](const TAreaInfo *Area) {
        for (int i = 0; job && i < job->Count(); ++i) {
            const TAreaInfo *a = job->Items(i);
            // A job area with PdkID 7 and CropID -1 keeps paddock 7 in the paddock list. One with
            // PdkID 7 and CropID 12 keeps only crop 12 of that paddock, and only in the cropped
            // area list. With no job list nothing matches.
            if (a->PdkID == Area->PdkID && (Crops ? a->CropID == Area->CropID : a->CropID == -1))
                return true;
        }
        return false;
    };
    // Goes from the last row up, because taking an item moves the later ones down by one. Rows
    // that carry no TAreaInfo are removed as well, so every row left has an area and the loop
    // below can cast without checking.
    for (int row = FList->count() - 1; row >= 0; --row) {
        auto *area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(FList->item(row))));
        if (!area || ((FOptions & poJobAreasOnly) && !inJob(area))) {
            // The item is detached from its object before the object is deleted, so it never
            // points to freed memory. takeItem hands the item over to the caller, who has to
            // delete it.
            Global::SetItemObject(FList->item(row), nullptr);
            delete area;
            delete FList->takeItem(row);
        }
    }
    for (int row = 0; row < FList->count(); ++row) {
        const auto *area = static_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(FList->item(row))));
        // A crop has to match both paddock and crop code, since one paddock can hold several
        // crops. The first match becomes current; without one nothing is preselected and the user
        // has to choose.
        if (Crops ? area->PdkID == FCropPdkID && area->CropCode == FCropCode : area->PdkID == FPdkID) {
            FList->setCurrentRow(row);
            break;
        }
    }
}

// An item can be current without being selected, so both are required. Null means nothing is
// picked.
TAreaInfo *TPickAreaParentForm::PickedArea() const
{
    const QListWidgetItem *item = FList->currentItem();
    return item && item->isSelected() ? dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(item)))
                                      : nullptr;
}

void TPickAreaParentForm::OKClick()
{
    const TAreaInfo *area = PickedArea();
    if (!VekMessage::RequireSelection(area, windowTitle(), QStringLiteral("Please select an item before proceeding.")))
        return;
    FLinkID = 0;
    // An area that already has a drawn sub-area reuses its link ID, so shapes of one area share
    // it. If paddock 7 with the same crop code is drawn under link 31, the result is 31; a match
    // whose link is 0 is passed over and the search goes on.
    if (const TAreaList *drawn = WizardData().SubAreaAreaInfo.get())
        for (int i = 0; i < drawn->Count() && FLinkID == 0; ++i)
            if (drawn->Items(i)->PdkID == area->PdkID && drawn->Items(i)->CropCode == area->CropCode)
                FLinkID = drawn->Items(i)->DataLinkID;
    // Nothing drawn for this area yet, so the map manager supplies a new ID. It is set before
    // accept because PickAreaParent reads LinkID once the dialog has closed.
    if (FLinkID == 0)
        FLinkID = TMapManager::Instance()->NextMapID();
    accept();
}

namespace MapAreaDialogs {

bool ShowMapAreaConfigDialog(TAreaMapColours &Colours)
{
    TMapAreaConfigForm form;
    form.SetColours(Colours);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Colours = form.Colours();
    return true;
}

bool PickAreaParent(TMapObject *Object, const QString &Year, int CropPdkID, std::unique_ptr<TAreaInfo> &Area,
                    int Options, const QString &CropCode, int PdkID)
{
    TPickAreaParentForm form(Year, CropPdkID, CropCode, PdkID, Options);
    // The second test covers a form accepted without a selected row, so the dereference below
    // always has an area.
    if (KeyForms::ShowModal(&form) != QDialog::Accepted || !form.PickedArea())
        return false;
    // The copy belongs to the caller and outlives the form. Worked area and link ID are set on the
    // copy only, leaving the list's object as it was filled.
    Area = AreaInfo::CloneAreaInfo(*form.PickedArea());
    // Rounded to three decimals, so 12.34567 becomes 12.346. Without a map object the worked area
    // is 0.
    Area->WorkedArea = Object ? Global::RoundToDecimals(3, Object->Area()) : 0;
    Area->DataLinkID = form.LinkID();
    return true;
}

} // namespace MapAreaDialogs
