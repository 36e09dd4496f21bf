/*
 * Offers five coordinate systems as radio buttons in a modal dialog and hands back the one picked.
 * Each click writes a number to Tag and Chosen translates that number, so the answer comes from
 * Tag and not from the checked state of the buttons.
 */
#include "lib/ovmap/MapPickCoordSystem.h"

#include "lib/ovmap/MapDialogFrame.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Only mcNZMG changes the opening state; for other values of System the dialog starts on WGS84
// with Tag 20. With mcNZMG the choice is narrowed to NZMG and WGS84.
TMapPickCoordSystemForm::TMapPickCoordSystemForm(TMapCoordSystem System, QWidget *Parent) : QDialog(Parent)
{
    auto *grids = new QGroupBox(QStringLiteral("Grid Systems - Expressed as Eastings && Northings in Metres"), this);
    auto *geographic = new QGroupBox(QStringLiteral("Geographic Systems - Expressed as Longitude && Latitude"), this);
    rbAMG84 = new QRadioButton(QStringLiteral("AMG84"), grids);
    rbMGA94 = new QRadioButton(QStringLiteral("MGA94"), grids);
    rbNZMG = new QRadioButton(QStringLiteral("NZMG"), grids);
    rbWGS84 = new QRadioButton(QStringLiteral("WGS84   (Recommended)"), geographic);
    rbGDA94 = new QRadioButton(QStringLiteral("GDA94"), geographic);
    auto *g1 = new QVBoxLayout(grids);
    for (QRadioButton *b : {rbAMG84, rbMGA94, rbNZMG})
        g1->addWidget(b);
    auto *g2 = new QVBoxLayout(geographic);
    for (QRadioButton *b : {rbWGS84, rbGDA94})
        g2->addWidget(b);
    const auto bold = [](QRadioButton *B, bool On) {
        QFont f = B->font();
        f.setBold(On);
        B->setFont(f);
    };
    bold(rbWGS84, true);
    rbWGS84->setChecked(true);
    if (System == mcNZMG) {
        rbNZMG->setText(QStringLiteral("NZMG (Recommended)"));
        rbNZMG->setChecked(true);
        bold(rbNZMG, true);
        rbWGS84->setText(QStringLiteral("WGS84"));
        bold(rbWGS84, false);
        for (QRadioButton *b : {rbAMG84, rbMGA94, rbGDA94})
            b->setEnabled(false);
        // setChecked emits no clicked signal, so Tag has to be set by hand. Without this, OK
        // without a click would return WGS84.
        Tag = 12;
    }
    // Must agree with the cases in Chosen: a click on MGA94 stores 11, which comes back as
    // mcMGA94. The lambda copies the number, as the loop variable is gone by the time of the
    // click.
    const std::pair<QRadioButton *, int> tags[] = {{rbAMG84, 10}, {rbMGA94, 11}, {rbNZMG, 12}, {rbWGS84, 20}, {rbGDA94, 21}};
    for (const auto &[button, tag] : tags)
        connect(button, &QRadioButton::clicked, this, [this, t = tag] { Tag = t; });
    auto *body = new QVBoxLayout;
    body->addWidget(grids);
    body->addWidget(geographic);
    const MapDialogFrame::TButtons buttons = MapDialogFrame::Build(
        this, QStringLiteral("Pick Coord System"), QStringLiteral("Coordinate System Selection"), body, 0);
    connect(buttons.OK, &QPushButton::clicked, this, &QDialog::accept);
    // Names a scripted run gives its steps to.
    setObjectName(QStringLiteral("MapPickCoordSystemForm"));
    buttons.OK->setObjectName(QStringLiteral("btnOK"));
    const std::pair<QRadioButton *, const char *> names[] = {
        {rbAMG84, "rbAMG84"}, {rbMGA94, "rbMGA94"}, {rbNZMG, "rbNZMG"}, {rbWGS84, "rbWGS84"}, {rbGDA94, "rbGDA94"}};
    for (const auto &[button, name] : names)
        button->setObjectName(QLatin1String(name));
}

// 21 has no case of its own and is covered by the default.
TMapCoordSystem TMapPickCoordSystemForm::Chosen() const
{
    switch (Tag) {
    case 10: return mcAMG84;
    case 11: return mcMGA94;
    case 12: return mcNZMG;
    case 20: return mcWGS84;
    default: return mcGDA94;
    }
}

namespace MapPickCoordSystem {

// On Cancel the caller's CoordSystem is left as it was.
bool ShowCoordSystemSelectDlg(TMapCoordSystem &CoordSystem)
{
    TMapPickCoordSystemForm form(CoordSystem);
    if (form.exec() != QDialog::Accepted)
        return false;
    CoordSystem = form.Chosen();
    return true;
}

} // namespace MapPickCoordSystem
