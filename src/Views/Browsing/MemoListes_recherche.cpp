// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/MotifCompose.h"
#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>

#include <algorithm>

void MemoListes::garderLesTextesDe(
    PorteeDeRecherche portee, const QList<std::shared_ptr<Photo>>& toutes, PlaceDesTextes* place)
{
    // Texts of photos gone from the library are dropped when they pile up.
    if (porteeDesTextes != portee || textesCherches.size() > 2 * toutes.size() + 64) {
        lacherLesTextes();
        porteeDesTextes = portee;
        // Room for every photo's text at once: a table grown as the texts are read ahead would be
        // copied whole in the middle of a slice (tens of milliseconds at 100,000 photos).
        if (place && place->table.isEmpty() && place->table.capacity() >= toutes.size())
            textesCherches = std::move(place->table);
        else
            textesCherches.reserve(toutes.size());
    }
    if (!photosDesTextes.isSharedWith(toutes) || textesParPosition.size() != toutes.size()) {
        if (place && place->textes.size() == toutes.size())
            textesParPosition = std::move(place->textes);
        else
            textesParPosition = QList<QString>(toutes.size());
        textesLus.assign(std::size_t(toutes.size()), false);
        photosDesTextes = toutes;
    }
}

const QString& MemoListes::texteCherche(
    const QList<std::shared_ptr<Photo>>& toutes, qsizetype position, PorteeDeRecherche portee)
{
    if (!textesLus[std::size_t(position)]) {
        const auto& photo = toutes[position];
        auto texte = textesCherches.find(photo.get());
        if (texte == textesCherches.end())
            texte = textesCherches.insert(photo.get(), {photo, enFormeComposee(searchText(*photo, portee))});
        textesParPosition[position] = texte->texte;
        textesLus[std::size_t(position)] = true;
    }
    return textesParPosition[position];
}

bool MemoListes::textesTousLus(
    const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions, PorteeDeRecherche portee)
{
    garderLesTextesDe(portee, toutes);
    return std::all_of(positions.cbegin(), positions.cend(),
        [this](qsizetype position) { return bool(textesLus[std::size_t(position)]); });
}

bool MemoListes::textesTousLus(const QList<std::shared_ptr<Photo>>& toutes, PorteeDeRecherche portee)
{
    garderLesTextesDe(portee, toutes);
    return std::all_of(textesLus.cbegin(), textesLus.cend(), [](bool lu) { return lu; });
}

QList<qsizetype> MemoListes::chercher(const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions,
    PorteeDeRecherche portee, const QString& requete)
{
    garderLesTextesDe(portee, toutes);
    photosParcourues_ = positions.size();
    QList<qsizetype> trouvees;
    const MotifCompose motif(requete);
    for (const qsizetype position : positions)
        if (contientTexteCompose(texteCherche(toutes, position, portee), motif))
            trouvees.append(position);
    return trouvees;
}

