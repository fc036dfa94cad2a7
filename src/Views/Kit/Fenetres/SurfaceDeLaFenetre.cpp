// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/SurfaceDeLaFenetre.h"

#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TravailDUneFois.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace {

// A worker's pass over the pages of a surface, which the main thread ends before anything may let
// the surface go: it stops at its next page, or does not begin.
struct Passage {
    TravailDUneFois travail;
    std::atomic<bool> arret = false;

    void arreter()
    {
        arret = true;
        travail.attendre();
    }
};

// Lives with the window: ends the pass before the surface can be resized or let go, that is before
// the window's first paint, a change of its native window's size, or the end of that native window
// or of the window itself.
class GardeDuPassage final : public QObject {
public:
    GardeDuPassage(QWidget& fenetre, std::shared_ptr<Passage> passage)
        : QObject(&fenetre), fenetre(fenetre), natif(fenetre.windowHandle()), passage(std::move(passage))
    {
        fenetre.installEventFilter(this);
        if (natif != nullptr)
            natif->installEventFilter(this);
    }

    ~GardeDuPassage() override { arreter(); }

    GardeDuPassage(const GardeDuPassage&) = delete;
    GardeDuPassage& operator=(const GardeDuPassage&) = delete;

    void arreter()
    {
        if (!passage)
            return;
        passage->arreter();
        passage.reset();
        fenetre.removeEventFilter(this);
        if (natif != nullptr)
            natif->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        switch (evenement->type()) {
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Paint:
        case QEvent::Expose:
        case QEvent::Resize:
        case QEvent::PlatformSurface:
        case QEvent::WinIdChange:
        case QEvent::Close:
            arreter();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& fenetre;
    QPointer<QWindow> natif;
    std::shared_ptr<Passage> passage;
};

} // namespace

namespace SurfaceDeLaFenetre {

void preparer(QWidget& fenetre)
{
    if (!fenetre.isWindow() || fenetre.size().isEmpty())
        return;
    // A pass of an earlier preparation ends before the surface changes.
    for (QObject* enfant : fenetre.children())
        if (auto* ancienne = dynamic_cast<GardeDuPassage*>(enfant))
            ancienne->arreter();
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
    auto passage = std::make_shared<Passage>();
    (void)new GardeDuPassage(fenetre, passage);
    // Only the pages' mapping changes, never a byte: the paint may begin while the worker is at it.
    // Then one byte of each page is read from this process: under a hypervisor that keeps its own
    // copy of the process's page tables, a page the system has mapped is not yet in that copy, and
    // the process's first touch of it pays for that, which would otherwise be the paint's first
    // write, on the main thread. The guard ends the pass before the surface may go.
    // The bytes read are the image's own: its first, then the first of each page after it (the
    // start of its first page may belong to another allocation).
    (void)surUnFil([passage, debut, longueur, octets, taille, page] {
        if (!passage->travail.prendre())
            return;
        if (madvise(reinterpret_cast<void*>(debut), longueur, MADV_POPULATE_WRITE) == 0)
            for (std::uintptr_t octet = octets; octet < octets + taille && !passage->arret;
                 octet = (octet & ~(page - 1)) + page)
                (void)*reinterpret_cast<const volatile unsigned char*>(octet);
        passage->travail.finir();
    });
}

} // namespace SurfaceDeLaFenetre
