/*
 * Builds the wizard page for opening gates, entirely in its constructor: two boxes of instructions
 * on the left, and on the right a tab with a farm box, a mob outline and a check box. Everything
 * sits in a TovWizardPanel, and the page answers the wizard through two hooks set on that panel,
 * one for Finish and one for the focus. Each widget is given a Qt parent, so destroying the page
 * frees them all.
 */
#include "vek/lswizard/OpenGatesPage.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/widgets/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TOpenGatesFrm::TOpenGatesFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("OpenGatesFrm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(ovWizardPanel1);
    auto *main = new QHBoxLayout(ovWizardPanel1);

    PageControl1 = new QTabWidget(ovWizardPanel1);
    auto *tab = new QWidget(PageControl1);
    PageControl1->addTab(tab, QStringLiteral("Paddocks And Mobs"));
    auto *t = new QVBoxLayout(tab);
    auto *farmRow = new QHBoxLayout;
    auto *farmLabel = new QLabel(QStringLiteral("Farm "), tab);
    farmLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbFromFarm = new QComboBox(tab);
    cbFromFarm->setObjectName(QStringLiteral("cbFromFarm"));
    farmRow->addWidget(farmLabel);
    farmRow->addWidget(cbFromFarm, 1);
    t->addLayout(farmRow);
    moMobCodes = new TMultiOutline(tab);
    moMobCodes->setObjectName(QStringLiteral("moMobCodes"));
    // The escaped literal is a single backslash, which the outline takes as its item separator.
    moMobCodes->ItemSeparator = QStringLiteral("\\");
    moMobCodes->KeepOutlineExpanded(false);
    moMobCodes->SetOutlineOptions(ooDrawTreeRoot | ooDrawFocusRect | ooAlwaysShowHighlight);
    moMobCodes->MultiNodeHilight = hsSilver;
    t->addWidget(moMobCodes, 1);
    cbExpanded = new QCheckBox(QStringLiteral("Expanded"), tab);
    cbExpanded->setChecked(true);
    t->addWidget(cbExpanded);
    auto *side = new QVBoxLayout;
    auto *step1 = new QGroupBox(QStringLiteral("Step 1"), ovWizardPanel1);
    auto *s1 = new QVBoxLayout(step1);
    lblStep1 = new QLabel(QStringLiteral("Please select one or more paddocks from the list on the right hand side, and "
                                         "then press \"Open Gates\""),
                          step1);
    lblStep1->setWordWrap(true);
    s1->addWidget(lblStep1);
    side->addWidget(step1);
    auto *step2 = new QGroupBox(QStringLiteral("Step 2"), ovWizardPanel1);
    auto *s2 = new QVBoxLayout(step2);
    lblStep2 = new QLabel(QStringLiteral("This option allows you to open gates between  2 or more paddocks. The "
                                         "paddocks don't have to be adjacent. The stock within the selected paddocks, "
                                         "will be even distributed over the selected paddocks."),
                          step2);
    lblStep2->setWordWrap(true);
    s2->addWidget(lblStep2);
    Button1 = new QPushButton(QStringLiteral("Open Gates"), step2);
    Button1->setObjectName(QStringLiteral("Button1"));
    s2->addWidget(Button1);
    side->addWidget(step2);
    // The stretch takes up the spare height, so the two step boxes stay at the top at their
    // natural size.
    side->addStretch();
    // The steps speak of the list on the right hand side.
    main->addLayout(side, 1);
    // Added after the steps and with the same stretch factor of 1, so the tab lies on the right
    // and both halves share the spare width equally.
    main->addWidget(PageControl1, 1);

    // Finish is allowed unconditionally: no choice on the page is checked first.
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) { CanFinish = true; };
    // Focus goes to the farm box each time the panel is activated, not once at construction, when
    // the page is not yet on screen.
    ovWizardPanel1->OnActivate = [this](QObject *) { Global::TrySetFocus(cbFromFarm); };
}
