#pragma once
// The "Unexpected Error Report": the error trap's lines for technical support, one printed line per text line,
// previewed (and printed from the preview) through the report engine.

#include "platform/report/QuickRpt.h"

#include <QStringList>

class TVEKErrorLog : public TQuickRep {
public:
    TVEKErrorLog();

    // Copies the lines; the report prints every line but the last two.
    void SetLines(const QStringList &Lines) { FLines = Lines; }
    const QStringList &Lines() const { return FLines; }
    TQRLabel *Line() const { return FLine; }

private:
    QStringList FLines;
    int FIndex = 0;
    TQRBand *FDetail;
    TQRLabel *FLine;

    // Asks for the next record: the label takes the line at the index; more follow while the index stays below
    // the line count - 1, so the last two lines never print. Every preparation starts again at line 0.
    bool NeedData();
};