void MemoListes::preparerLesTextes(PorteeDeRecherche portee)
{
    if (preparationEnCours() && porteeEnPreparation == portee)
        return;
    porteeEnPreparation = portee;
    const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
    const auto lire = [this, portee](const QList<std::shared_ptr<Photo>>& photos, qsizetype debut, qsizetype fin) {
        lireSansSuivre([&] {
            garderLesTextesDe(portee, photos);
            for (qsizetype position = debut; position < fin; ++position)
                (void)texteCherche(photos, position, portee);
        });
    };
    if (toutes.size() <= preparationImmediateAuPlus) {
        preparation.reset();
        lire(toutes, 0, toutes.size());
        for (auto& ensuite : std::exchange(apresPreparation, {}))
            ensuite();
        return;
    }
    preparation
        = std::make_unique<TachePrincipale<void>>([this, lire, portee](std::stop_token jeton) -> QCoro::Task<void> {
              // The keystroke that asks for the texts returns at once: the texts of another scope are
              // let go at the next turn of the event loop, and the reading starts at the one after.
              co_await ceder();
              if (jeton.stop_requested())
                  co_return;
              {
                  // The room for the texts is made off the main thread when they are not kept yet.
                  const QList<std::shared_ptr<Photo>> photos = biblio.photos();
                  if (porteeDesTextes != portee || !photosDesTextes.isSharedWith(photos)
                      || textesParPosition.size() != photos.size()) {
                      auto place = std::make_shared<PlaceDesTextes>();
                      QFuture<void> faite = surUnFil([place, n = photos.size()] {
                          place->table.reserve(n);
                          place->textes = QList<QString>(n);
                          publierLePassage(place.get());
                      });
                      co_await faite;
                      recevoirLePassage(place.get());
                      if (jeton.stop_requested())
                          co_return;
                      garderLesTextesDe(portee, biblio.photos(), place.get());
                  }
              }
              garderLesTextesDe(portee, biblio.photos());
              // Slices of two milliseconds, so that the timers and paints that wait between two of
              // them (a yield hands them a turn) never wait a frame; the list is read again
              // at each (photos come and go). A search of another scope in the meantime ends it.
              constexpr qint64 tranche = 2'000'000;
              for (qsizetype debut = 0;;) {
                  co_await ceder();
                  if (jeton.stop_requested())
                      co_return;
                  const QList<std::shared_ptr<Photo>> photos = biblio.photos();
                  if (debut >= photos.size() || porteeDesTextes != portee)
                      break;
                  QElapsedTimer chrono;
                  chrono.start();
                  qsizetype fin = debut;
                  while (fin < photos.size() && chrono.nsecsElapsed() < tranche) {
                      const qsizetype suivante = std::min(fin + 64, photos.size());
                      lire(photos, fin, suivante);
                      fin = suivante;
                  }
                  debut = fin;
              }
              for (auto& ensuite : std::exchange(apresPreparation, {}))
                  ensuite();
          });
}

bool MemoListes::preparationEnCours() const
{
    return preparation && !preparation->estFinie();
}

void MemoListes::apresLaPreparation(std::function<void()> ensuite)
{
    if (preparationEnCours())
        apresPreparation.push_back(std::move(ensuite));
    else
        ensuite();
}

std::optional<QList<qsizetype>> MemoListes::baseDeLaRecherche(const LibraryFilter& filtre, PorteeDeRecherche portee,
    const QString& requete, const QList<std::shared_ptr<Photo>>& toutes) const
{
    const auto& faite = rechercheFaite;
    if (!faite || faite->changements != changementsDesPhotos || faite->portee != portee || !(faite->filtre == filtre)
        || !faite->bibliotheque.isSharedWith(toutes) || !prolonge(requete, faite->requete))
        return std::nullopt;
    return faite->trouvees;
}

void MemoListes::lacherLesTextes()
{
    // Moved out whole, not freed: neither a text nor a photo is touched here.
    if (!textesCherches.isEmpty())
        textesLaches.push_back(std::exchange(textesCherches, {}));
    if (!textesParPosition.isEmpty())
        listesLachees.push_back(std::exchange(textesParPosition, {}));
    oublierLesTextesParPosition();
    if (textesLaches.empty() && listesLachees.empty())
        return;
    if (liberation && !liberation->estFinie())
        return;
    liberation = std::make_unique<TachePrincipale<void>>([this](std::stop_token jeton) -> QCoro::Task<void> {
        constexpr qint64 tranche = 2'000'000;
        constexpr qsizetype morceau = 1'024;
        while (!textesLaches.empty() || !listesLachees.empty()) {
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            QElapsedTimer chrono;
            chrono.start();
            while (chrono.nsecsElapsed() < tranche && (!textesLaches.empty() || !listesLachees.empty())) {
                if (!listesLachees.empty()) {
                    QList<QString>& liste = listesLachees.back();
                    liste.resize(std::max<qsizetype>(liste.size() - morceau, 0));
                    if (liste.isEmpty())
                        listesLachees.pop_back();
                } else {
                    // The entries are emptied a piece at a time, where they stand (no entry moves),
                    // then the table goes at once.
                    auto& textes = textesLaches.front();
                    if (!texteALacher)
                        texteALacher = textes.begin();
                    for (qsizetype n = 0; n < morceau && *texteALacher != textes.end(); ++n, ++*texteALacher)
                        **texteALacher = {};
                    if (*texteALacher == textes.end()) {
                        texteALacher.reset();
                        textesLaches.erase(textesLaches.begin());
                    }
                }
            }
        }
    });
}

void MemoListes::oublierLesTextesParPosition()
{
    textesParPosition.clear();
    textesLus.clear();
    photosDesTextes.clear();
    rechercheFaite.reset();
}
