/*
 * Reads drag-and-drop data: any URLs count as possible files, and only the local-file URLs become
 * paths, in their order.
 */
#include "ui/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace corvane::ui {

bool may_hold_files(const QMimeData* data) { return data->hasUrls(); }

QStringList dropped_local_files(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace corvane::ui
