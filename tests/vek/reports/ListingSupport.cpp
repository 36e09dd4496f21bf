#include "tests/vek/reports/ListingSupport.h"

#include "vek/reports/ReportSelections.h"
#include "vek/reports/ReportServices.h"

QStringList SplitValues(const QString &Sql)
{
    const int at = Sql.indexOf(QLatin1String(" VALUES "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {Sql};
    const QString head = Sql.left(at + 8);
    QStringList rows;
    int depth = 0, start = -1;
    bool quoted = false;
    for (int i = at + 8; i < Sql.size(); ++i) {
        const QChar c = Sql[i];
        if (c == QLatin1Char('\'') && depth > 0)
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('(') && depth++ == 0)
            start = i;
        else if (c == QLatin1Char(')') && --depth == 0)
            rows << head + Sql.mid(start, i - start + 1);
    }
    return rows;
}

TCropAreaListing::TCropAreaListing(const std::function<void(TCropAreaListing &)> &Design)
    : T_StdListingForm(QStringLiteral("Cropped Areas by Paddock"))
{
    Qry->SetDatabaseName(QStringLiteral("VekLocal"));
    Qry->SetSQL(QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], CropStats.Area FROM "
                               "CropStats INNER JOIN PaddockList ON PaddockList.PdkID = CropStats.PdkID "
                               "ORDER BY PaddockList.Farm, PaddockList.Pdk, CropStats.[Year]"));
    QR.SetReportDateTime(SysUtils::EncodeDate(2026, 12, 17) + SysUtils::EncodeTime(9, 30, 0, 0));
    const auto label = [](TQRCustomBand *band, const QString &name, const QString &caption, int left) {
        auto *l = new TQRLabel(band, name);
        l->SetBounds(left, 3, 100, 17);
        l->SetCaption(caption);
        return l;
    };
    const auto text = [](TQRCustomBand *band, const QString &name, const QString &field, int left, int width,
                         const QString &mask, TAlignment align) {
        auto *t = new TQRDBText(band, name);
        t->SetBounds(left, 2, width, 17);
        t->SetAutoSize(false);
        t->SetDataField(field);
        t->SetMask(mask);
        t->SetAlignment(align);
        return t;
    };
    const auto total = [](TQRCustomBand *band, const QString &name, const QString &expression, int left, bool reset) {
        auto *e = new TQRExpr(band, name);
        e->SetBounds(left, 4, 100, 17);
        e->SetAutoSize(false);
        e->SetAlignment(taRightJustify);
        e->SetExpression(expression);
        e->SetMask(QStringLiteral("#,##0.0"));
        e->SetResetAfterPrint(reset);
        return e;
    };
    label(ColHead, QStringLiteral("lblSeason"), QStringLiteral("Season"), 60)->SetAlignment(taLeftJustify);
    label(ColHead, QStringLiteral("lblArea"), QStringLiteral("Area (ha)"), 250)->SetAlignment(taRightJustify);
    label(ColHead, QStringLiteral("lblRunning"), QStringLiteral("Running Area"), 370)->SetAlignment(taRightJustify);
    QRGroup2->SetExpression(QStringLiteral("Qry.Farm"));
    label(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm : "), 0);
    text(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 200, QString(), taLeftJustify);
    PdkGroup->SetExpression(QStringLiteral("Qry.Pdk"));
    QRLabel22->SetLeft(20);
    text(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 90, 200, QString(), taLeftJustify);
    text(Details, QStringLiteral("txtYear"), QStringLiteral("Year"), 60, 60, QString(), taLeftJustify);
    text(Details, QStringLiteral("txtArea"), QStringLiteral("Area"), 250, 100, QStringLiteral("#,##0.0"), taRightJustify);
    QRLabel21->SetLeft(20);
    PaddockTotal = total(PdkFooter, QStringLiteral("PaddockTotal"), QStringLiteral("Sum(Area)"), 250, true);
    RunningTotal = total(PdkFooter, QStringLiteral("RunningTotal"), QStringLiteral("Sum(Area)"), 370, false);
    FarmTotal = total(Footer, QStringLiteral("FarmTotal"), QStringLiteral("Sum(Area)"), 250, true);
    GrandTotal = total(Summary, QStringLiteral("GrandTotal"), QStringLiteral("Sum(Area)"), 250, false);
    RowCount = total(Summary, QStringLiteral("RowCount"), QStringLiteral("COUNT"), 370, false);
    RowCount->SetMask(QStringLiteral("0 \"rows\""));
    if (Design)
        Design(*this);
}

void ListingFixture::SetUp()
{
    TVekDataFixture::SetUp();
    ReportServices::ResetOptions();
    ReportSelections::ResetSelections();
    ExecAll(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Sample Farms Pty Ltd'), (2, 'Second Farm')"),
         QStringLiteral("VEKCBLocal"));
}

void ListingFixture::TearDown()
{
    ReportServices::ResetOptions();
    ReportSelections::ResetSelections();
    TVekDataFixture::TearDown();
}

void ListingFixture::AddCropRows(int Farms, int Paddocks, int Seasons)
{
    for (int f = 1; f <= Farms; ++f) {
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, 'Farm %1')").arg(f));
        for (int p = 1; p <= Paddocks; ++p) {
            const int pdk = f * 100 + p;
            Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Paddock, IsCurrent) VALUES "
                                "(1, %1, %2, 'Paddock %3', 'P%3', -1)")
                     .arg(f)
                     .arg(pdk)
                     .arg(p, 2, 10, QLatin1Char('0')));
            for (int s = 0; s < Seasons; ++s)
                Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, Area) VALUES "
                                    "(1, %1, '%2', 'A', %3)")
                         .arg(pdk)
                         .arg(2020 + s)
                         .arg(AreaOf(f, p, s)));
        }
    }
}
