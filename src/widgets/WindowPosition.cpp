#include "widgets/WindowPosition.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>

namespace agendix::widgets {
namespace {

// A saved coordinate: an optionally signed decimal number with blanks around it; anything else,
// a blank value included, is no value.
std::optional<int> coordinate(const store::IniDocument& document, std::string_view section,
                              std::string_view key) {
    const std::optional<std::string> text = document.value(section, key);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = QString::fromStdString(*text).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A top-level window whose title strip lies on no screen goes to the primary screen's corner.
QRect ontoScreen(QRect place) {
    const QRect titleStrip(place.x(), place.y(), std::max(place.width(), 1), 20);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(titleStrip)) {
            return place;
        }
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        place.moveTopLeft(primary->availableGeometry().topLeft());
    }
    return place;
}

// Every screen's available area together.
QRect desktopArea() {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens()) {
        area |= screen->availableGeometry();
    }
    return area;
}

// The place moved (and made smaller when it must) to lie wholly inside `room`.
QRect inside(QRect place, const QRect& room) {
    place.setSize(place.size().boundedTo(room.size()));
    if (place.right() > room.right()) {
        place.moveRight(room.right());
    }
    if (place.bottom() > room.bottom()) {
        place.moveBottom(room.bottom());
    }
    if (place.left() < room.left()) {
        place.moveLeft(room.left());
    }
    if (place.top() < room.top()) {
        place.moveTop(room.top());
    }
    return place;
}

// Saved coordinates beyond this lie on no screen whatever; holding them here keeps the rectangle's
// arithmetic (right = x + width - 1) inside an int.
constexpr int kFarAway = 1 << 24;

}  // namespace

void saveWindowPosition(QWidget& window, const store::IniFile& file, std::string_view section) {
    if (window.isMinimized()) {
        return;
    }
    const bool maximized = window.isMaximized();
    QRect place = window.geometry();
    if (maximized) {
        if (window.isWindow() && window.normalGeometry().isValid()) {
            place = window.normalGeometry();
        } else {
            window.showNormal();
            place = window.geometry();
        }
    }
    file.write(section, {
                            {"Maximize", maximized ? "Yes" : "No"},
                            {"XPosit", std::to_string(place.x())},
                            {"YPosit", std::to_string(place.y())},
                            {"Width", std::to_string(place.width())},
                            {"Height", std::to_string(place.height())},
                        });
}

void restoreWindowPosition(QWidget& window, const store::IniFile& file, std::string_view section) {
    const store::IniDocument document = file.load();
    const std::optional<int> x = coordinate(document, section, "XPosit");
    const std::optional<int> y = coordinate(document, section, "YPosit");
    // An "XPosit" of 0 means that no place was saved, as the position file has always meant it.
    if (!x || *x == 0) {
        return;
    }
    if (!window.isMaximized() && y && *y != 0) {
        QRect place = window.geometry();
        const std::optional<int> width = coordinate(document, section, "Width");
        const std::optional<int> height = coordinate(document, section, "Height");
        const bool resizable = window.minimumSize() != window.maximumSize();
        if (resizable && width && height && *width > 0 && *height > 0) {
            // A file edited by hand (or damaged) may ask for any size; a window larger than the
            // screens shows nothing more, and a huge one takes seconds and gigabytes to appear.
            const QRect desktop = desktopArea();
            place.setSize(desktop.isEmpty() ? QSize(*width, *height)
                                            : QSize(std::min(*width, desktop.width()),
                                                    std::min(*height, desktop.height())));
        }
        place.moveTopLeft(QPoint(std::clamp(*x, -kFarAway, kFarAway), std::clamp(*y, -kFarAway, kFarAway)));
        if (window.isWindow()) {
            place = ontoScreen(place);
        }
        window.setGeometry(place);
    }
    const std::optional<std::string> maximize = document.value(section, "Maximize");
    const bool wanted = maximize && QString::fromStdString(*maximize).compare(
                                        QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(wanted ? (state | Qt::WindowMaximized) : (state & ~Qt::WindowMaximized));
}

void placeInArea(QMdiSubWindow& window) {
    QMdiArea* area = window.mdiArea();
    if (area == nullptr || !area->isVisible() || window.isMaximized() || window.isMinimized()) {
        return;
    }
    const QRect room = area->viewport()->rect();
    if (room.isEmpty()) {
        return;
    }
    QRect place = inside(window.geometry(), room);
    const int step =
        std::max(1, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    const QList<QMdiSubWindow*> others = area->subWindowList();
    const auto taken = [&](const QPoint& corner) {
        return std::any_of(others.begin(), others.end(), [&](QMdiSubWindow* other) {
            return other != &window && other->isVisible() && other->pos() == corner;
        });
    };
    for (int tries = 0; tries < others.size() && taken(place.topLeft()); ++tries) {
        place.translate(step, step);
        if (!room.contains(place)) {
            place.moveTopLeft(room.topLeft());  // the steps have run out of room: start again
        }
    }
    window.setGeometry(inside(place, room));
}

void placeOnScreen(QWidget& window) {
    // The frame the window manager draws around the window counts: its title bar and borders
    // must not go under a panel either. Before the window is first shown its frame is not known
    // yet; a title bar and thin borders are reckoned with then.
    const QRect client = window.geometry();
    QMargins margins(client.left() - window.frameGeometry().left(),
                     client.top() - window.frameGeometry().top(),
                     window.frameGeometry().right() - client.right(),
                     window.frameGeometry().bottom() - client.bottom());
    if (margins.isNull() && !window.isVisible()) {
        const int border = 4;
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        margins = QMargins(border, title + border, border, border);
    }
    const QRect frame = client.marginsAdded(margins);
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    window.setGeometry(inside(frame, screen->availableGeometry()).marginsRemoved(margins));
}

}  // namespace agendix::widgets
