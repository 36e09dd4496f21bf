// The page's side of the area map, kept apart from AreaMapView.cpp: the page's grid header and the map view's
// header declare clashing names.
#include "vek/paddocks/forms/AreaMapTab.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/paddocks/AreaPanel.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "vek/paddocks/forms/MapAreaDialogs.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/DataEntryMap.h"
#include "vek/records/PadWizGlobals.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace AreaMapView {

TSelectableInputs InputsOf(TAreaPanelForm *Page, TAreaList &Crops)
{
    TSelectableInputs in;
    in.SelectCrops = Page->cbMapObjectSelectionMode->isChecked();
    in.CroppedColumn = Page->ShowCropAreaColumn;
    in.SeedingJob = Page->IsSeedingJob();
    in.EditingSeeding = Page->IsEditingSeedingJob();
    in.EditMode = WizardData().EditMode;
    Page->GetActiveAreaInfoList(Crops, true);
    in.Crops = &Crops;
    return in;
}

} // namespace AreaMapView

TAreaMapTab::TAreaMapTab(TAreaPanelForm *Page) : QObject(Page), FPage(Page)
{
    setObjectName(QStringLiteral("AreaMapTab"));
    QWidget *tab = Page->tbsMap;
    auto *layout = qobject_cast<QBoxLayout *>(tab->layout());
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("View:"), tab));
    FViews = new QComboBox(tab);
    FViews->setObjectName(QStringLiteral("cbMapViews"));
    FViews->setToolTip(QStringLiteral("Default view to display"));
    bar->addWidget(FViews, 1);
    const auto button = [tab, bar](const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, tab);
        b->setObjectName(QLatin1String(Name));
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    FZoomIn = button("btZoomIn", QStringLiteral("Zoom In"));
    FZoomOut = button("btZoomOut", QStringLiteral("Zoom Out"));
    FZoomAll = button("btZoomAll", QStringLiteral("Reset View"));
    FConfig = button("btConfig", QStringLiteral("Config"));
    FConfig->setEnabled(true);
    FHost = new TAreaMapHost(tab);
    FHost->hide();
    FHost->OnClick = [Page](int ObjectID, double ObjectArea) { Page->MapViewObjectClick(ObjectID, ObjectArea); };
    auto *legend = new QHBoxLayout;
    auto *legendLabel = new QLabel(QStringLiteral("Legend :"), tab);
    legendLabel->setObjectName(QStringLiteral("lblLegend"));
    legend->addWidget(legendLabel);
    FLegend = new TAreaMapLegend(&FHost->Colours(), tab);
    FLegend->OnClick = [this] { ConfigClick(); };
    legend->addWidget(FLegend, 1);
    if (layout) {
        layout->insertLayout(1, bar);
        layout->addWidget(FHost, 1);
        layout->addLayout(legend);
    }
    connect(FViews, &QComboBox::activated, this, [this](int Index) { ViewChosen(Index); });
    connect(FZoomIn, &QPushButton::clicked, this, [this] { FHost->Zoom(-25); });
    connect(FZoomOut, &QPushButton::clicked, this, [this] { FHost->Zoom(25); });
    connect(FZoomAll, &QPushButton::clicked, this, [this] {
        FHost->ZoomReset();
        UpdateSelectableMapObjects(false);
    });
    connect(FConfig, &QPushButton::clicked, this, [this] { ConfigClick(); });
    connect(Page->pgMethod, &QTabWidget::currentChanged, this, [this] {
        if (FPage->pgMethod->currentWidget() == FPage->tbsMap)
            CreateMapView(true);
    });
    connect(Page->cbMapObjectSelectionMode, &QCheckBox::clicked, this, [this] {
        if (FHost->View())
            UpdateSelectableMapObjects(false);
    });
}

TAreaMapTab *TAreaMapTab::Of(TAreaPanelForm *Page)
{
    return Page ? Page->findChild<TAreaMapTab *>(QStringLiteral("AreaMapTab"), Qt::FindDirectChildrenOnly) : nullptr;
}

void TAreaMapTab::CreateMapView(bool UpdateSelectable)
{
    if (FPage->Loading)
        return;
    const int viewID = ConfigFiler::GetConfigInteger(3, QStringLiteral("WizMapView"), -1);
    try {
        if (FViews->count() == 0)
            AreaMapView::FillMapViews(FViews, viewID);
        FViews->setCurrentIndex(std::max(0, FViews->findData(viewID)));
        FPage->lblNoMapView->setVisible(FViews->count() == 0 || viewID <= 0);
        if (viewID <= 0)
            return;
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        const bool mapping = UserCaps::UserIsAdmin() || UserCaps::Permissions()->Mapping->Write();
        const bool hasMap = FHost->LoadView(viewID, !mapping);
        FLegend->update();
        FHost->show();
        for (QPushButton *b : {FZoomIn, FZoomOut, FZoomAll})
            b->setEnabled(hasMap);
        if (!hasMap)
            return;
        PadGlobals::CheckDataEntryMap();
        if (UpdateSelectable)
            UpdateSelectableMapObjects(false);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.CreateMapView()"));
    }
}

void TAreaMapTab::UpdateSelectableMapObjects(bool ReloadView)
{
    if (FPage->Loading || !FHost->View())
        return;
    TAreaList crops;
    const auto borrowed = qScopeGuard([&crops] { crops.Clear(); });
    AreaMapView::UpdateSelectableMapObjects(FHost->View(), AreaMapView::InputsOf(FPage, crops), ReloadView);
}

void TAreaMapTab::ViewChosen(int Index)
{
    const int viewID = FViews->itemData(Index).toInt();
    if (viewID <= 0)
        return;
    ConfigFiler::SetConfigInteger(3, QStringLiteral("WizMapView"), viewID);
    CreateMapView(true);
}

void TAreaMapTab::ConfigClick()
{
    if (!MapAreaDialogs::ShowMapAreaConfigDialog(FHost->Colours()))
        return;
    AreaMapColours::SaveAreaMapColours(FHost->Colours());
    FHost->ApplyColours();
    FLegend->update();
}

namespace AreaMapTab {

void Register()
{
    AreaPanel::SetMapTabHook([](TAreaPanelForm *Page) { new TAreaMapTab(Page); });
}

} // namespace AreaMapTab
