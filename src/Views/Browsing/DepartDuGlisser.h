// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class Photo;
class QDrag;
class QPixmap;
class QWidget;

// The drag of photo files out of the grid: the files' URLs, the internal drag text naming the
// photos (which the application's own drop targets read), and a pile of up to five thumbnails.
// Other applications are offered a copy only. The drag's start is kept process-wide
// (glisserDepuis) until it ends, when pictavoFinDuGlisser is posted. Main thread.
class DepartDuGlisser final : public QObject {
    Q_OBJECT
public:
    // The largest number of thumbnails in the pile, and the step between them.
    static constexpr int imagesDeLaPile = 5;
    static constexpr double pas = 5;
    // The movement beyond which a press on a thumbnail becomes a drag.
    static constexpr double distance = 4;

    DepartDuGlisser(QWidget& source, Horloge& horloge);

    // Runs the drag offering these actions (the copy only); QDrag::exec by default.
    std::function<Qt::DropAction(QDrag&, Qt::DropActions)> executer;

    // Drags these photos (nothing for none): their files are noted (OuvrirAvec::noter) first.
    void commencer(const QList<std::shared_ptr<Photo>>& photos);

    // The offset of the i-th dragged item from the first: 5 × min(i, 4) right and up.
    [[nodiscard]] static QPointF decalage(int i);
    // The pile of the first five images (none drawn as a blank card), the first on top.
    [[nodiscard]] static QPixmap pile(const QList<std::optional<QImage>>& images, double cote);

    // When a drag out of the grid started, while it lasts.
    [[nodiscard]] static std::optional<Horloge::Instant> glisserDepuis();
    static void noterLeDepart(std::optional<Horloge::Instant> depart);
    // A drag out of the grid started less than 60 s ago and has not ended.
    [[nodiscard]] static bool glissementInterneRecent(const Horloge& horloge);

private:
    QWidget& source;
    Horloge& horloge;
};
