/*
 * Asks what a new crop means for a paddock that already has one in the season, and turns the
 * answer into a choice code and a crop code. Prepare has to run before the form is shown: it
 * stores the paddock, season and planting, lists the existing crops and decides whether a
 * replacement is offered. The radio buttons carry their ec codes in the "tag" property, rbSelected
 * copies the picked one to FChoice, and OKClick acts on it. Register wraps the form in a plain
 * function, so the asking code sees only the two results.
 */
#include "vek/entry/panels/CropClashForm.h"

#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadGlobals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Crop codes are kept in the combo as character numbers, which cannot be negative. The test for a
// value below 0 in OKClick therefore catches this entry without naming it.
constexpr int PleaseChoose = -999;
// How far the options below the replacement move up when it is not offered, and how much shorter the form gets.
constexpr int ReplaceRowHeight = 31;

// The controls have fixed positions and no layout, so a gap has to be closed by hand. With 31 the
// button at y 119 goes to 88, exactly where the hidden replacement option stood.
void MoveUp(QWidget *Widget, int By)
{
    Widget->move(Widget->x(), Widget->y() - By);
}

} // namespace

TCropClashForm::TCropClashForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("CropClashForm"));
    setWindowTitle(QStringLiteral("Existing Crop..."));
    auto *panel = new QLabel(QStringLiteral("Existing Crop Found!"), this);
    panel->setObjectName(QStringLiteral("Panel2"));
    QFont big = panel->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    panel->setFont(big);
    panel->setGeometry(8, 6, 420, 26);

    WhereLabel = new QLabel(this);
    WhereLabel->setObjectName(QStringLiteral("WhereLabel"));
    QFont bold = WhereLabel->font();
    bold.setBold(true);
    WhereLabel->setFont(bold);
    WhereLabel->setGeometry(16, 38, 410, 20);
    Label2 = new QLabel(QStringLiteral("Your options are:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 62, 300, 20);

    rbReplacingCrop = new QRadioButton(this);
    rbReplacingCrop->setObjectName(QStringLiteral("rbReplacingCrop"));
    rbReplacingCrop->setGeometry(24, 88, 400, 22);
    RadioButton1 = new QRadioButton(QStringLiteral("This is a another Main Crop for this area for this season"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(24, 119, 400, 22);
    RadioButton2 =
        new QRadioButton(QStringLiteral("This is a re-seeding or an under-sowing of the existing crop"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(24, 146, 400, 22);
    Label1 = new QLabel(QStringLiteral("Existing Crop :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(44, 174, 100, 22);
    cbExisting = new QComboBox(this);
    cbExisting->setObjectName(QStringLiteral("cbExisting"));
    cbExisting->setGeometry(146, 172, 276, 24);
    RadioButton3 = new QRadioButton(QStringLiteral("Whoops!  Let me check my selected area's"), this);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setGeometry(24, 204, 400, 22);
    cbxApplyToAll = new QCheckBox(QStringLiteral("Apply selected option to all selected Paddocks?"), this);
    cbxApplyToAll->setObjectName(QStringLiteral("cbxApplyToAll"));
    cbxApplyToAll->setGeometry(24, 236, 400, 22);

    // Prepare overwrites this tag when the new crop is perennial too, so one button serves both
    // kinds of replacement.
    rbReplacingCrop->setProperty("tag", ecReplacePerennial);
    RadioButton1->setProperty("tag", ecAnotherMainCrop);
    RadioButton2->setProperty("tag", ecReSeeding);
    RadioButton3->setProperty("tag", ecCheckAreas);
    // The signal also fires for the button that is being switched off. Passing that on could
    // overwrite the new choice with the old one.
    for (QRadioButton *b : {rbReplacingCrop, RadioButton1, RadioButton2, RadioButton3})
        QObject::connect(b, &QRadioButton::toggled, this, [this, b](bool On) {
            if (On)
                rbSelected(b);
        });
    resize(440, 300);

    // Drops the connections made so far between these two buttons and the form, so that a click on
    // OK cannot close it before OKClick has checked the choice. This must stay ahead of the two
    // connects below, which it would otherwise remove as well.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    QObject::disconnect(btCancel(), &QPushButton::clicked, this, nullptr);
    QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    QObject::connect(btCancel(), &QPushButton::clicked, this, [this] { CancelClick(); });
}

TCropClashForm::~TCropClashForm() = default;

// Meant for one call per form: when no replacement is offered the option is hidden and the
// controls below are moved up, and nothing here undoes that.
void TCropClashForm::Prepare(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID,
                             int PerennialAutoRecID, double ExistingArea, double NewArea, const QString &Year,
                             const QString &CropCode)
{
    FPdkID = PdkID;
    FYear = Year;
    FCropCode = CropCode;
    FPerennialAutoRecID = PerennialAutoRecID;
    FExistingIsPerennial = PadGlobals::IsPerennialCropID(ExistingCropID);
    FNewIsPerennial = PadGlobals::IsPerennialCropID(NewCropID);
    const double aArea = CropClash::GetPaddockAArea(PdkID);

    const bool pemberlo = CompanySettings::CompanySwitch(CompanySettings::csPemberlo);
    cbxApplyToAll->setVisible(pemberlo);
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    WhereLabel->setText(QStringLiteral("I have found existing crop(s) in '%1'").arg(dBLists::GetPdkName(PdkID)));
    FillExistingCrops();
    // Checking the button emits a signal only if its state changes. The direct call sets FChoice
    // and disables the crop list in either case.
    RadioButton3->setChecked(true);
    rbSelected(RadioButton3);

    // A replacement needs an existing perennial and areas that cover the paddock; the new crop
    // then decides between the two codes. An existing annual crop falls through to the last
    // branch.
    const bool covers = CropClash::AreasCoverPaddock(ExistingArea, NewArea, aArea);
    if (covers && FExistingIsPerennial && !FNewIsPerennial) {
        rbReplacingCrop->setProperty("tag", ecReplacePerennial);
        rbReplacingCrop->setText(QStringLiteral("I am replacing the existing perennial with this annual crop"));
    } else if (covers && FExistingIsPerennial && FNewIsPerennial) {
        rbReplacingCrop->setProperty("tag", ecReplaceWithPerennial);
        rbReplacingCrop->setText(QStringLiteral("I am replacing the existing crop with this perennial crop"));
    } else {
        rbReplacingCrop->setVisible(false);
        for (QWidget *w :
             std::initializer_list<QWidget *>{RadioButton1, RadioButton2, RadioButton3, Label1, cbExisting})
            MoveUp(w, ReplaceRowHeight);
        // When the check box is shown it stays where it is, so the form keeps its height.
        // Otherwise the form shrinks with the controls, from 300 to 269.
        if (!pemberlo)
            resize(width(), height() - ReplaceRowHeight);
    }
}

// Stores each crop's one-letter code as its character number, for example "B" as 66. The
// placeholder appears only if there is a real choice: a single crop is preselected, and an empty
// list is left at index -1.
void TCropClashForm::FillExistingCrops()
{
    cbExisting->clear();
    for (const CropClash::TExistingCrop &crop : CropClash::ExistingCrops(FPdkID, FYear))
        cbExisting->addItem(crop.Display, int(crop.Code.unicode()));
    if (cbExisting->count() > 1)
        cbExisting->insertItem(0, QStringLiteral("(Please Choose)"), PleaseChoose);
    cbExisting->setCurrentIndex(cbExisting->count() > 0 ? 0 : -1);
}

void TCropClashForm::rbSelected(QRadioButton *Button)
{
    FChoice = Button->property("tag").toInt();
    cbExisting->setEnabled(FChoice == ecReSeeding);
}

// For a re-seeding the code of the picked crop replaces the one given to Prepare; for the other
// choices that code is handed back unchanged.
void TCropClashForm::OKClick()
{
    if (FChoice == ecReSeeding) {
        // With no current entry the combo's data would convert to 0, which passes the test below
        // as a valid code. Index -1 is therefore turned into the placeholder value.
        const int value = cbExisting->currentIndex() < 0 ? PleaseChoose : cbExisting->currentData().toInt();
        if (value < 0) {
            VekMessage::ShowMessageBox(QStringLiteral("Existing Crop"), QStringLiteral("Please Note"),
                                       QStringLiteral("Please select the existing crop before continuing"),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        FCropCode = QString(QChar(value));
    } else if ((FChoice == ecReplacePerennial && FExistingIsPerennial && !FNewIsPerennial) ||
               (FChoice == ecReplaceWithPerennial && FExistingIsPerennial && FNewIsPerennial)) {
        // The existing planting ends with the season before the new crop's.
        CropClash::RetirePlanting(FPerennialAutoRecID, FYear);
    }
    done(QDialog::Accepted);
}

// Cancel also ends as accepted. What tells it apart is the check-areas choice, so the result has
// to be read from Choice() and not from the dialog's return value.
void TCropClashForm::CancelClick()
{
    FChoice = ecCheckAreas;
    done(QDialog::Accepted);
}

void TCropClashForm::closeEvent(QCloseEvent *Event)
{
    // Closing after OK or Cancel keeps their choice; the close box counts as Cancel.
    if (result() != QDialog::Accepted)
        FChoice = ecCheckAreas;
    T_KeyDlgForm::closeEvent(Event);
}

namespace CropClashForm {

void Register()
{
    // CropCode goes in as the starting value and is written back only when the dialog was
    // accepted; otherwise the caller's text stays as it was.
    Registry::Entry<CropClash::TCropClashQuestion>().Ask =
        [](const QString &Caption, int PdkID, int ExistingCropID, int NewCropID, int PerennialAutoRecID,
           double ExistingArea, double NewArea, const QString &Year, QString &CropCode) {
            TCropClashForm form;
            form.Prepare(Caption, PdkID, ExistingCropID, NewCropID, PerennialAutoRecID, ExistingArea, NewArea, Year,
                         CropCode);
            if (KeyForms::ShowModal(&form) != QDialog::Accepted)
                return int(ecCheckAreas);
            CropCode = form.CropCode();
            return form.Choice();
        };
}

} // namespace CropClashForm
