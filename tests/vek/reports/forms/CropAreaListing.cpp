/*
 * Lays out a printed listing of cropped areas, one row per paddock and season, grouped by farm and
 * then paddock. The constructor sets the query, fills the bands with three small helpers for
 * captions, fields and totals, and last hands the form to the caller's Design.
 */
#include "tests/vek/reports/forms/CropAreaListing.h"

TCropAreaListing::TCropAreaListing(const std::function<void(TCropAreaListing &)> &Design)
    : T_StdListingForm(QStringLiteral("Cropped Areas by Paddock"))
{
    Qry->SetDatabaseName(QStringLiteral("VekLocal"));
    // The group bands break when Farm or Pdk changes from one row to the next, so the rows must
    // come sorted by them, or a group would print more than once. The inner join leaves out areas
    // whose PdkID has no paddock.
    Qry->SetSQL(QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], CropStats.Area FROM "
                               "CropStats INNER JOIN PaddockList ON PaddockList.PdkID = CropStats.PdkID "
                               "ORDER BY PaddockList.Farm, PaddockList.Pdk, CropStats.[Year]"));
    // A fixed time keeps the printed date the same on every run.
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
        // Keeps the given width, so right-justified figures line up: left 250 plus 100 puts the
        // edge at 350, as for the totals below.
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
        // With reset the sum starts again from zero after printing, otherwise it carries on.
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
    text(Details, QStringLiteral("txtArea"), QStringLiteral("Area"), 250, 100, QStringLiteral("#,##0.0"),
         taRightJustify);
    QRLabel21->SetLeft(20);
    PaddockTotal = total(PdkFooter, QStringLiteral("PaddockTotal"), QStringLiteral("Sum(Area)"), 250, true);
    // For paddocks of 10 and 5 ha, RunningTotal prints 10.0 then 15.0, while PaddockTotal prints
    // 10.0 then 5.0.
    RunningTotal = total(PdkFooter, QStringLiteral("RunningTotal"), QStringLiteral("Sum(Area)"), 370, false);
    FarmTotal = total(Footer, QStringLiteral("FarmTotal"), QStringLiteral("Sum(Area)"), 250, true);
    GrandTotal = total(Summary, QStringLiteral("GrandTotal"), QStringLiteral("Sum(Area)"), 250, false);
    RowCount = total(Summary, QStringLiteral("RowCount"), QStringLiteral("COUNT"), 370, false);
    // Replaces the helper's one-decimal mask: 12 prints as "12 rows".
    RowCount->SetMask(QStringLiteral("0 \"rows\""));
    // Runs last, so Design can change anything set above; an empty function is skipped, as calling
    // it would throw.
    if (Design)
        Design(*this);
}
