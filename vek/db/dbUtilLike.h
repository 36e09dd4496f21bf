#pragma once
// LIKE patterns built from text a user typed.

#include <QString>

namespace dbUtil {

// The text made part of a LIKE pattern: its wildcard characters (* % ? # and [) match only themselves. Quote the
// whole pattern afterwards.
QString LikeLiteral(const QString &Text);

} // namespace dbUtil
