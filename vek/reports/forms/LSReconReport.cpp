/*
 * Lays out and runs the livestock reconciliation listing over a query text supplied by the caller.
 * The constructor nests farm, category, sex and mob groups and gives each footer its sums through
 * AddSums, while the group headers store the names their footers will print. RunReconReport sets
 * the as-at date and the last diary date, which FilterRecord reads for the rows, then the SQL and
 * the detail level, and only then opens the query and previews it. A caller with its own form of
 * this layout can adjust it first, for example with DisableFarmGroup, and pass it to
 * RunReconReport.
 */
#include "vek/reports/forms/LSReconReport.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

namespace {

// With no 0 in the mask a count is rounded to whole head and a zero prints blank.
const QString CountMask = QStringLiteral("######");
constexpr int kDSELeft = 430, kTallyLeft = 590, kSumWidth = 120;

// A field that is absent from the query or null reads as false, so the row test copes with query
// texts that lack it.
bool FieldBool(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() && f->AsBoolean();
}

// An absent or null date becomes 0, which is the value handed on to the stocking test for such a
// row.
TDateTime FieldDate(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

} // namespace

TLS_ReconRep::TLS_ReconRep() : T_StdListingForm(QStringLiteral("Livestock Reconciliation Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The handler captures the form because the row test depends on its AsAtDate and
    // LastDiaryDate.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };

    lblMobCode = AddLabel(ColHead, QStringLiteral("lblMobCode"), QStringLiteral("Mob Code"), 0, 3, 100);
    lblCommonName = AddLabel(ColHead, QStringLiteral("lblCommonName"), QStringLiteral("Common Name"), 105, 3, 250);
    lblDSE = AddLabel(ColHead, QStringLiteral("lblDSE"), QStringLiteral("Livestock Unit Equivalents"), kDSELeft, 3,
                      kSumWidth + 40);
    // The caption is wider than its column, so the label starts 40 further left and is 40 wider:
    // 390 + 160 gives the same right edge, 550, as 430 + 120, and the right-justified head stays
    // flush with its figures.
    lblDSE->SetLeft(kDSELeft - 40);
    lblTallies = AddLabel(ColHead, QStringLiteral("lblTallies"), QStringLiteral("Tallies"), kTallyLeft, 3, kSumWidth);
    for (TQRLabel *l : {lblDSE, lblTallies})
        l->SetAlignment(taRightJustify);

    // Farm, then category, then sex, then mob inside the base's business units.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmGroup"), QStringLiteral("Farm : "), 0, 2, 45);
    AddDBText(QRGroup2, QStringLiteral("txtFarmGroup"), QStringLiteral("Farm"), 47, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("Category"));
    QRLabel22->SetCaption(QStringLiteral("Category: "));
    QRLabel22->SetLeft(15);
    AddDBText(PdkGroup, QStringLiteral("txtCategoryGroup"), QStringLiteral("Category"), 80, 2, 300);

    // The footer bands are made before the groups because each group is given its footer as it is
    // set up.
    SexFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SexFooter"));
    MobFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("MobFooter"));
    SexGroup = new TQRGroup(&QR, QStringLiteral("SexGroup"));
    SexGroup->SetExpression(QStringLiteral("Sex"));
    SexGroup->SetHeight(20);
    SexGroup->SetFooterBand(SexFooter);
    AddDBText(SexGroup, QStringLiteral("txtSexGroup"), QStringLiteral("SexName"), 30, 2, 200);
    MobGroup = new TQRGroup(&QR, QStringLiteral("MobGroup"));
    MobGroup->SetExpression(QStringLiteral("MobCode"));
    // The mob header takes no space but is still needed: the group breaks on MobCode, and its
    // BeforePrint stores the names for MobFooter.
    MobGroup->SetHeight(0);
    MobGroup->SetFooterBand(MobFooter);

    // A detail line is the mob's head in one paddock: it names the mob and the paddock it counts.
    AddDBText(Details, QStringLiteral("txtDetailMobCode"), QStringLiteral("MobCode"), 0, 1, 100);
    auto *detailPdk = AddLabel(Details, QStringLiteral("txtDetailPdk"), QString(), 105, 1, 300);
    // The caption is built for each row because it joins a fixed word to the paddock's name; a
    // query without Pdk prints the word alone.
    Details->BeforePrint = [this, detailPdk](TQRCustomBand *, bool &) {
        TField *pdk = Qry->FindField(QStringLiteral("Pdk"));
        detailPdk->SetCaption(QStringLiteral("Paddock : ") + (pdk ? pdk->AsString() : QString()));
    };
    for (TQRDBText *t :
         {AddDBText(Details, QStringLiteral("txtDSETally"), QStringLiteral("DSETally"), kDSELeft, 1, kSumWidth),
          AddDBText(Details, QStringLiteral("txtSumOfTally"), QStringLiteral("SumOfTally"), kTallyLeft, 1,
                    kSumWidth)}) {
        t->SetMask(CountMask);
        t->SetAlignment(taRightJustify);
    }

    // A footer prints once the query has moved on to the next group's first row: its names are the ones the
    // group's header saw.
    MobFooter->SetHeight(18);
    auto *mobCode = AddLabel(MobFooter, QStringLiteral("txtMobCode"), QString(), 0, 1, 100);
    auto *nickname = AddLabel(MobFooter, QStringLiteral("txtNickname"), QString(), 105, 1, 250);
    AddSums(MobFooter, QStringLiteral("Mob"), 1);
    SexFooter->SetHeight(22);
    SexFooter->Frame().DrawTop = true;
    AddLabel(SexFooter, QStringLiteral("lblSexTotals"), QStringLiteral("Totals :"), 30, 3, 50);
    auto *sexName = AddLabel(SexFooter, QStringLiteral("txtSexName"), QString(), 82, 3, 200);
    AddSums(SexFooter, QStringLiteral("Sex"), 3);
    QRLabel21->SetCaption(QStringLiteral("Totals :"));
    QRLabel21->SetLeft(15);
    auto *category = AddLabel(PdkFooter, QStringLiteral("txtCategoryTotal"), QString(), 80, 3, 250);
    AddSums(PdkFooter, QStringLiteral("Category"), 3);
    auto *farm = AddLabel(Footer, QStringLiteral("txtFarmTotal"), QString(), 62, 3, 250);
    AddSums(Footer, QStringLiteral("Farm"), 3);
    // Makes a header's handler that copies one field into a footer's label. Label and Field are
    // captured by value since the handler outlives the constructor, and an absent field gives an
    // empty caption.
    const auto remember = [this](TQRCustomBand *Header, TQRLabel *Label, const QString &Field) {
        Header->BeforePrint = [this, Label, Field](TQRCustomBand *, bool &) {
            TField *f = Qry->FindField(Field);
            Label->SetCaption(f ? f->AsString() : QString());
        };
    };
    remember(QRGroup2, farm, QStringLiteral("Farm"));
    remember(PdkGroup, category, QStringLiteral("Category"));
    remember(SexGroup, sexName, QStringLiteral("SexName"));
    // The mob has two names to keep, so it gets a handler of its own. MobCode must be in the
    // query, while Nickname may be absent.
    MobGroup->BeforePrint = [this, mobCode, nickname](TQRCustomBand *, bool &) {
        mobCode->SetCaption(Qry->FieldByName(QStringLiteral("MobCode"))->AsString());
        TField *f = Qry->FindField(QStringLiteral("Nickname"));
        nickname->SetCaption(f ? f->AsString() : QString());
    };
    AddSums(GroupBusinessUnitFooter, QStringLiteral("BusinessUnit"), 4);
    AddSums(Summary, QStringLiteral("Report"), 4);
}

// Puts the two sums on a band under the columns they total. Name only serves to keep the
// expressions' names apart: field DSETally with name Mob gives sumDSETallyMob and the expression
// Sum([DSETally]).
void TLS_ReconRep::AddSums(TQRCustomBand *Band, const QString &Name, int Top)
{
    const struct {
        const char *Field;
        int Left;
    } sums[] = {{"DSETally", kDSELeft}, {"SumOfTally", kTallyLeft}};
    for (const auto &s : sums) {
        auto *e = new TQRExpr(Band, QStringLiteral("sum%1%2").arg(QLatin1String(s.Field), Name));
        e->SetBounds(s.Left, Top, kSumWidth, 17);
        e->SetExpression(QStringLiteral("Sum([%1])").arg(QLatin1String(s.Field)));
        // Each footer's sum starts again from zero after printing, so the next mob, sex, category
        // or farm does not carry the one before it.
        e->SetResetAfterPrint(true);
        e->SetMask(CountMask);
        e->SetAutoSize(false);
        e->SetAlignment(taRightJustify);
    }
}

// Clearing the expression stops the break on farm, and the zero heights leave no gap where the
// header and footer were. Call it before the form is run.
void TLS_ReconRep::DisableFarmGroup()
{
    QRGroup2->SetExpression(QString());
    QRGroup2->SetEnabled(false);
    QRGroup2->SetHeight(0);
    Footer->SetEnabled(false);
    Footer->SetHeight(0);
}

// A row has to pass both tests. The area and category selection comes first, and a row it rejects
// is not tested for stocking.
bool TLS_ReconRep::FilterRecord(TDataSet *DataSet)
{
    if (!ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk;Category")))
        return false;
    return LSStockingQueries::IsStockedAtDate(FieldBool(DataSet, QStringLiteral("Current")),
                                              FieldDate(DataSet, QStringLiteral("TheDate")),
                                              FieldDate(DataSet, QStringLiteral("OutDate")), AsAtDate, LastDiaryDate);
}

namespace LSReconReport {

void ShowReconciliationReport(const QString &SQL, bool Detailed, TDateTime AsAtDate)
{
    auto form = T_StdListingForm::Create<TLS_ReconRep>();
    RunReconReport(*form, SQL, Detailed, AsAtDate);
}

void RunReconReport(TLS_ReconRep &Form, const QString &SQL, bool Detailed, TDateTime AsAtDate)
{
    TLS_ReconRep *form = &Form;
    form->AsAtDate = AsAtDate;
    // Both dates must be settled before the query opens, because FilterRecord uses them while rows
    // are being read.
    LSGrazingCalcs::IsBeforeLastDiaryDate(form->LastDiaryDate, AsAtDate);
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {form->Caption(), SysUtils::DateToStr(AsAtDate)});
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    // The text has to supply the fields the constructor's groups and sums name, among them Farm,
    // Category, Sex, MobCode, DSETally and SumOfTally.
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    if (!Detailed) {
        // Sums per sex only: no mob lines, no mob columns.
        form->Details->SetEnabled(false);
        form->MobFooter->SetEnabled(false);
        // The sex header is flattened, not disabled, so the group still breaks and still hands the
        // sex's name to its footer, which is now the line that shows it.
        form->SexGroup->SetHeight(0);
        form->lblMobCode->SetEnabled(false);
        form->lblCommonName->SetEnabled(false);
    }
    Global::BeginBusyCursor();
    {
        // The cursor is restored when this block ends, also when opening throws, and before the
        // preview appears.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    if (form->Qry->Active()) {
        form->QR.Preview();
        // The bands read their values from the query, so it is closed after the preview has
        // returned.
        form->Qry->Close();
    }
}

} // namespace LSReconReport
