/*
 * Lays out the error report and feeds it its lines. The constructor builds the title, footer and
 * detail bands and sets two hooks: BeforePrint puts the index back to 0, and BandWriter prints the
 * detail band for as long as NeedData answers true. FLine is the one label that carries each text
 * line in turn.
 */
#include "vek/shell/qrep_ErrorLog.h"

TVEKErrorLog::TVEKErrorLog() : TQuickRep(QStringLiteral("VEKErrorLog"))
{
    SetReportTitle(QStringLiteral("Unexpected Error Report"));
    auto *title = new TQRBand(this, rbTitle, QStringLiteral("TitleBand"));
    title->SetHeight(40);
    auto *caption = new TQRLabel(title, QStringLiteral("Title"));
    caption->SetCaption(QStringLiteral("VEK Unexpected Error Report"));
    QFont big(QStringLiteral("Arial"), 14);
    big.setBold(true);
    caption->SetFont(big);
    caption->SetLeft(7);

    auto *footer = new TQRBand(this, rbPageFooter, QStringLiteral("PageFooterBand"));
    footer->SetHeight(24);
    auto *date = new TQRSysData(footer, QStringLiteral("PrintDate"));
    date->SetData(qrsDate);
    date->SetLeft(7);
    auto *page = new TQRSysData(footer, QStringLiteral("PageNo"));
    page->SetData(qrsPageNumber);
    page->SetPrefix(QStringLiteral("Page "));
    page->SetLeft(640);

    FDetail = new TQRBand(this, rbDetail, QStringLiteral("DetailBand"));
    FDetail->SetHeight(18);
    FLine = new TQRLabel(FDetail, QStringLiteral("Line"));
    FLine->SetAutoSize(false);
    FLine->SetBounds(7, 0, 705, 17);
    // Word wrap and stretching work together: a line wider than the label's 705 wraps and the
    // label grows downwards.
    FLine->SetWordWrap(true);
    FLine->SetAutoStretch(true);
    FLine->SetFont(QFont(QStringLiteral("Arial"), 10));

    BeforePrint = [this](TQuickRep *, bool &) { FIndex = 0; };
    BandWriter = [this](TQuickRep *) {
        while (NeedData())
            PrintBand(FDetail);
    };
}

bool TVEKErrorLog::NeedData()
{
    if (FIndex >= FLines.size())
        return false;
    FLine->SetCaption(FLines.at(FIndex));
    ++FIndex;
    return FIndex < FLines.size() - 1;
}
