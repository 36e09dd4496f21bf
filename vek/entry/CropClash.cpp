#include "vek/entry/CropClash.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int PleaseChoose = -999;
// How far the options below the replacement move up when it is not offered, and how much shorter the form gets.
constexpr int ReplaceRowHeight = 31;

// The arable area of the paddock; -1 unless exactly one paddock row is found.
double GetPaddockAArea(int PdkID)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = %1").arg(PdkID), dbUtil::ooReRaise);
    if (q->RecordCount() != 1)
        return -1;
    return q->Field(0)->IsNull() ? 0 : q->Field(0)->AsFloat();
}

// A paddock of unknown arable area (no single paddock row) is covered by nothing: without the check any areas would
// pass and a replacement would be offered for a small block.
bool AreasCoverPaddock(double ExistingArea, double NewArea, double AArea)
{
    return AArea > 0 && ExistingArea >= 0.9 * AArea && NewArea >= 0.9 * AArea;
}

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

    rbReplacingCrop->setProperty("tag", ecReplacePerennial);
    RadioButton1->setProperty("tag", ecAnotherMainCrop);
    RadioButton2->setProperty("tag", ecReSeeding);
    RadioButton3->setProperty("tag", ecCheckAreas);
    for (QRadioButton *b : {rbReplacingCrop, RadioButton1, RadioButton2, RadioButton3})
        QObject::connect(b, &QRadioButton::toggled, this, [this, b](bool On) {
            if (On)
                rbSelected(b);
        });
    resize(440, 300);

    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    QObject::disconnect(btCancel(), &QPushButton::clicked, this, nullptr);
    QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    QObject::connect(btCancel(), &QPushButton::clicked, this, [this] { CancelClick(); });
}

TCropClashForm::~TCropClashForm() = default;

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
    const double aArea = GetPaddockAArea(PdkID);

    const bool pemberlo = CompanySettings::CompanySwitch(CompanySettings::csPemberlo);
    cbxApplyToAll->setVisible(pemberlo);
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    WhereLabel->setText(QStringLiteral("I have found existing crop(s) in ") +
                        dbUtil::Quote(dBLists::GetPdkName(PdkID)));
    FillExistingCrops();
    RadioButton3->setChecked(true);
    rbSelected(RadioButton3);

    const bool covers = AreasCoverPaddock(ExistingArea, NewArea, aArea);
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
        if (!pemberlo)
            resize(width(), height() - ReplaceRowHeight);
    }
}

void TCropClashForm::FillExistingCrops()
{
    const bool budget = PABR::InBudgetMode();
    const QString table = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    QString sql = QStringLiteral(
        "SELECT CropStats.PdkID, CropStats.Area, CropStats.CropCode, CropStats.HarvType, CropStats.PerennialID, "
        "CropNames.CropName, CropVarieties.Variety FROM (CropStats LEFT JOIN CropNames ON CropStats.CropID = "
        "CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID ");
    sql += Global::GetPdkYearWhereClause(FPdkID, FYear, true, QStringLiteral("CropStats"));
    if (budget) {
        sql += QStringLiteral(" AND ") +
               PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, QStringLiteral("CropStats"));
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), table);
    }
    cbExisting->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString code = q->FieldByName(QStringLiteral("CropCode"))->AsString() + QLatin1Char('#');
        cbExisting->addItem(dBLists::GetFormattedDisplay_SeedingPlantingItem(q.get()), int(code.at(0).unicode()));
    }
    if (cbExisting->count() > 1)
        cbExisting->insertItem(0, QStringLiteral("(Please Choose)"), PleaseChoose);
    cbExisting->setCurrentIndex(cbExisting->count() > 0 ? 0 : -1);
}

void TCropClashForm::rbSelected(QRadioButton *Button)
{
    FChoice = Button->property("tag").toInt();
    cbExisting->setEnabled(FChoice == ecReSeeding);
}

void TCropClashForm::OKClick()
{
    if (FChoice == ecReSeeding) {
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
        dbUtil::ExecSQLOnAlias(QStringLiteral("Update PerennialCrops Set RetiredYear = %1 Where AutoRecID = %2")
                                   .arg(dbUtil::QuoteSQLString(QString::number(FYear.trimmed().toInt() - 1)))
                                   .arg(FPerennialAutoRecID),
                               dbUtil::CurrentDataAlias);
    }
    done(QDialog::Accepted);
}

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

namespace CropClash {

int ShowExistingCropDialogEx(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID,
                             int PerennialAutoRecID, double ExistingArea, double NewArea, const QString &Year,
                             QString &CropCode)
{
    TCropClashForm form;
    form.Prepare(Caption, PdkID, ExistingCropID, NewCropID, PerennialAutoRecID, ExistingArea, NewArea, Year, CropCode);
    if (KeyForms::ShowModal(&form) == QDialog::Accepted)
        CropCode = form.CropCode();
    else
        return ecCheckAreas;
    return form.Choice();
}

int ShowExistingCropDialog(const QString &Caption, int PdkID, const QString &Year, QString &CropCode)
{
    return ShowExistingCropDialogEx(Caption, PdkID, -1, -1, -1, 0, 0, Year, CropCode);
}

} // namespace CropClash
