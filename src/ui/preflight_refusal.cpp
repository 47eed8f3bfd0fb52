/*
 * Shows why a preflight check refused, with the kind of box and the focus move chosen by which
 * check refused.
 */
#include "ui/preflight_refusal.h"

#include "ui/message_box.h"

namespace corvane::ui {

void show_preflight_refusal(QWidget* owner, const Preflight& checked, const RefusalFocus& focus) {
    // The refusal is dereferenced without a test, so checked must hold one.
    const Error& refusal = *checked.refusal;
    const QString text = QString::fromStdString(refusal.message);
    switch (checked.refusedBy) {
        case PreflightCheck::VideoSize:
            show_warning(owner, text);
            focus.videoSizeList();
            break;
        case PreflightCheck::Logo:
            // A logo refusal gets a caption picked by its error kind and a warning box, and moves
            // no focus.
            show_message(owner, {QString::fromUtf8(logo_message_caption(refusal.kind)), text, QMessageBox::Warning,
                                 QMessageBox::Ok});
            break;
        case PreflightCheck::Music:
            show_warning(owner, text);
            // A negative musicRow means there is no row to select.
            if (checked.musicRow >= 0) focus.musicRow(checked.musicRow);
            break;
        // A pictures refusal shows as an error, not a warning, and moves no focus.
        case PreflightCheck::Pictures: show_error(owner, text); break;
    }
}

}  // namespace corvane::ui
