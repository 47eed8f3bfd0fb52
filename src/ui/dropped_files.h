#pragma once
// Files dragged onto a window: only local files are taken.
#include <QStringList>

class QMimeData;

namespace corvane::ui {

// Whether the drag carries addresses that may be files.
bool may_hold_files(const QMimeData* data);

// The local files among the dropped addresses, in their order.
QStringList dropped_local_files(const QMimeData* data);

}  // namespace corvane::ui
