#include "ui/desktop_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <string>
#include <string_view>

namespace corvane::ui {

namespace {

// The catalogue's contexts are the bare class names lupdate finds: it reads
// "namespace corvane::ui {" as no namespace at all. tr() asks with the
// qualified name, which is found here without the program's namespace.
class DesktopTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        constexpr std::string_view OWN_NAMESPACE = "corvane::ui::";
        std::string_view name = context ? context : "";
        if (name.starts_with(OWN_NAMESPACE)) name.remove_prefix(OWN_NAMESPACE.size());
        return QTranslator::translate(std::string(name).c_str(), source, disambiguation, n);
    }
};

struct Translators {
    QPointer<QTranslator> program;
    QPointer<QTranslator> qt;
};

Translators& installed() {
    static Translators translators;
    return translators;
}

// A translator of `name` from `folder`, installed in the application, or
// null when the catalogue is not there.
QTranslator* load_translator(const QString& name, const QString& folder) {
    auto* translator = new DesktopTranslator(QCoreApplication::instance());
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) return translator;
    delete translator;
    return nullptr;
}

}  // namespace

void install_language(Language language) {
    use_program_language(language);
    Translators& translators = installed();
    delete translators.program;
    delete translators.qt;
    const QString code = QString::fromLatin1(language_code(language));
    // Chinese is the language of the program's own texts: no catalogue.
    if (language != Language::Chinese)
        translators.program =
            load_translator(QStringLiteral("corvane_") + code, QString::fromStdString(desktop_catalogue_dir()));
    translators.qt =
        load_translator(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QLocale::setDefault(QLocale(language == Language::English ? QLocale::English : QLocale::Chinese,
                                language == Language::English ? QLocale::UnitedKingdom : QLocale::China));
}

}  // namespace corvane::ui
