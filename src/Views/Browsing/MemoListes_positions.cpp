// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/JustifiedRows.h"
#include "platform/Threads/TachePrincipale.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// `valeurs`, one per photo of the library's list numbered `numero`, made one per photo of the list
// after `changement` when that list is the one before it: those of the photos that left go, those
// of the new ones are read by `lire`, the others are moved. False, with nothing changed, otherwise.
template <class T, class Lecture>
bool suivreParPosition(QList<T>& valeurs, qint64& numero, const ChangementDeListe& changement, const Lecture& lire)
{
    const QList<std::shared_ptr<Photo>>& apres = changement.photos;
    const QList<qsizetype>& retirees = changement.retirees;
    const QList<qsizetype>& inserees = changement.inserees;
    if (numero < 0 || numero != changement.numero - 1
        || valeurs.size() - retirees.size() + inserees.size() != apres.size())
        return false;
    if (retirees.isEmpty()) {
        // New photos alone (a save's imports): the values are moved within their list, from the
        // back, into room that the next saves find too, so that no list of every photo is made.
        const qsizetype avant = valeurs.size();
        if (valeurs.capacity() < apres.size())
            valeurs.reserve(EntretienDeLaListe::avecMarge(apres.size()));
        valeurs.resize(apres.size());
        const auto debut = valeurs.begin();
        qsizetype lue = avant;           // past the last value not moved yet
        qsizetype ecrite = apres.size(); // past the last place not written yet
        lireSansSuivre([&] {
            for (qsizetype k = inserees.size() - 1; k >= 0; --k) {
                const qsizetype place = inserees[k];
                const qsizetype n = ecrite - 1 - place;
                std::move_backward(debut + (lue - n), debut + lue, debut + ecrite);
                lue -= n;
                ecrite = place;
                debut[place] = lire(*apres[place]);
            }
        });
        numero = changement.numero;
        return true;
    }
    QList<T> nouvelles(apres.size());
    qsizetype ancienne = 0; // in the list before
    qsizetype i = 0;        // in the list after
    qsizetype r = 0;
    // The kept values up to the place `jusquA` of the list after, moved run by run.
    const auto garder = [&](qsizetype jusquA) {
        while (i < jusquA) {
            for (; r < retirees.size() && retirees[r] == ancienne; ++r)
                ++ancienne;
            const qsizetype suivante = r < retirees.size() ? retirees[r] : valeurs.size();
            const qsizetype n = std::min(jusquA - i, suivante - ancienne);
            if (n <= 0)
                return false;
            std::copy_n(std::as_const(valeurs).cbegin() + ancienne, n, nouvelles.begin() + i);
            i += n;
            ancienne += n;
        }
        return true;
    };
    bool suivie = true;
    lireSansSuivre([&] {
        for (const qsizetype place : inserees) {
            if (!garder(place) || i != place) {
                suivie = false;
                return;
            }
            nouvelles[i++] = lire(*apres[place]);
        }
        suivie = garder(apres.size());
    });
    if (!suivie)
        return false;
    valeurs = std::move(nouvelles);
    numero = changement.numero;
    return true;
}

} // namespace

void MemoListes::suivreLesPositions(const ChangementDeListe& changement, ValeursPreparees* preparees)
{
    // The identifiers and aspects by position follow the change, so that the next list built off
    // the main thread reads those of the new photos alone.
    if (preparees) {
        idsDesPhotos_ = std::move(preparees->ids);
        listeDesIds = changement.numero;
        aspectsDesPhotos_ = std::move(preparees->aspects);
        listeDesAspects = changement.numero;
        generationDesAspects = dimensionsGeneration;
        return;
    }
    if (changement.remplacee
        || !suivreParPosition(idsDesPhotos_, listeDesIds, changement, [](const Photo& p) { return p.identifier(); })) {
        idsDesPhotos_.clear();
        listeDesIds = -1;
    }
    if (changement.remplacee || generationDesAspects != dimensionsGeneration
        || !suivreParPosition(
            aspectsDesPhotos_, listeDesAspects, changement, [](const Photo& p) { return p.aspectRatio(); }))
        oublierLesAspects();
}

const QList<QUuid>& MemoListes::idsDesPhotos(const QList<std::shared_ptr<Photo>>& toutes)
{
    if (listeDesIds == biblio.numeroDeLaListe() && idsDesPhotos_.size() == toutes.size())
        return idsDesPhotos_;
    idsDesPhotos_.clear();
    idsDesPhotos_.reserve(EntretienDeLaListe::avecMarge(toutes.size()));
    for (const auto& photo : toutes)
        idsDesPhotos_.append(photo->identifier());
    listeDesIds = biblio.numeroDeLaListe();
    return idsDesPhotos_;
}

bool MemoListes::aspectsLus(const QList<std::shared_ptr<Photo>>& toutes) const
{
    return listeDesAspects == biblio.numeroDeLaListe() && generationDesAspects == dimensionsGeneration
        && aspectsDesPhotos_.size() == toutes.size();
}

bool MemoListes::lireDesAspects(const QList<std::shared_ptr<Photo>>& toutes, qint64 tranche)
{
    // Those read so far are the first ones of this list, at this generation; else all start again.
    if (listeDesAspects != biblio.numeroDeLaListe() || generationDesAspects != dimensionsGeneration
        || aspectsDesPhotos_.size() > toutes.size()) {
        aspectsDesPhotos_.clear();
        aspectsDesPhotos_.reserve(EntretienDeLaListe::avecMarge(toutes.size()));
        listeDesAspects = biblio.numeroDeLaListe();
        generationDesAspects = dimensionsGeneration;
    }
    QElapsedTimer chrono;
    chrono.start();
    lireSansSuivre([&] {
        while (aspectsDesPhotos_.size() < toutes.size() && (tranche < 0 || chrono.nsecsElapsed() < tranche)) {
            const qsizetype fin = std::min(aspectsDesPhotos_.size() + 256, toutes.size());
            for (qsizetype position = aspectsDesPhotos_.size(); position < fin; ++position)
                aspectsDesPhotos_.append(toutes[position]->aspectRatio());
        }
    });
    return aspectsDesPhotos_.size() == toutes.size();
}

void MemoListes::preparerLesAspects()
{
    if (lectureDesAspects && !lectureDesAspects->estFinie())
        return;
    const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
    if (!biblio.estLue() || toutes.size() < constructionEnArrierePlanDes_ || aspectsLus(toutes))
        return;
    lectureDesAspects = std::make_unique<TachePrincipale<void>>([this](std::stop_token jeton) -> QCoro::Task<void> {
        // Slices of two milliseconds between turns of the event loop, the list read again at each:
        // one that changed starts the reading again.
        for (;;) {
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
            if (!biblio.estLue() || toutes.size() < constructionEnArrierePlanDes_
                || lireDesAspects(toutes, trancheDesAspects))
                co_return;
        }
    });
}
