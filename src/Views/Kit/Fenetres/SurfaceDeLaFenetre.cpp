// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/SurfaceDeLaFenetre.h"

#include "platform/Threads/SurUnFil.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace SurfaceDeLaFenetre {

void preparer(QWidget& fenetre)
{
    if (!fenetre.isWindow() || fenetre.size().isEmpty())
        return;
    // The native window, hidden, and its surface at the window's size; the first paint resizes
    // the surface to that same size, which keeps it.
    (void)fenetre.winId();
    QBackingStore* surface = fenetre.backingStore();
    if (surface == nullptr)
        return;
    surface->resize(fenetre.size());
    // A paint of nothing: on a scaled screen, the image the window paints into stands only between
    // the two calls.
    surface->beginPaint(QRegion());
    const QPaintDevice* peinture = surface->paintDevice();
    const auto* image = peinture != nullptr && peinture->devType() == QInternal::Image
        ? static_cast<const QImage*>(peinture)
        : nullptr;
    const auto octets = image != nullptr ? reinterpret_cast<std::uintptr_t>(image->constBits()) : 0;
    const auto taille = image != nullptr ? static_cast<std::uintptr_t>(image->sizeInBytes()) : 0;
    surface->endPaint();
    if (octets == 0 || taille == 0)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t debut = octets & ~(page - 1);
    const std::uintptr_t longueur = octets + taille - debut;
    // Only the pages' mapping changes, never a byte: the paint may begin while the worker is at it,
    // and a surface let go meanwhile makes the call fail harmlessly.
    (void)surUnFil([debut, longueur] {
        (void)madvise(reinterpret_cast<void*>(debut), longueur, MADV_POPULATE_WRITE);
    });
}

} // namespace SurfaceDeLaFenetre
