// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/MarquesDuLancement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {
// Writes timed marks of the program's start to the standard error when the environment variable is
// set, even to an empty value. A mark is either written at once by noter, or asked for by the
// event filter that suivre sets on the whole application. The filter's three flags keep each
// frame's mark from being written twice, and it removes itself once they are all set.
bool marquesDemandees()
{
    return qEnvironmentVariableIsSet("PICTAVO_MARQUES_DE_LANCEMENT");
}

} // namespace

void MarquesDuLancement::ecrire(const QByteArray& texte)
{
    std::fwrite(texte.constData(), 1, static_cast<size_t>(texte.size()), stderr);
    std::fflush(stderr);
}

void MarquesDuLancement::suivre(
    QWidget& fenetre, QWidget& grille, std::function<bool()> photosVenues, std::function<bool()> listeVenue)
{
    if (!marquesDemandees())
        return;
    // Lives with the window.
    (void)new MarquesDuLancement(fenetre, grille, std::move(photosVenues), std::move(listeVenue));
}

void MarquesDuLancement::noter(const char* moment)
{
    if (marquesDemandees())
        ecrire(ligne(moment, maintenant()));
}

MarquesDuLancement::MarquesDuLancement(
    QWidget& fenetre, QWidget& grille, std::function<bool()> photosVenues, std::function<bool()> listeVenue)
    : QObject(&fenetre), fenetre(&fenetre), grille(&grille), photosVenues(std::move(photosVenues)),
      listeVenue(std::move(listeVenue))
{
    // The window's first frame may paint only its children, which cover it: every paint of the
    // application is seen until every mark is written.
    QCoreApplication::instance()->installEventFilter(this);
}

long long MarquesDuLancement::maintenant()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The cast comes first so that the product is computed as a long long: 2 s and 5 ns give
    // 2000000005.
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

QByteArray MarquesDuLancement::ligne(const char* moment, long long nanosecondes)
{
    return QByteArray("pictavo-marque ") + moment + ' ' + QByteArray::number(nanosecondes) + '\n';
}

bool MarquesDuLancement::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::Paint)
        return false;
    // The first paint in the window is its first frame, whatever part of it is painted.
    const auto* widget = qobject_cast<const QWidget*>(objet);
    // A dialog is its own window(), so its paints do not count.
    if (!imageMarquee && widget != nullptr && fenetre && widget->window() == fenetre) {
        imageMarquee = true;
        marquerApresLaPeinture("premiere-image");
    }
    // Asked again at each paint of the grid until it holds, so an empty grid leaves no mark.
    if (!photosMarquees && objet == grille && photosVenues()) {
        photosMarquees = true;
        marquerApresLaPeinture("premieres-photos");
    }
    if (!listeMarquee && objet == grille && listeVenue()) {
        listeMarquee = true;
        marquerApresLaPeinture("liste-peinte");
    }
    // Only the filter goes: the object lives on, so marks still waiting on their timer are
    // written.
    if (imageMarquee && photosMarquees && listeMarquee)
        QCoreApplication::instance()->removeEventFilter(this);
    return false;
}

void MarquesDuLancement::marquerApresLaPeinture(const char* moment)
{
    // The clock is read inside the lambda, once the paint is over. With this as context, a window
    // destroyed first drops the mark.
    QTimer::singleShot(0, this, [moment] { ecrire(ligne(moment, maintenant())); });
}
