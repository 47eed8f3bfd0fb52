/*
 * Builds a launcher entry and writes it into a desktop folder. write_desktop_shortcut first saves
 * the program's icon as a PNG in the application data folder, leaving Icon= empty when that fails.
 * It then writes the text from desktop_entry_text through a QSaveFile and marks the file
 * executable for its owner. Every value is escaped by entry_value. The program path is first
 * quoted by exec_argument, so an Exec value is escaped twice, once as an argument and once as a
 * value.
 */
#include "ui/desktop_shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "ui/toolbar_icons.h"

namespace corvane::ui {

namespace {

// A value of a launcher file: backslashes and line breaks escaped.
QString entry_value(QString text) {
    // Backslashes are doubled first, so the backslashes added for line breaks are not doubled
    // again: a real line break becomes the two characters \n.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// One argument of an Exec line: quoted, with the characters the launcher
// format reserves inside quotes escaped, and '%' doubled.
QString exec_argument(QString argument) {
    QString quoted;
    for (QChar c : argument) {
        // For example /home/a$b/x becomes "/home/a\$b/x" here, and entry_value then doubles that
        // backslash in the file.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // '%' starts the launcher's field codes, so a literal one is doubled: "50%" becomes
        // "50%%".
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    // The surrounding quotes keep a path with spaces as one argument.
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString desktop_entry_text(const QString& programPath, const QString& iconPath) {
    // Path= is the program's own folder, so the program starts with that folder as its working
    // directory.
    const QString folder = QFileInfo(programPath).absolutePath();
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=%1\nComment=\nExec=%2\nPath=%3\n"
                          "Icon=%4\nTerminal=false\nCategories=AudioVideo;Video;\n")
        .arg(entry_value(QString::fromUtf8(SHORTCUT_NAME)), entry_value(exec_argument(programPath)),
             entry_value(folder), entry_value(iconPath));
}

Status write_desktop_shortcut(const std::string& desktopDir) {
    // An empty folder name is refused as NotFound before any file is written.
    if (desktopDir.empty()) return Error{ErrorKind::NotFound, "no desktop folder"};
    const QString iconFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString iconPath = QDir(iconFolder).filePath(QStringLiteral("corvane.png"));
    // mkpath also succeeds when the folder already exists. If it fails, the icon is not rendered
    // at all.
    if (!QDir().mkpath(iconFolder) || !tool_icon(ToolIcon::Program).pixmap(32, 32).save(iconPath))
        iconPath.clear();  // the launcher still works without its picture

    const QString path =
        QDir(QString::fromStdString(desktopDir)).filePath(QString::fromUtf8(SHORTCUT_NAME) + QStringLiteral(".desktop"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier launcher as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Error{ErrorKind::Io, file.errorString().toStdString()};
    file.write(desktop_entry_text(QCoreApplication::applicationFilePath(), iconPath).toUtf8());
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (!file.commit()) return Error{ErrorKind::Io, file.errorString().toStdString()};
    // The executable flags are set on the open file and again by name on the committed path.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return {};
}

}  // namespace corvane::ui
