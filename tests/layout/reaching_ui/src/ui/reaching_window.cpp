// A window that reaches past the engine; the layout check must refuse it.
#include <QWidget>

#include "engine/engine.h"
#include "ui/main_window.h"
#include "image/image.h"
