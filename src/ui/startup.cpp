#include "ui/startup.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "ui/main_window.h"

namespace corvane::ui {

int animation_chooser_rows(int screenHeight) {
    struct Exact {
        int height;
        int rows;
    };
    static constexpr Exact EXACT[] = {{768, 30}, {800, 31}, {900, 34}, {960, 36}, {1024, 38}, {1080, 39}};
    for (const Exact& exact : EXACT)
        if (screenHeight == exact.height) return exact.rows;
    if (screenHeight > 1080) return 40;
    if (screenHeight > 768) return 33;
    return 22;
}

QFont interface_font(Language language) {
    // The face the layout was made for, then free faces that stand in for it.
    // Its Latin letters are typewriter-like: English texts get a sans face
    // whose letters are as narrow, with a Chinese fallback for user content.
    static const QString FACE = QStringLiteral("宋体");
    static const QString LATIN_FACE = QStringLiteral("WenQuanYi Micro Hei");
    QFont::insertSubstitutions(FACE, {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(LATIN_FACE, {QStringLiteral("DejaVu Sans"), FACE});
    QFont font(language == Language::English ? LATIN_FACE : FACE);
    font.setWeight(QFont::Normal);
    // The layout's controls are sized for 12-pixel text; a pixel size keeps
    // it so on screens of more than 96 dots per inch too.
    font.setPixelSize(12);
    return font;
}

ScreenFacts screen_facts() {
    ScreenFacts facts;
    if (QScreen* screen = QGuiApplication::primaryScreen()) facts.dpi = static_cast<int>(screen->logicalDotsPerInchX());
    facts.scrollBarHeight = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return facts;
}

int screen_height() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

}  // namespace corvane::ui
