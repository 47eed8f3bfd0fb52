#pragma once
// The open and save dialogs, each starting in a remembered folder and, when a
// file was chosen, remembering the chosen file's folder for the next dialog
// of the same kind. Cancel returns nothing and changes nothing.
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

class QWidget;

namespace corvane::ui {

// A name filter for files ending in one of `extensions` ("jpg", "png" …) in
// either letter case: "label (*.jpg *.JPG …)".
QString name_filter(const QString& label, const QStringList& extensions);

// One existing file.
std::optional<QString> choose_file_to_open(QWidget* owner, const QString& title, const QStringList& filters,
                                           std::string& folder);

// One or more existing files, as absolute paths.
std::optional<QStringList> choose_files_to_open(QWidget* owner, const QString& title,
                                                const QStringList& filters, std::string& folder);

// A file name to write, in an existing folder. `defaultSuffix` ("mp4",
// "dat") is appended to a name typed without it, and a file of the completed
// name is replaced only when the user says so.
std::optional<QString> choose_file_to_save(QWidget* owner, const QString& title, const QStringList& filters,
                                           const QString& defaultSuffix, const QString& proposedName,
                                           std::string& folder);

}  // namespace corvane::ui
