#include "ui/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

#include "ui/message_box.h"

namespace corvane::ui {

namespace {

enum class Kind { open_one, open_many, save };

constexpr QSize FILE_DIALOG_SIZE{760, 460};

// Qt's own dialog gives its detail columns fixed widths, too narrow for some
// type names ("JPEG image"): they follow each folder's contents once it is
// read. A desktop's dialog has no such view and is left as it is.
void fit_detail_columns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    auto* files = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (!files) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->model()->columnCount(); ++column) view->resizeColumnToContents(column);
    });
}

// The desktop's own dialog where it offers one (Qt picks it), else Qt's.
std::optional<QStringList> run_file_dialog(QWidget* owner, Kind kind, const QString& title,
                                           const QStringList& filters, const QString& defaultSuffix,
                                           const QString& proposedName, std::string& folder) {
    QFileDialog dialog(owner, title, QString::fromStdString(folder));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(filters);
    // Wide enough that the detail view's columns, the date last, show in full.
    dialog.resize(dialog.sizeHint().expandedTo(FILE_DIALOG_SIZE));
    fit_detail_columns(dialog);
    if (kind == Kind::save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
        if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(kind == Kind::open_many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QStringList chosen;
    for (const QString& file : dialog.selectedFiles()) chosen << QFileInfo(file).absoluteFilePath();
    folder = QFileInfo(chosen.first()).absolutePath().toStdString();
    return chosen;
}

// A desktop's dialog may hand back a typed name without the suffix, having
// asked about replacing only the file of that bare name: the completed name
// is asked about here, so that no file is replaced unasked.
std::optional<QString> with_suffix_confirmed(QWidget* owner, const QString& title, QString chosen,
                                             const QString& suffix) {
    const QString ending = QLatin1Char('.') + suffix;
    if (suffix.isEmpty() || chosen.endsWith(ending, Qt::CaseInsensitive)) return chosen;
    chosen += ending;
    if (QFileInfo::exists(chosen) &&
        ask_yes_no(owner, title, QCoreApplication::translate("FileDialogs", "%1 已存在。\n要替换它吗？").arg(QFileInfo(chosen).fileName()),
                   QMessageBox::Warning) != Answer::Yes)
        return std::nullopt;
    return chosen;
}

}  // namespace

QString name_filter(const QString& label, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension.toLower() << QStringLiteral("*.") + extension.toUpper();
    return label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> choose_file_to_open(QWidget* owner, const QString& title, const QStringList& filters,
                                           std::string& folder) {
    auto chosen = run_file_dialog(owner, Kind::open_one, title, filters, {}, {}, folder);
    if (!chosen) return std::nullopt;
    return chosen->first();
}

std::optional<QStringList> choose_files_to_open(QWidget* owner, const QString& title,
                                                const QStringList& filters, std::string& folder) {
    return run_file_dialog(owner, Kind::open_many, title, filters, {}, {}, folder);
}

std::optional<QString> choose_file_to_save(QWidget* owner, const QString& title, const QStringList& filters,
                                           const QString& defaultSuffix, const QString& proposedName,
                                           std::string& folder) {
    auto chosen = run_file_dialog(owner, Kind::save, title, filters, defaultSuffix, proposedName, folder);
    if (!chosen) return std::nullopt;
    return with_suffix_confirmed(owner, title, chosen->first(), defaultSuffix);
}

}  // namespace corvane::ui
