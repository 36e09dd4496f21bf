#include "vek/lists/forms/fmHarvestClass.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/lists/forms/RecordDialogRun.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmHarvestClass::TfrmHarvestClass(TDataSet *DataSet, bool IsEdit, int CropID, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FIsEdit(IsEdit), FCropID(CropID)
{
    setObjectName(QStringLiteral("frmHarvestClass"));
    setWindowTitle(
        (IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(QStringLiteral("Harvest Class")));
    auto *heading = new QLabel(QStringLiteral("Harvest Class Maintenance"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(12, 8, 300, 20);
    FStartClass = IsEdit ? DataSet->FieldByName(QStringLiteral("Class"))->AsString() : QString();

    int top = 36;
    const auto row = [this, &top](const QString &Text, const char *Name, bool Visible) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(Name));
        edit->setMaxLength(10);
        edit->resize(120, 22);
        auto *label = new QLabel(Text, this);
        label->setBuddy(edit);
        label->setVisible(Visible);
        edit->setVisible(Visible);
        if (Visible) {
            label->setGeometry(12, top + 3, 120, 18);
            edit->move(140, top);
            top += 28;
        }
        return edit;
    };
    FClass = row(QStringLiteral("&Harvest Class"), "edClass", true);
    FClass->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), FClass));
    FPrice = row(QStringLiteral("Base &Price"), "edBasePrice", true);
    FCACode = row(QStringLiteral("CA Cod&e"), "edCACode", AppContext::Current.Settings.ShowCACode);
    resize(360, top + 56);

    FClass->setText(DataSet->FieldByName(QStringLiteral("Class"))->AsString());
    TField *price = DataSet->FieldByName(QStringLiteral("BasePrice"));
    FPrice->setText(price->IsNull() ? QString() : price->AsString());
    FCACode->setText(DataSet->FieldByName(QStringLiteral("CACode"))->AsString());
    if (!IsEdit) {
        DataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        DataSet->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("CropID"))->SetAsInteger(CropID);
        FClass->setFocus();
    }
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
}

void TfrmHarvestClass::btOKClick()
{
    const QString cls = FClass->text();
    const auto refuse = [this](const QString &Text) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   Text + QStringLiteral("\n\nPlease try again."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        Global::TrySetFocus(FClass);
    };
    try {
        FDataSet->FieldByName(QStringLiteral("Class"))->SetAsVariant(cls.isEmpty() ? QVariant() : QVariant(cls));
        bool number = false;
        const double price = FPrice->text().trimmed().toDouble(&number);
        FDataSet->FieldByName(QStringLiteral("BasePrice"))->SetAsVariant(number ? QVariant(price) : QVariant());
        if (AppContext::Current.Settings.ShowCACode)
            FDataSet->FieldByName(QStringLiteral("CACode"))
                ->SetAsVariant(FCACode->text().isEmpty() ? QVariant() : QVariant(FCACode->text()));
        if (cls.trimmed().isEmpty()) {
            refuse(QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Harvest Class")));
            return;
        }
        const int crop = FDataSet->FieldByName(QStringLiteral("CropID"))->AsInteger();
        if (cls.compare(FStartClass, Qt::CaseInsensitive) != 0 &&
            dbUtil::NameTaken(QStringLiteral("HarvestClasses"), QStringLiteral("Class"), cls,
                              {QStringLiteral("CropId")}, {crop})) {
            if (FIsEdit) {
                FDataSet->FieldByName(QStringLiteral("Class"))->SetAsString(FStartClass);
                FClass->setText(FStartClass);
                refuse(QStringLiteral("Edited %1 already exists").arg(QStringLiteral("Harvest Class")));
            } else {
                refuse(QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Harvest Class"), cls));
            }
            return;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmHarvestClass.btOKClick()"));
        return;
    }
    if (!FIsEdit || cls == FStartClass) {
        done(1);
        return;
    }
    // The crop's harvest records and prices follow the class, and the class row with them, or none of them.
    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool own = !db->InTransaction();
    try {
        if (own)
            db->StartTransaction();
        const int crop = FDataSet->FieldByName(QStringLiteral("CropID"))->AsInteger();
        for (const char *table : {"HarvRecs", "HarvestClassesPrices"}) {
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE %1 SET Class = :NewC WHERE CropId = :CurCropId AND Class = :OrigC")
                    .arg(QLatin1String(table)),
                {{QStringLiteral("NewC"), cls},
                 {QStringLiteral("CurCropId"), crop},
                 {QStringLiteral("OrigC"), FStartClass}});
        }
        FDataSet->Post();
        if (own)
            db->Commit();
        FRenamed = true;
        done(1);
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        FPostError = std::current_exception();
        done(2);
    }
}

namespace fmHarvestClass {

namespace {

bool RunDialog(TDataSet *Table, bool IsEdit, int CropID)
{
    return RecordDialogRun::Run<TfrmHarvestClass>(
        Table, IsEdit, [&] { return std::make_unique<TfrmHarvestClass>(Table, IsEdit, CropID); });
}

} // namespace

bool ShowAddHarvestClass(TDataSet *ClassTable, int CropID)
{
    return RunDialog(ClassTable, false, CropID);
}

bool ShowEditHarvestClass(TDataSet *ClassTable)
{
    return RunDialog(ClassTable, true, ClassTable->FieldByName(QStringLiteral("CropID"))->AsInteger());
}

bool DeleteHarvestClass(TDataSet *ClassTable)
{
    const QString cls = ClassTable->FieldByName(QStringLiteral("Class"))->AsString();
    return unDBDelete::DeleteRecordWithAssociatedData(
        ClassTable, QStringLiteral("Remove a %1").arg(QStringLiteral("Harvest Class")), QStringLiteral("Harvest Class"),
        cls, QStringLiteral("CropId;Class"),
        ClassTable->FieldByName(QStringLiteral("CropID"))->AsString() + QLatin1Char(';') + cls, false, true);
}

} // namespace fmHarvestClass
