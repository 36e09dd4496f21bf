/*
 * Builds a dialog whose grid edits the Group text of the current stocking rows directly in the
 * database. The constructor does nearly all the work: it reads the paddock names into memory,
 * opens a live query on the stocking rows, lays out that query's fields by hand and binds the grid
 * to it. Farm and paddock names are calculated per row from the memory copy. OK posts the row
 * being edited and closes, while ShowAlterDescriptions keeps the form alive for the length of
 * exec().
 */
#include "vek/advices/forms/AlterDescriptions.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"

#include <QApplication>

#include <algorithm>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QVBoxLayout>

TAlterDecriptions::TAlterDecriptions(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("AlterDecriptions"));
    setWindowTitle(QStringLiteral("Alter Mob or Group Descriptions"));
    SetHelpContext(3319);
    auto *main = new QVBoxLayout(this);
    grdDescriptions = new TDBGrid(this);
    grdDescriptions->setObjectName(QStringLiteral("grdDescriptions"));
    main->addWidget(grdDescriptions, 1);
    auto *hint = new QLabel(QStringLiteral("Alter mob descriptions by typing their new descriptions directly into the "
                                           "grid above.\nHint :\nMobs with common descriptions become management "
                                           "groups by default when they are in the same paddock."),
                            this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    main->addWidget(hint);
    main->addSpacing(40);
    resize(560, 420);

    // Farm and paddock names by client and paddock.
    QHash<QPair<int, int>, QPair<QString, QString>> paddocks;
    // Read in full before the mobs are opened, because the calculated fields look their names up
    // here. A second row with the same client and paddock replaces the first.
    std::unique_ptr<TovQuery> pdks =
        dbUtil::OpenQuery(QStringLiteral("SELECT LSPaddockList.* FROM LSPaddockList"), dbUtil::ooReRaise);
    for (pdks->First(); !pdks->Eof(); pdks->Next())
        paddocks.insert({pdks->FieldByName(QStringLiteral("ClientID"))->AsInteger(),
                         pdks->FieldByName(QStringLiteral("PdkID"))->AsInteger()},
                        {pdks->FieldByName(QStringLiteral("Farm"))->AsString(),
                         pdks->FieldByName(QStringLiteral("Pdk"))->AsString()});

    Mobs = std::make_unique<TovQuery>();
    Mobs->SetDatabaseName(dbUtil::CurrentDataAlias);
    Mobs->SetRequestLive(true);
    Mobs->SetSQL(QStringLiteral(
        "SELECT ls_stkdpdks.ClientID, ls_stkdpdks.Group, ls_stkdpdks.PdkID, ls_stkdpdks.JobNo, ls_stkdpdks.MobID, "
        "ls_stkdpdks.Current, ls_mobslist.MobCode FROM ls_stkdpdks LEFT JOIN ls_mobslist ON (ls_stkdpdks.MobID = "
        "ls_mobslist.MobID) AND (ls_stkdpdks.ClientID = ls_mobslist.ClientID) WHERE (((ls_stkdpdks.Current)<>0)) ORDER "
        "BY ls_mobslist.MobCode"));
    // The query's own fields first, then the two names worked out from the paddock list.
    Mobs->Open();
    struct TDef {
        TFieldType Type;
        QString Name;
        int Size;
    };
    QList<TDef> defs;
    for (int i = 0; i < Mobs->Fields().Count(); ++i)
        defs.append({Mobs->Fields()[i]->DataType(), Mobs->Fields()[i]->FieldName(), Mobs->Fields()[i]->Size()});
    // This first open only served to learn the type, name and size of each field. They are kept in
    // defs, so the query can be closed and given its own field objects before the real open.
    Mobs->Close();
    for (const char *name : {"Farm", "Paddock"})
        TField::Attach(std::make_unique<TStringField>(QLatin1String(name), 50), Mobs.get())->SetFieldKind(fkCalculated);
    // The grid's order: farm, paddock, mob code, description, then the rest.
    std::stable_sort(defs.begin(), defs.end(), [](const TDef &A, const TDef &B) {
        // The query returns ClientID, Group, PdkID, JobNo, MobID, Current, MobCode, which rank 2,
        // 1, 2, 2, 2, 2, 0. The result is MobCode, Group, then the other five in query order,
        // because the sort is stable.
        const auto rank = [](const QString &Name) {
            return Name.compare(QLatin1String("MobCode"), Qt::CaseInsensitive) == 0 ? 0
                   : Name.compare(QLatin1String("Group"), Qt::CaseInsensitive) == 0 ? 1
                                                                                    : 2;
        };
        return rank(A.Name) < rank(B.Name);
    });
    for (const TDef &d : defs)
        TField::Attach(CreateFieldOfType(d.Type, d.Name, d.Size), Mobs.get());
    // The lookup is captured by value since the handler runs long after the constructor's own
    // variable is gone. A client and paddock pair that is not in it gives two empty names.
    Mobs->OnCalcFields = [paddocks](TDataSet *D) {
        const auto names = paddocks.value({D->FieldByName(QStringLiteral("ClientID"))->AsInteger(),
                                           D->FieldByName(QStringLiteral("PdkID"))->AsInteger()});
        D->FieldByName(QStringLiteral("Farm"))->SetAsString(names.first);
        D->FieldByName(QStringLiteral("Paddock"))->SetAsString(names.second);
    };
    dbUtil::SafeOpenDataset(Mobs.get());
    for (int i = 0; i < Mobs->Fields().Count(); ++i)
        Mobs->Fields()[i]->SetVisible(false);
    const struct {
        const char *Field, *Title;
        int Width;
    } columns[] = {
        {"Farm", "Farm", 15}, {"Paddock", "Paddock", 15}, {"MobCode", "MobCode", 12}, {"Group", "Description", 22}};
    for (const auto &c : columns)
        if (TField *f = Mobs->FindField(QLatin1String(c.Field))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QLatin1String(c.Title));
            f->SetDisplayWidth(c.Width);
        }
    // Of the columns shown only the description accepts typing (the hidden ones stay writable for the posting
    // rules that fill them).
    for (const char *name : {"Farm", "Paddock", "MobCode"})
        Mobs->FieldByName(QLatin1String(name))->SetReadOnly(true);
    FSource = std::make_unique<TDataSource>(Mobs.get());
    grdDescriptions->SetDataSource(FSource.get());
    Global::SetGridColumnsFromFields(Mobs.get(), grdDescriptions);

    // Drops whatever was connected to OK before, so that the handler below alone decides whether
    // the dialog closes: if the row cannot be posted, it stays open.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (Global::PostIfEditing(Mobs.get()))
            done(1);
    });
}

TAlterDecriptions::~TAlterDecriptions()
{
    // The grid is a child widget and is destroyed after the members of this class, so it must let
    // go of the source before FSource and Mobs are freed.
    grdDescriptions->SetDataSource(nullptr);
}

namespace AlterDescriptions {

void ShowAlterDescriptions()
{
    TAlterDecriptions form(QApplication::activeWindow());
    form.exec();
    form.Mobs->Close();
}

} // namespace AlterDescriptions
