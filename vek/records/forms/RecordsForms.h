#pragma once
// The paddock records' screens library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace RecordsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Registers the diary's screen through Register and fills what the lower libraries ask of these screens: the
// diary's cropping rights and its season costs, and the season view's hand-over to the diary.
void Register(const TScreenRegistrar &Register);

} // namespace RecordsForms
